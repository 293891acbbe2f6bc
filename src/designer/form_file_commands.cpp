// The design form saved to and loaded from a form file: the context menu's Form commands.
#include "designer/design_form_feature.h"
#include "designer/form_designer.h"
#include "vcl/form_file.h"

#include <filesystem>

namespace designer {

namespace {

// The two filters list the same patterns, so only the index of the picked filter, written through
// chosenFilter, tells a binary save from a text save.
const QString kBinaryFilter = QStringLiteral("Binary form files (*.dfm *.xfm)");
const QString kTextFilter = QStringLiteral("Text form files (*.dfm *.xfm)");

// Builds the filesystem path from the UTF-8 bytes that QString::toStdString gives.
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

} // namespace

void DesignFormFeature::SaveFormToFile()
{
    // Without a design form there is nothing to save, and no dialog is shown.
    if (!m_designForm)
        return;
    frame::FileDialogRequest request;
    request.title = QStringLiteral("Save Form To File");
    request.filter = kBinaryFilter + QStringLiteral(";;") + kTextFilter;
    request.defaultSuffix = QStringLiteral("dfm");
    request.overwritePrompt = true;
    request.initialName = m_designForm->model().name();
    // Binary each time the dialog opens, whatever was chosen last.
    request.filterIndex = 0;
    int chosen = 0;
    // The dialog writes the index of the filter the user picked into `chosen`: 0 for binary and 1
    // for text, in the order of request.filter.
    request.chosenFilter = &chosen;
    QString path;
    // The format stays Resource unless the text filter was picked and the warning was answered
    // Yes; answering No still saves, in binary.
    vcl::FormFileFormat format = vcl::FormFileFormat::Resource;
    {
        // The scope covers the file dialog and the warning box and ends before the save, so an
        // error box opens its own scope.
        const frame::DialogScope asking(*m_frame);
        path = m_frame->prompter().saveFileName(request);
        if (path.isEmpty())
            return;
        if (chosen == 1 && m_frame->prompter().ask(frame::lang("SWARNABOUTTEXTSAVE"), frame::lang("Swarning"),
                                                   frame::MessageIcon::Warning,
                                                   frame::BoxButtons::YesNo) == frame::BoxAnswer::Yes)
            format = vcl::FormFileFormat::Text;
    }
    // The file is written beside the target and moved over it when complete: a failed save keeps
    // the old file.
    try {
        vcl::saveFormFile(toPath(path), m_designForm->model().root(), format);
    } catch (const std::exception& e) {
        const frame::DialogScope asking(*m_frame);
        m_frame->prompter().message(QString::fromUtf8(e.what()), frame::lang("SERROR"),
                                    frame::MessageIcon::Error);
    }
}

void DesignFormFeature::LoadFormFromFile()
{
    // Loading needs the designer attached, because the loaded tree goes in through replaceForm as
    // an undo command.
    if (!m_designForm || !m_designer->isAttached())
        return;
    frame::FileDialogRequest request;
    request.title = QStringLiteral("Load Form From File");
    request.filter = QStringLiteral("Form files (*.dfm *.xfm)");
    request.defaultSuffix = QStringLiteral("dfm");
    QString path;
    {
        const frame::DialogScope asking(*m_frame);
        path = m_frame->prompter().openFileName(request);
        if (path.isEmpty())
            return;
        // Any answer but Yes leaves the form as it was.
        if (m_frame->prompter().ask(frame::lang("SLOADFORM"), frame::lang("SWARNING"),
                                    frame::MessageIcon::Warning,
                                    frame::BoxButtons::YesNo) != frame::BoxAnswer::Yes)
            return;
    }
    // The designer is detached before reading, and the frame is marked modified even when the read
    // then fails.
    m_designer->detach();
    m_frame->setModified(true);
    std::unique_ptr<vcl::Component> root;
    try {
        root = vcl::loadFormFile(toPath(path));
    } catch (const std::exception&) {
        // Any exception from the reader counts as no result: root stays null, and the error box
        // below reports it.
        root.reset();
    }
    // Whatever happened, the designer is back on a form, editable.
    m_designForm->show();
    attachDesigner();
    // A loaded tree replaces the form as one undo command named after the menu entry.
    if (root)
        m_designer->replaceForm(std::move(root), QStringLiteral("Load Form From File"));
    // The inspector is refreshed after the replacement, so it reads the tree now shown.
    refreshInspector(true);
    if (!root) {
        const frame::DialogScope asking(*m_frame);
        m_frame->prompter().message(frame::lang("SERORLOADING"), frame::lang("SError"),
                                    frame::MessageIcon::Error);
    }
    m_frame->setDialogActive(false);
}

} // namespace designer
