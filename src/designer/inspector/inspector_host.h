// What the inspector, the quick edit menu and the property editors need from the studio around them:
// the form being designed, a way to select a component, the undo stack their changes go on, the
// project's modified flag, the script (for event handlers) and the user's answers.
//
// The inspector never changes a widget: every change edits the component model (form_changes.h)
// inside changeForm(), which the designer records as one step of the form's undo stack, so Undo and
// Redo in the designer take it back and forth. The host tells the inspector what the designer
// selected, when the form changed or was replaced, and when the script changed (InspectorPanel).
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace tools {
class ToolsUi;
}
namespace vcl {
class Component;
}

namespace designer::inspector {

class InspectorHost {
public:
    virtual ~InspectorHost() = default;

    // The form being designed; nullptr while there is none.
    virtual vcl::Component* form() = 0;
    // The component list chose a component: the designer selects it alone and tells the inspector
    // (true), or it cannot select it and the inspector shows the component by itself (false).
    virtual bool selectComponent(vcl::Component& component) = 0;

    // Runs `change`, which edits the form's model, as one undo step named `text`, and marks the
    // project modified when it changed something. What `change` throws passes on; a change of the
    // inspector has put back what it did by then, so nothing is recorded.
    virtual void changeForm(const QString& text, const std::function<void()>& change) = 0;
    // Marks the project modified without a change to undo (a dialog closed with Cancel).
    virtual void setModified() = 0;

    // The script editor's lines, as the handler search reads them.
    virtual std::vector<std::string> scriptLines() const = 0;
    // Appends lines at the end of the script, as one edit of the editor.
    virtual void appendScriptLines(const std::vector<std::string>& lines) = 0;
    // Puts the editor's caret at column 1 of a 1-based line, centres it and focuses the editor.
    virtual void showScriptLine(int line) = 0;

    // Message boxes, file, font and modal dialogs, the beep and help topics.
    virtual tools::ToolsUi& ui() = 0;
    // The colour dialog: true and `color` changed when the user confirmed.
    virtual bool chooseColor(QColor& color) = 0;

    // While the designer is attached and active, the component list's menu repeats its submenus.
    virtual bool designerActive() const { return false; }
    virtual void addDesignerMenus(QMenu& menu) { (void)menu; }
};

} // namespace designer::inspector
