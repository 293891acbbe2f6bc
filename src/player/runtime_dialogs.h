// The runtime's message boxes and dialogs on Qt. Without a screen (offscreen, CI) no window can be
// answered: a message box then writes its text to standard error and takes its default button, and
// the other dialogs count as cancelled.
#pragma once

#include "player/bindings/runtime_host.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace player {

class RuntimeDialogs {
public:
    explicit RuntimeDialogs(bool headless) : m_headless(headless) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    bool headless() const { return m_headless; }

    // `flags` as the script's message box styles; the answer as IDOK ... IDNO.
    int messageBox(const std::string& text, const std::string& caption, int flags);
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value);
    std::optional<std::string> openFileName(const FileDialogRequest& request);
    std::optional<std::string> saveFileName(const FileDialogRequest& request);
    std::optional<std::string> selectDirectory(const std::string& prompt, const std::string& start);
    std::optional<std::string> selectFromList(const std::string& caption, const std::string& prompt,
                                              const std::string& selected,
                                              const std::vector<std::string>& items);
    std::optional<int> selectColor(int color);

private:
    bool m_headless;
    QWidget* m_parent = nullptr;
};

// The answer of a message box that nobody answers: its default button (MB_DEFBUTTON1 ... 4).
int defaultAnswer(int flags);

// "Text files|*.txt|All files|*.*" as a Qt file dialog filter list.
std::string qtFilter(const std::string& filter);

} // namespace player
