// Message boxes and dialogs of the runtime; see runtime_dialogs.h.
#include "player/runtime_dialogs.h"

#include "platform/path_macros.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace player {
namespace {

// Converts with QString::fromStdString, so every text passed to a dialog is read as UTF-8.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The buttons of a message box style (MB_OK ... MB_RETRYCANCEL) with their answers.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsOf(int flags)
{
    using B = QMessageBox::StandardButton;
    // The low four bits pick the button set; 0 and every value from 6 to 15 fall to a single OK
    // button. The vector's order is the order the buttons are added and the order the
    // default-button index counts in.
    switch (flags & 0xF) {
    case 1:
        return {{B::Ok, kIdOk}, {B::Cancel, kIdCancel}};
    case 2:
        return {{B::Abort, kIdAbort}, {B::Retry, kIdRetry}, {B::Ignore, kIdIgnore}};
    case 3:
        return {{B::Yes, kIdYes}, {B::No, kIdNo}, {B::Cancel, kIdCancel}};
    case 4:
        return {{B::Yes, kIdYes}, {B::No, kIdNo}};
    case 5:
        return {{B::Retry, kIdRetry}, {B::Cancel, kIdCancel}};
    default:
        return {{B::Ok, kIdOk}};
    }
}

QMessageBox::Icon iconOf(int flags)
{
    // The bits 0x10 to 0x40 pick the icon; any other value of that nibble, including 0, shows
    // none.
    switch (flags & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

// Bits 8 and 9 give the default button's index into the set from buttonsOf. For 0x0104 (Yes/No,
// second default) the index is 1 and the answer kIdNo. An index past the set, such as 3 with the
// OK-only set, falls back to the first button.
int defaultAnswer(int flags)
{
    const auto buttons = buttonsOf(flags);
    const std::size_t index = static_cast<std::size_t>((flags >> 8) & 3);
    return buttons[index < buttons.size() ? index : 0].second;
}

// The filter is split at each '|', keeping empty pieces, and read as description/pattern pairs. A
// trailing description without patterns is dropped, and an empty filter gives an empty string.
// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)".
std::string qtFilter(const std::string& filter)
{
    // Pairs of description and patterns: "Text (*.txt)|*.txt" -> "Text (*.txt) (*.txt)".
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= filter.size(); ++i)
        if (i == filter.size() || filter[i] == '|') {
            parts.push_back(filter.substr(start, i - start));
            start = i + 1;
        }
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        if (!out.empty())
            out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

int RuntimeDialogs::messageBox(const std::string& text, const std::string& caption, int flags)
{
    // Path macros are expanded in both text and caption, headless or not, so the standard-error
    // line reads as the box would.
    const std::string shown = platform::ExpandPathMacros(text);
    if (m_headless) {
        std::fprintf(stderr, "[%s] %s\n", platform::ExpandPathMacros(caption).c_str(), shown.c_str());
        return defaultAnswer(flags);
    }
    QMessageBox box(iconOf(flags), qs(platform::ExpandPathMacros(caption)), qs(shown), QMessageBox::NoButton,
                    m_parent);
    const auto buttons = buttonsOf(flags);
    std::vector<QAbstractButton*> made;
    for (const auto& [b, answer] : buttons)
        made.push_back(box.addButton(b));
    // Same index rule as defaultAnswer. The cast holds because addButton with a standard button
    // returns a QPushButton.
    const std::size_t def = static_cast<std::size_t>((flags >> 8) & 3);
    box.setDefaultButton(static_cast<QPushButton*>(made[def < made.size() ? def : 0]));
    if (flags & 0x40000) // MB_TOPMOST
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // The answer is found by matching the clicked button against the buttons in the order they
    // were added, which is the order of `buttons`.
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return buttons[i].second;
    // Closed from its title bar: Cancel where there is one, else the only button.
    for (const auto& [b, answer] : buttons)
        if (answer == kIdCancel)
            return answer;
    return buttons.front().second;
}

bool RuntimeDialogs::inputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    // Headless counts as cancelled and `value` keeps what the caller passed.
    if (m_headless)
        return false;
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, qs(caption), qs(prompt), QLineEdit::Normal, qs(value), &ok);
    // `value` is only overwritten when the user accepts, so a cancel leaves the caller's text
    // intact.
    if (ok)
        value = text.toStdString();
    return ok;
}

std::optional<std::string> RuntimeDialogs::openFileName(const FileDialogRequest& r)
{
    if (m_headless)
        return std::nullopt;
    // Only the initial directory has its path macros expanded; the title and the file name are
    // passed as given.
    QFileDialog dialog(m_parent, qs(r.title), qs(platform::ExpandPathMacros(r.initialDir)),
                       qs(qtFilter(r.filter)));
    // With mustExist the dialog accepts only files that already exist.
    dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(qs(r.defaultExt));
    if (!r.fileName.empty())
        dialog.selectFile(qs(r.fileName));
    // A cancel, or an accept with nothing selected, gives no name; otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> RuntimeDialogs::saveFileName(const FileDialogRequest& r)
{
    if (m_headless)
        return std::nullopt;
    QFileDialog dialog(m_parent, qs(r.title), qs(platform::ExpandPathMacros(r.initialDir)),
                       qs(qtFilter(r.filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(qs(r.defaultExt));
    // The overwrite confirmation is switched off exactly when the request does not ask for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    if (!r.fileName.empty())
        dialog.selectFile(qs(r.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> RuntimeDialogs::selectDirectory(const std::string& prompt,
                                                           const std::string& start)
{
    if (m_headless)
        return std::nullopt;
    const QString dir = QFileDialog::getExistingDirectory(m_parent, qs(prompt), qs(start));
    // An empty result from the directory dialog is taken as a cancel.
    if (dir.isEmpty())
        return std::nullopt;
    return dir.toStdString();
}

std::optional<std::string> RuntimeDialogs::selectFromList(const std::string& caption,
                                                          const std::string& prompt,
                                                          const std::string& selected,
                                                          const std::vector<std::string>& items)
{
    // An empty list is answered as cancelled without showing a dialog.
    if (m_headless || items.empty())
        return std::nullopt;
    QStringList list;
    int current = 0;
    for (const std::string& i : items) {
        // Each item equal to `selected` moves the preselection, so the last duplicate wins; with
        // no match the first item is preselected.
        if (i == selected)
            current = static_cast<int>(list.size());
        list << qs(i);
    }
    bool ok = false;
    const QString picked =
        QInputDialog::getItem(m_parent, qs(caption), qs(prompt), list, current, false, &ok);
    if (!ok)
        return std::nullopt;
    return picked.toStdString();
}

std::optional<int> RuntimeDialogs::selectColor(int color)
{
    if (m_headless)
        return std::nullopt;
    // TColor keeps blue in the high byte: $00BBGGRR.
    const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor picked = QColorDialog::getColor(initial, m_parent);
    if (!picked.isValid())
        return std::nullopt;
    // The chosen colour is packed back into TColor's order. Red 0x12, green 0x34 and blue 0x56
    // give 0x563412; alpha is dropped.
    return picked.red() | (picked.green() << 8) | (picked.blue() << 16);
}

} // namespace player
