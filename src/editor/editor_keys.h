// The script editor's key bindings. Commands are numbered as the editor knows them: Scintilla's
// own commands by their message number (SCI_LINEDOWN …), the studio's commands of the editor from
// 0xF000 on. Editor.opt keeps the bindings that differ from the built-in ones in its Keystrokes
// list (Command, ShortCut, ShortCut2), shortcuts in the stored form: a virtual key code in the low
// byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
//
// The built-in bindings are QScintilla's, less those that do what a user of this studio would not
// expect from the key (Ctrl+T swaps two lines, Ctrl+U and Ctrl+Shift+U change letter case, Ctrl+L
// cuts the line into the clipboard); and no key that a menu of the studio uses stays bound in the
// editor, so the menu's command runs (see CodeEditor::setReservedKeys).
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <cstdint>

namespace vcl {
class Component;
}

namespace editor {

enum StudioCommand : int {
    kTemplateCompletionCommand = 0xF001, // Ctrl+J: insert the code template named before the caret
};

struct KeyStroke {
    int command = 0;
    int key = 0; // Qt key combination; 0 for none
    int key2 = 0;
    bool operator==(const KeyStroke&) const = default;
};

inline int combinedKey(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeyCombination(modifiers, key).toCombined();
}

// Between Qt key combinations and the stored shortcut values; keys the stored form cannot name
// give 0.
std::int64_t toStoredShortCut(int qtKey);
int fromStoredShortCut(std::int64_t shortCut);

// The Keystrokes list of an options container, and writing it back.
QList<KeyStroke> readKeystrokes(const vcl::Component& options);
void writeKeystrokes(vcl::Component& options, const QList<KeyStroke>& strokes);

// The Ctrl+J binding of the template completion, added when the options are read and left out
// when they are written, so that the file never holds it twice.
void addTemplateCompletionKey(vcl::Component& options);
void removeTemplateCompletionKey(vcl::Component& options);

// The built-in bindings that are dropped, as key combinations.
QList<int> unexpectedDefaultKeys();

} // namespace editor
