// The script as a coloured document: an HTML fragment or an RTF file, made by walking the styles
// the editor's highlighter gave each character. Both use Courier New at 10 points and the
// highlighter's colours and font styles; the background is left out, so the text reads on any page.
//
// The HTML is a fragment (no page frame) in HTML font size 3, every character outside ASCII written
// as a character reference; the RTF is a complete document titled "Untitled", characters outside
// ASCII written as \u escapes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QsciScintilla;

namespace editor {

class EditorUi;
class CodeEditor;

// A run of text in one highlighter style; line breaks are "\n" runs of their own.
struct StyledRun {
    QString text;
    int style = 0;
};
QList<StyledRun> styledRuns(QsciScintilla& editor);

QByteArray exportScriptHtml(QsciScintilla& editor);
QByteArray exportScriptRtf(QsciScintilla& editor);

// The File menu's export: asks for the file (overwrite prompt) and writes it. Does nothing for an
// empty script. False when nothing was written.
bool exportScript(EditorUi& ui, CodeEditor& editor, bool rtf);

} // namespace editor
