// The form designer as a feature of the studio: the design form window of the open project with the
// designer attached, the palette in the Controls panel, the (read-only, for now) Inspector panel, the
// designer's context menu with its commands, form files, the Edited Form command, and the designer's
// part of the project's lifecycle and of the settings.
//
// The Inspector panel (designer/inspector/) follows the designer's selection and form; its changes go
// through changeProperties() as undo commands; the designer's context menu holds its quick edit menu.
// While a test run is active the form is detached and the inspector and component list are empty.
//
// Modes: the designer is attached and active while a design form exists; inactive during a compile
// (the frame's compiling flag, seen in updateCommandStates); detached while New or Open replace the
// form, while a form file loads, and while a test run runs (testRunChanged, which also hides the
// form); each re-attaches at its end, also when it fails.
//
// Undo: Edit > Undo and Redo act on the designer's stack while the design form has the user's
// attention (the user clicked it or chose Edited Form, and has not typed into or clicked the code
// editor since); undoStack() tells the frame.
#pragma once

#include "designer/design_form_window.h"
#include "designer/design_geometry.h"
#include "frame/studio_frame.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace designer {

namespace inspector {
class InspectorPanel;
class QuickEditMenu;
} // namespace inspector

class DesignerMenu;
class FormDesigner;
class PalettePanel;
class TAlignForm;

class DesignFormFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit DesignFormFeature(QObject* parent = nullptr);
    ~DesignFormFeature() override;

    void install(frame::StudioFrame& frame) override;
    void readSettings() override;
    void writeSettings() override;
    void settingsChanged() override;
    void prepareProject(const project::Project& incoming, bool fresh) override;
    void projectReplaced(project::Project& current) override;
    void collectProject(project::Project& current) override;
    void setWindowsHidden(bool hidden) override;
    void raiseWindows() override;
    void updateCommandStates() override;
    void testRunChanged(bool running) override;
    QUndoStack* undoStack() const override;
    void themeChanged(const QColor& dockColor) override;
    QString helpKeyword() const override;
    void closing() override;

    DesignFormWindow* designForm() const { return m_designForm; }
    FormDesigner& designer() const { return *m_designer; }
    PalettePanel* palette() const { return m_palette; }
    DesignerMenu* contextMenu() const { return m_menu; }
    inspector::InspectorPanel* inspector() const { return m_inspector; }
    inspector::QuickEditMenu* quickEdit() const { return m_quickEdit; }
    TAlignForm* alignForm();
    // Changes the form's own values (Project Settings) as one undoable change.
    void changeForm(const QString& text, const std::function<void(DesignFormModel&)>& change);
    // The Edited Form command: shows the design form and gives it the keyboard.
    void ShowEditedForm();
    // Show Editor: the main window to the front, the keyboard to the code editor.
    void ShowEditor();
    // The context menu's Form commands.
    void SaveFormToFile();
    void LoadFormFromFile();
    // The context menu's Align command.
    void AlignSelection();
    // The grid as the designer uses it (for the editor options' Designer page).
    GridSettings grid() const;
    void setGrid(const GridSettings& grid);
    // True while the design form has the user's attention (see above).
    bool formHasAttention() const { return m_formAttention; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replaceDesignForm(std::unique_ptr<DesignFormModel> model);
    void attachDesigner();
    void connectMenu();
    void showContextMenu(const QPoint& globalPos);
    void refreshInspector(bool rebuild);
    void connectInspector();
    void setAttention(bool form);
    void applyActiveState();

    frame::StudioFrame* m_frame = nullptr;
    PalettePanel* m_palette = nullptr;
    class InspectorLink;
    std::unique_ptr<InspectorLink> m_link;
    inspector::InspectorPanel* m_inspector = nullptr;
    inspector::QuickEditMenu* m_quickEdit = nullptr;
    FormDesigner* m_designer = nullptr;
    DesignerMenu* m_menu = nullptr;
    TAlignForm* m_alignForm = nullptr;
    QPointer<DesignFormWindow> m_designForm;
    // Built by prepareProject, shown by projectReplaced.
    std::unique_ptr<DesignFormModel> m_incoming;
    bool m_incomingIsNew = false;
    bool m_detachedForRun = false;
    bool m_formAttention = false;
};

} // namespace designer
