// The project files as a feature of the studio: Project > Embedded Files, File > New from Template,
// File > Save As Template, File > New using wizard > Slide show wizard, the Welcome dialog at start,
// and the linked files of a template copied next to the project made from it when it is first saved.
//
// Templates are read from the per-user folder and the install folder's Templates (project/templates.h);
// a new one goes to the install folder while the studio may write there. A project made from a
// template opens untitled, modified and without the template's password, its form where a new form
// opens (over the code editor), after the project wizard has asked the template's questions.
#pragma once

#include "frame/studio_frame.h"
#include "project/embedded_files.h"

#include <QPointer>
#include <QString>

namespace projectfiles {

class ProjectFilesFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit ProjectFilesFeature(QObject* parent = nullptr);
    ~ProjectFilesFeature() override;

    void install(frame::StudioFrame& frame) override;
    void started(bool openedFromCommandLine) override;
    void projectReplaced(project::Project& current) override;
    void projectSaved(project::Project& current) override;

    // The commands.
    void EmbeddedFiles();
    void NewFromTemplate();
    void SaveAsTemplate();
    void SlideShowWizard();
    void ShowWelcome();

    // The folder of the template the current project was made from, while its linked files wait for
    // the first save; empty otherwise.
    QString pendingLinkedFilesFolder() const { return m_linkedFrom; }

private:
    // New from Template from its step 2: the dialog, the template opened, the project wizard.
    void newFromTemplateDialog();
    void runProjectWizard();
    void copyLinkedFiles(const project::Project& current);

    frame::StudioFrame* m_frame = nullptr;
    project::CompressionSetting m_compression;
    QString m_linkedFrom;
};

} // namespace projectfiles
