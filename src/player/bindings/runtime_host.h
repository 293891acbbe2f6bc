// What the host bindings need from the program around them: the user's answers to message boxes and
// dialogs, the form's windows, the program's parameters and the debugger link. The runtime implements
// it on Qt and its views; tests implement it with scripted answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vcl {
class Component;
}

namespace player {

struct FileDialogRequest {
    std::string title;
    std::string fileName;
    std::string initialDir;
    std::string filter; // "Text files|*.txt|All files|*.*"
    std::string defaultExt;
    bool mustExist = false;
    bool overwritePrompt = false;
};

// Answers of message boxes (IDOK ... IDNO).
enum DialogResult : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7
};

class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;

    // ---- message boxes and dialogs
    // `flags` are the message box styles scripts pass (MB_OKCANCEL, MB_ICONERROR, MB_DEFBUTTON2 ...).
    virtual int messageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // False when cancelled; `value` holds the text entered.
    virtual bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> selectDirectory(const std::string& prompt,
                                                       const std::string& start) = 0;
    virtual std::optional<std::string> selectFromList(const std::string& caption, const std::string& prompt,
                                                      const std::string& selected,
                                                      const std::vector<std::string>& items) = 0;
    // A colour as TColor ($00BBGGRR); nothing when cancelled.
    virtual std::optional<int> selectColor(int color) = 0;

    // ---- the form's windows
    // Shows the form and waits until it closes; the modal result.
    virtual int showModal(vcl::Component& form) = 0;
    virtual void showForm(vcl::Component& form) = 0;
    virtual void hideForm(vcl::Component& form) = 0;
    // Asks the form to close (its OnCloseQuery and OnClose handlers run first).
    virtual void closeForm(vcl::Component& form) = 0;
    virtual void setFocus(vcl::Component& control) = 0;
    virtual bool hasFocus(const vcl::Component& control) = 0;
    // The modal result of a form shown modally; a value other than 0 closes it.
    virtual void setModalResult(vcl::Component& form, int result) = 0;
    virtual int modalResult(const vcl::Component& form) = 0;
    // Where a control's client area starts on the screen.
    virtual void screenOrigin(const vcl::Component& control, int& x, int& y) = 0;

    // ---- the state of edit controls that the model does not keep
    struct TextSelection {
        int start = 0;  // in characters
        int length = 0; // in characters
    };
    virtual TextSelection selection(const vcl::Component& edit) = 0;
    virtual void setSelection(vcl::Component& edit, int start, int length) = 0;
    virtual void replaceSelection(vcl::Component& edit, const std::string& text) = 0;
    enum class EditCommand { Copy, Cut, Paste, Undo, ClearUndo, CanUndo };
    // The command's answer: for CanUndo whether there is something to undo, else whether it ran.
    virtual bool editCommand(vcl::Component& edit, EditCommand command) = 0;

    // Lets the windows process what is pending (Application.ProcessMessages).
    virtual void processMessages() = 0;
    // Ends the program after the running handler returns (Application.Terminate).
    virtual void terminate() = 0;

    // ---- the program
    virtual std::string programFile() const = 0;
    virtual const std::vector<std::string>& parameters() const = 0;
    virtual bool debuggerAttached() const = 0;
    // DC_HINT = 0, DC_ERROR = 1, DC_WARNING = 2.
    virtual void sendToDebugger(int command, const std::string& text) = 0;
};

} // namespace player
