// The File menu's printing commands on the script editor: Print (the script or the design form),
// Print Preview, Page Setup and Printer Setup. One printer holds the chosen printer and the page
// layout for the whole session; the layout is read from and written to the settings store by the
// studio (PrintSettings::read/write).
#pragma once

#include "editor/script_printer.h"

#include <QObject>
#include <functional>

namespace editor {

class CodeEditor;
class EditorUi;

class EditorPrinting : public QObject {
    Q_OBJECT
public:
    EditorPrinting(CodeEditor* editor, EditorUi& ui);

    ScriptPrinter& printer() { return m_printer; }
    PrintSettings& settings() { return m_printer.settings(); }
    // The project's file name at the moment of printing ($TITLE$).
    void setTitleProvider(std::function<QString()> provider) { m_title = std::move(provider); }
    // The design form (none: only the script can be printed).
    void setFormSource(FormPrintSource* form) { m_form = form; }

    void print();
    // The preview window, with this caption (the menu item's).
    void preview(const QString& caption);
    void pageSetup();
    void printerSetup();

private:
    void reportPrinterError();

    CodeEditor* m_editor;
    EditorUi& m_ui;
    ScriptPrinter m_printer;
    std::function<QString()> m_title;
    FormPrintSource* m_form = nullptr;
};

} // namespace editor
