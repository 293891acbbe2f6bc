// The design form as a feature of the studio: the form window of the open project, the Controls and
// Inspector panels, and the Edited Form command. It keeps the project's form while the project is
// open: builds it for a new or loaded project and writes it back into the project before a compile
// or a save.
#pragma once

#include "designer/design_form_window.h"
#include "frame/studio_frame.h"

#include <QPointer>
#include <memory>

namespace designer {

class InspectorPanel;
class PalettePanel;

class DesignFormFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit DesignFormFeature(QObject* parent = nullptr);
    ~DesignFormFeature() override;

    void install(frame::StudioFrame& frame) override;
    void readSettings() override;
    void writeSettings() override;
    void prepareProject(const project::Project& incoming, bool fresh) override;
    void projectReplaced(project::Project& current) override;
    void collectProject(project::Project& current) override;
    void setWindowsHidden(bool hidden) override;
    void raiseWindows() override;
    void updateCommandStates() override;
    void themeChanged(const QColor& dockColor) override;
    QString helpKeyword() const override;
    void closing() override;

    DesignFormWindow* designForm() const { return m_designForm; }
    // Shows the form's values again after they were changed outside the designer (Project Settings).
    void formChanged();
    // The Edited Form command.
    void ShowEditedForm();

private:
    void replaceDesignForm(std::unique_ptr<DesignFormModel> model);

    frame::StudioFrame* m_frame = nullptr;
    PalettePanel* m_palette = nullptr;
    InspectorPanel* m_inspector = nullptr;
    QPointer<DesignFormWindow> m_designForm;
    // Built by prepareProject, shown by projectReplaced.
    std::unique_ptr<DesignFormModel> m_incoming;
    bool m_incomingIsNew = false;
};

} // namespace designer
