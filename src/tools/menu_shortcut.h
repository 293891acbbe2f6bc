// Keyboard shortcuts as menu shortcut text ("Shift+Ctrl+A", "Alt+F5", "Ctrl+PgDn"): the form the
// tools key stores them in. The key names are those of the class library's shortcut texts, so the
// same text works in the tools key, in forms and in the inspector.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>

namespace tools {

// The text of a key combination; empty when the key has no name there (a lone modifier, a key of
// another keyboard layout).
QString shortcutText(QKeyCombination key);
// The combination a text names; an empty sequence for empty or unknown text (no shortcut).
QKeySequence shortcutFromText(const QString& text);

} // namespace tools
