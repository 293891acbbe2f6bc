// The scripted host and the script runs of the runtime's tests.
#include "runtime_fixture.h"

#include "pascal/runtime_error.h"
#include "player/bindings/runtime.h"
#include "vcl/form_stream.h"
#include "vcl/text_form.h"

#include <gtest/gtest.h>

namespace playertest {

// Builds the application on the first call and hands back the same one on every later call. It is
// created with new and never deleted. argc and argv are static because a QApplication needs them
// to stay valid for its whole life.
QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "test_player";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<std::string> FakeHost::shown() const
{
    std::vector<std::string> out;
    for (const Box& b : boxes)
        out.push_back(b.text);
    return out;
}

// Records every box, then answers from the front of boxAnswers. Once the queue is empty it answers
// kIdOk. For example, with boxAnswers {7}, the first box returns 7 and the second returns kIdOk.
int FakeHost::messageBox(const std::string& text, const std::string& caption, int flags)
{
    boxes.push_back({text, caption, flags});
    if (boxAnswers.empty())
        return player::kIdOk;
    const int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
}

// Each call records "input <prompt>". An empty queue and a nullopt entry both count as cancel; a
// nullopt entry is used up, and value is left as it was. Otherwise the front answer is moved into
// value.
bool FakeHost::inputQuery(const std::string&, const std::string& prompt, std::string& value)
{
    calls.push_back("input " + prompt);
    if (inputs.empty() || !inputs.front()) {
        if (!inputs.empty())
            inputs.pop_front();
        return false;
    }
    value = *inputs.front();
    inputs.pop_front();
    return true;
}

// An empty file name in the request counts as cancel; "a.txt" becomes "/picked/a.txt".
std::optional<std::string> FakeHost::openFileName(const player::FileDialogRequest& r)
{
    calls.push_back("open " + r.title);
    return r.fileName.empty() ? std::nullopt : std::optional<std::string>("/picked/" + r.fileName);
}

// Records the title and always cancels.
std::optional<std::string> FakeHost::saveFileName(const player::FileDialogRequest& r)
{
    calls.push_back("save " + r.title);
    return std::nullopt;
}

// A start of "/data" gives "/data/chosen"; an empty start cancels.
std::optional<std::string> FakeHost::selectDirectory(const std::string&, const std::string& start)
{
    return start.empty() ? std::nullopt : std::optional<std::string>(start + "/chosen");
}

// Picks the last item, or cancels when there are none.
std::optional<std::string> FakeHost::selectFromList(const std::string&, const std::string&,
                                                    const std::string&, const std::vector<std::string>& items)
{
    return items.empty() ? std::nullopt : std::optional<std::string>(items.back());
}

// Shows nothing; it returns whatever setModalResult last stored (0 at first).
int FakeHost::showModal(vcl::Component& form)
{
    calls.push_back("showModal " + form.name());
    return result;
}
void FakeHost::showForm(vcl::Component& form)
{
    calls.push_back("show " + form.name());
}
void FakeHost::hideForm(vcl::Component& form)
{
    calls.push_back("hide " + form.name());
}
void FakeHost::closeForm(vcl::Component& form)
{
    calls.push_back("close " + form.name());
}
// Focus is kept as one address, so focusing a control takes focus from the one before, and
// hasFocus compares by identity.
void FakeHost::setFocus(vcl::Component& control)
{
    m_focus = &control;
}
bool FakeHost::hasFocus(const vcl::Component& control)
{
    return m_focus == &control;
}
void FakeHost::setModalResult(vcl::Component&, int result)
{
    this->result = result;
}
int FakeHost::modalResult(const vcl::Component&)
{
    return result;
}
void FakeHost::screenOrigin(const vcl::Component&, int& x, int& y)
{
    x = 100;
    y = 50;
}
player::RuntimeHost::TextSelection FakeHost::selection(const vcl::Component&)
{
    return sel;
}
void FakeHost::setSelection(vcl::Component&, int start, int length)
{
    sel = {start, length};
}
// Swaps sel.length characters at sel.start of the "Text" property, then collapses the selection to
// just after the insertion. Example: with "abcdef", sel {1,2} and text "XYZ", the result is
// "aXYZdef" and sel becomes {4,0}. If sel.start is past the end, std::string::replace throws
// std::out_of_range.
void FakeHost::replaceSelection(vcl::Component& edit, const std::string& text)
{
    std::string t = edit.text("Text");
    t.replace(static_cast<std::size_t>(sel.start), static_cast<std::size_t>(sel.length), text);
    edit.setText("Text", t);
    sel = {sel.start + static_cast<int>(text.size()), 0};
}
// Records the command's numeric value and always reports success.
bool FakeHost::editCommand(vcl::Component&, EditCommand command)
{
    calls.push_back("edit " + std::to_string(static_cast<int>(command)));
    return true;
}
// Runs the Qt events pending for this thread, so timers and sockets make progress while a script
// waits.
void FakeHost::processMessages()
{
    QCoreApplication::processEvents();
}

// Rethrows the exception to sort it by type. The catch clauses are tried in order, so the pascal
// types must stay ahead of std::exception. Exceptions of other types leave describe uncaught.
std::string describe(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const pascal::RuntimeError& r) {
        return r.hasPosition() ? r.longForm() : r.what();
    } catch (const pascal::Halt& h) {
        return "Halt " + std::to_string(h.code());
    } catch (const std::exception& x) {
        return x.what();
    }
    return "?";
}

ScriptRun::ScriptRun(const std::string& formText, const std::string& script)
{
    // The Qt application must exist before the form's components are built.
    qtApp();
    m_form = vcl::readFormStream(vcl::textToComponentStream(formText));
    // The form is imported as TForm, and each component it owns under its own class name, so the
    // script can use Form1, Label1 and so on as variables.
    std::vector<script::ImportedVariable> vars{{m_form->name(), "TForm"}};
    for (const auto& c : m_form->components())
        vars.push_back({c->name(), c->classInfo().name});
    pascal::Compiler compiler;
    script::configureProjectCompiler(compiler, vars);
    pascal::CompileResult r = compiler.compile(script);
    // Only messages of kind Error are kept; warnings do not appear in compileErrors.
    for (const auto& m : r.messages)
        if (m.kind == pascal::MessageKind::Error)
            m_errors += m.longForm() + "\n";
    // After a failed compile m_rt and m_vm stay empty, and run() reports "compile failed" with the
    // collected errors.
    if (!r.success)
        return;
    // The runtime comes first because the interpreter is built from its bindings. It is then
    // attached to the interpreter, and only after that are the form's variables bound into the
    // interpreter.
    m_rt = std::make_unique<player::Runtime>(m_host, *m_form);
    // Only the first failure is kept; later ones are dropped.
    m_rt->setFailureHandler([this](std::exception_ptr e) {
        if (!m_failure)
            m_failure = e;
    });
    m_vm = std::make_unique<pascal::Interpreter>(r.program, m_rt->bindings());
    m_rt->attach(m_vm.get());
    player::bindVariables(*m_rt, *m_vm);
}

std::string ScriptRun::run()
{
    if (!m_vm)
        return "compile failed: " + m_errors;
    try {
        m_vm->run();
    } catch (...) {
        return describe(std::current_exception());
    }
    return {};
}

std::string ScriptRun::failure() const
{
    return m_failure ? describe(m_failure) : std::string();
}

vcl::Component& ScriptRun::component(const std::string& name)
{
    // An unknown name throws std::runtime_error instead of returning null.
    vcl::Component* c = m_form->findComponent(name);
    if (!c)
        throw std::runtime_error("no component " + name);
    return *c;
}

} // namespace playertest
