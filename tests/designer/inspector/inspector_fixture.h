// A stand-in for the designer around the inspector: a form of the component model, an undo stack the
// changes go on, a script as a list of lines, and the user's answers from a script.
#pragma once

#include "designer/inspector/inspector_host.h"
#include "platform/lang.h"
#include "tools/scripted_ui.h"
#include "vcl/class_registry.h"
#include "vcl/component.h"
#include "vcl/form_editing.h"

#include <QUndoStack>
#include <memory>

namespace lmbtest {

class FakeDesigner : public designer::inspector::InspectorHost {
public:
    FakeDesigner()
    {
        quietPlatformNotes();
        platform::setCurrentLanguageFile({});
        theForm = vcl::Component::create("TForm");
        theForm->setName("Form1");
        theForm->setText("Caption", "Form1");
    }

    vcl::Component& add(const char* className, int left = 8, int top = 8, vcl::Component* into = nullptr)
    {
        return vcl::insertComponent(*theForm, vcl::classes().classNamed(className), into, left, top);
    }

    // --- InspectorHost
    vcl::Component* form() override { return formPresent ? theForm.get() : nullptr; }
    void selectComponent(vcl::Component& c) override { selected.push_back(&c); }
    void pushCommand(std::unique_ptr<QUndoCommand> command) override
    {
        stack.push(command.release());
        ++modified;
    }
    void setModified() override { ++modified; }
    std::vector<std::string> scriptLines() const override { return script; }
    void appendScriptLines(const std::vector<std::string>& lines) override
    {
        script.insert(script.end(), lines.begin(), lines.end());
    }
    void showScriptLine(int line) override { shownLine = line; }
    tools::ToolsUi& ui() override { return answers; }
    bool chooseColor(QColor& color) override
    {
        if (colors.isEmpty())
            return false;
        color = colors.takeFirst();
        return true;
    }
    bool designerActive() const override { return true; }

    std::unique_ptr<vcl::Component> theForm;
    bool formPresent = true;
    QUndoStack stack;
    int modified = 0;
    std::vector<std::string> script;
    int shownLine = 0;
    std::vector<vcl::Component*> selected;
    ScriptedUi answers;
    QList<QColor> colors;
};

} // namespace lmbtest
