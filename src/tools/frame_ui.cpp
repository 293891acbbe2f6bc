// The tools' questions answered through the frame.
#include "tools/frame_ui.h"

#include "frame/prompter.h"

#include <QApplication>
#include <QFontDialog>

namespace tools {

namespace {

// Copies the tool's request into the frame's form; the overwrite prompt is asked for only when
// saving, so openFileName passes false and saveFileName passes true.
frame::FileDialogRequest request(const FileRequest& r, bool save)
{
    frame::FileDialogRequest out;
    out.title = r.title;
    out.filter = r.filter;
    out.defaultSuffix = r.defaultSuffix;
    out.overwritePrompt = save;
    out.directory = r.directory;
    return out;
}

} // namespace

Answer FrameUi::ask(const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    // The frame's boxes have no question mark: a question shows the information icon.
    const frame::MessageIcon shown = icon == Icon::Error     ? frame::MessageIcon::Error
                                     : icon == Icon::Warning ? frame::MessageIcon::Warning
                                                             : frame::MessageIcon::Information;
    // The scope object is held until the function returns, so it spans the whole prompter call;
    // openFileName, saveFileName and chooseFont do the same, while execDialog goes through the
    // frame's runDialog instead.
    const frame::DialogScope open(m_frame);
    const frame::BoxAnswer answer = m_frame.prompter().ask(
        text, caption, shown, buttons == Buttons::YesNo ? frame::BoxButtons::YesNo : frame::BoxButtons::Ok);
    // Any answer other than Yes or Ok is reported as No.
    return answer == frame::BoxAnswer::Yes  ? Answer::Yes
           : answer == frame::BoxAnswer::Ok ? Answer::Ok
                                            : Answer::No;
}

QString FrameUi::openFileName(const FileRequest& r)
{
    const frame::DialogScope open(m_frame);
    return m_frame.prompter().openFileName(request(r, false));
}

QString FrameUi::saveFileName(const FileRequest& r)
{
    const frame::DialogScope open(m_frame);
    return m_frame.prompter().saveFileName(request(r, true));
}

bool FrameUi::chooseFont(QFont& font)
{
    const frame::DialogScope open(m_frame);
    bool ok = false;
    // QFontDialog sets ok to false on cancel; the caller's font is overwritten only when ok is
    // true, so a cancel leaves it unchanged and returns false.
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok)
        font = chosen;
    return ok;
}

int FrameUi::execDialog(QDialog& dialog)
{
    // No DialogScope here: the frame's runDialog runs the dialog, and its result code is passed
    // back unchanged.
    return m_frame.runDialog(dialog);
}

bool FrameUi::openUrl(const QUrl& url)
{
    return m_frame.prompter().openUrl(url);
}

bool FrameUi::startDetached(const QString& program, const QStringList& arguments)
{
    return m_frame.prompter().startDetached(program, arguments);
}

void FrameUi::beep()
{
    // Goes straight to QApplication, not through the frame.
    QApplication::beep();
}

void FrameUi::showHelpTopic(int topic)
{
    m_frame.helpTopic(topic);
}

} // namespace tools
