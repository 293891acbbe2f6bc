// The printing commands.
#include "editor/editor_printing.h"

#include "editor/code_editor.h"
#include "editor/editor_ui.h"
#include "editor/print_dialogs.h"
#include "platform/lang.h"

#include <QPrintDialog>

namespace editor {
namespace {

// Looks up the text for a language key and converts it to a QString, so the rest of this file can
// use the translated strings directly.
QString lang(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

} // namespace

EditorPrinting::EditorPrinting(CodeEditor* editor, EditorUi& ui) : QObject(editor), m_editor(editor), m_ui(ui)
{
    setObjectName("EditorPrinting");
}

void EditorPrinting::reportPrinterError()
{
    // The NOPRINTER text carries a "%s" placeholder, which is filled with a fixed English reason
    // before the warning is shown.
    QString text = lang("NOPRINTER");
    text.replace(QLatin1String("%s"), QStringLiteral("The printer could not be opened."));
    m_ui.message(text, lang("SWARNING"), EditorUi::Icon::Warning);
}

void EditorPrinting::print()
{
    // The choice of what to print comes first; the form option can only be picked when a form
    // source has been set.
    TELPrint choice(m_editor->window());
    choice.findChild<QWidget*>("rbPrintForm")->setEnabled(m_form != nullptr);
    if (m_ui.execDialog(choice) != QDialog::Accepted)
        return;
    // The system print dialog comes second, and cancelling either dialog ends the command without
    // printing.
    QPrintDialog system(&m_printer, m_editor->window());
    if (m_ui.execDialog(system) != QDialog::Accepted)
        return;
    // Printing the form takes its own path and returns early, so the title is never set for it.
    if (choice.printForm() && m_form) {
        if (!printForm(m_printer, *m_form, choice.formScale()))
            reportPrinterError();
        return;
    }
    // The title is asked for at print time and is empty when no provider is set.
    m_printer.setTitle(m_title ? m_title() : QString());
    if (!m_printer.printScript(*m_editor))
        reportPrinterError();
}

void EditorPrinting::preview(const QString& caption)
{
    m_printer.setTitle(m_title ? m_title() : QString());
    TTestPrintPreviewDlg dlg(m_printer, *m_editor, m_ui, m_editor->window());
    QString title = caption;
    // Removes the '&' accelerator marker that the menu caption carries, so it does not show in the
    // window title.
    title.remove(QLatin1Char('&'));
    dlg.setWindowTitle(title);
    dlg.setWindowState(Qt::WindowMaximized);
    m_ui.execDialog(dlg);
}

void EditorPrinting::pageSetup()
{
    TPageSetupDlg dlg(m_ui, m_editor->window());
    // The dialog edits the printer's session settings, which change only when the dialog is
    // accepted.
    dlg.load(m_printer.settings());
    if (m_ui.execDialog(dlg) != QDialog::Accepted)
        return;
    dlg.store(m_printer.settings());
}

void EditorPrinting::printerSetup()
{
    QPrintDialog dlg(&m_printer, m_editor->window());
    dlg.setWindowTitle(QStringLiteral("Printer Setup"));
    m_ui.execDialog(dlg);
}

} // namespace editor
