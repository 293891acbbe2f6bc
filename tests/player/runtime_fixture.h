// Running scripts against the real script interface and a form of the component model, without the
// runtime's windows: a host that records what the script asked of it and answers from a script of
// answers.
#pragma once

#include "pascal/compiler.h"
#include "pascal/interpreter.h"
#include "player/bindings/runtime.h"
#include "script/compiler_host.h"
#include "support/temp_home.h"
#include "vcl/component.h"

#include <QApplication>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

// The one QApplication of a test program (offscreen).
QApplication& qtApp();

class FakeHost : public player::RuntimeHost {
public:
    struct Box {
        std::string text, caption;
        int flags;
    };
    std::vector<Box> boxes;                        // every message box, in order
    std::deque<int> boxAnswers;                    // answers to give (else IDOK)
    std::deque<std::optional<std::string>> inputs; // answers to input queries (nullopt: cancel)
    std::vector<std::pair<int, std::string>> debugger;
    std::vector<std::string> params;
    int result = 0;                 // the modal result
    std::vector<std::string> calls; // form operations: "showModal Form1", "close Form1" ...
    TextSelection sel;

    // What ShowMessage and Writeln showed, one text per box.
    std::vector<std::string> shown() const;

    int messageBox(const std::string& text, const std::string& caption, int flags) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::optional<std::string> openFileName(const player::FileDialogRequest& r) override;
    std::optional<std::string> saveFileName(const player::FileDialogRequest& r) override;
    std::optional<std::string> selectDirectory(const std::string& prompt, const std::string& start) override;
    std::optional<std::string> selectFromList(const std::string& caption, const std::string& prompt,
                                              const std::string& selected,
                                              const std::vector<std::string>& items) override;
    std::optional<int> selectColor(int color) override { return color ^ 0xFFFFFF; }
    int showModal(vcl::Component& form) override;
    void showForm(vcl::Component& form) override;
    void hideForm(vcl::Component& form) override;
    void closeForm(vcl::Component& form) override;
    void setFocus(vcl::Component& control) override;
    bool hasFocus(const vcl::Component& control) override;
    void setModalResult(vcl::Component& form, int result) override;
    int modalResult(const vcl::Component& form) override;
    void screenOrigin(const vcl::Component& control, int& x, int& y) override;
    TextSelection selection(const vcl::Component& edit) override;
    void setSelection(vcl::Component& edit, int start, int length) override;
    void replaceSelection(vcl::Component& edit, const std::string& text) override;
    bool editCommand(vcl::Component& edit, EditCommand command) override;
    void processMessages() override;
    void terminate() override {}
    std::string programFile() const override { return "/opt/menu/player"; }
    const std::vector<std::string>& parameters() const override { return params; }
    bool debuggerAttached() const override { return true; }
    void sendToDebugger(int command, const std::string& text) override
    {
        debugger.emplace_back(command, text);
    }

private:
    const vcl::Component* m_focus = nullptr;
};

// A form from its text notation, a script compiled against it, and a run of its main block.
class ScriptRun {
public:
    ScriptRun(const std::string& formText, const std::string& script);

    // Runs the main block; the text of the error that ended it, or "" when it ended normally.
    std::string run();
    // The first error a handler raised (through the runtime's failure handler), or "".
    std::string failure() const;

    vcl::Component& form() { return *m_form; }
    vcl::Component& component(const std::string& name);
    FakeHost& host() { return m_host; }
    player::Runtime& runtime() { return *m_rt; }
    pascal::Interpreter& vm() { return *m_vm; }
    const std::string& compileErrors() const { return m_errors; }

private:
    FakeHost m_host;
    std::unique_ptr<vcl::Component> m_form;
    std::unique_ptr<player::Runtime> m_rt;
    std::unique_ptr<pascal::Interpreter> m_vm;
    std::exception_ptr m_failure;
    std::string m_errors;
};

// The text of an exception of a run (RuntimeError with its position, Halt as "Halt N").
std::string describe(std::exception_ptr e);

} // namespace playertest
