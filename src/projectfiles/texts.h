// Texts of the project files' windows: messages by key, a window's own section of the language file,
// and the "%n" line breaks that labels carry as the language file writes them.
#pragma once

#include "frame/prompter.h"

#include <QString>

namespace projectfiles {

using frame::lang;

// A text of a window's own section of the language file (its "Caption"), `english` when the current
// language has none.
QString sectionText(const char* section, const char* key, const QString& english);

// "%n" as line breaks, nothing else expanded ("%Embedded%" is meant literally in a label).
QString withLineBreaks(QString text);

// A size in bytes as people read it ("12 KB", "3.4 MB").
QString sizeText(qint64 bytes);

} // namespace projectfiles
