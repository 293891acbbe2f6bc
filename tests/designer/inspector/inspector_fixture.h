// A stand-in for the designer around the inspector: a form of the component model, an undo stack the
// changes go on (a change of values keeps the values before and after; a change of structure keeps
// the form stream and reads the form back on undo, as the designer does), a script as a list of
// lines, and the user's answers from a script.
#pragma once

#include "designer/inspector/form_changes.h"
#include "designer/inspector/inspector_host.h"
#include "platform/lang.h"
#include "tools/scripted_ui.h"
#include "vcl/class_registry.h"
#include "vcl/component.h"
#include "vcl/form_editing.h"
#include "vcl/form_stream.h"

#include <QUndoStack>
#include <functional>
#include <memory>

namespace lmbtest {

// The components of a form with their owners and parents: what a change of values keeps (a rename
// is a change of values here).
inline std::vector<const void*> formShape(vcl::Component& form)
{
    std::vector<const void*> out;
    form.forEachOwned([&](vcl::Component& c) {
        out.insert(out.end(), {&c, &c.classInfo(), c.owner(), c.parent()});
    });
    return out;
}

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
    // Controls, as a designer without tiles for the other components would.
    bool selectComponent(vcl::Component& c) override
    {
        selected.push_back(&c);
        return c.isControl();
    }
    void changeForm(const QString& text, const std::function<void()>& change) override
    {
        const std::vector<const void*> shape = formShape(*theForm);
        const std::string stream = vcl::writeComponentStream(*theForm);
        auto delta = std::make_unique<designer::inspector::FormDelta>(*theForm);
        change();
        if (formShape(*theForm) != shape) {
            stack.push(new StreamCommand(*this, text, stream, vcl::writeComponentStream(*theForm)));
            ++modified;
        } else if (delta->finish()) {
            stack.push(new DeltaCommand(*this, text, std::move(delta)));
            ++modified;
        }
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

    // Reads the form back from a stream into a new tree, as an undo of a change of structure does.
    void readBack(const std::string& stream)
    {
        std::unique_ptr<vcl::Component> old = std::move(theForm);
        theForm = vcl::readFormStream(stream);
        if (onReplaced)
            onReplaced();
    }

    std::unique_ptr<vcl::Component> theForm;
    std::function<void()> onReplaced;
    bool formPresent = true;
    QUndoStack stack;
    int modified = 0;
    std::vector<std::string> script;
    int shownLine = 0;
    std::vector<vcl::Component*> selected;
    ScriptedUi answers;
    QList<QColor> colors;

private:
    class DeltaCommand : public QUndoCommand {
    public:
        DeltaCommand(FakeDesigner& d, const QString& text,
                     std::unique_ptr<designer::inspector::FormDelta> delta)
            : QUndoCommand(text), m_d(d), m_delta(std::move(delta))
        {}
        void undo() override { m_delta->restore(*m_d.theForm, true); }
        void redo() override
        {
            if (!m_first)
                m_delta->restore(*m_d.theForm, false);
            m_first = false;
        }

    private:
        FakeDesigner& m_d;
        std::unique_ptr<designer::inspector::FormDelta> m_delta;
        bool m_first = true;
    };

    class StreamCommand : public QUndoCommand {
    public:
        StreamCommand(FakeDesigner& d, const QString& text, std::string before, std::string after)
            : QUndoCommand(text), m_d(d), m_before(std::move(before)), m_after(std::move(after))
        {}
        void undo() override { m_d.readBack(m_before); }
        void redo() override
        {
            if (!m_first)
                m_d.readBack(m_after);
            m_first = false;
        }

    private:
        FakeDesigner& m_d;
        std::string m_before, m_after;
        bool m_first = true;
    };
};

} // namespace lmbtest
