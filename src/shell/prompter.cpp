// The desktop side of the studio's questions: Qt message boxes and file dialogs, QDesktopServices.
#include "shell/prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QProcess>
#include <algorithm>

namespace shell {

int titleBarWidth(const QString& caption)
{
    // Window managers draw titles in a bold face, often a little larger than the dialog's text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.15);
    else
        font.setPixelSize(font.pixelSize() * 115 / 100);
    const int text = QFontMetrics(font).horizontalAdvance(caption);
    const int icon = 24, buttons = 3 * 28, margins = 32;
    return text + icon + buttons + margins;
}

void prepareMessageBox(QMessageBox& box, const QString& text, const QString& caption, MessageIcon icon,
                       BoxButtons buttons)
{
    // Texts come from the language lookup with their macros already expanded; the values filled
    // into them (file names) are shown as they are, never expanded a second time.
    box.setWindowTitle(caption);
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BoxButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The box takes its width from its layout and its text only. The button row spans the whole box,
    // so its minimum width makes room for the title without holding the text back from wrapping.
    auto* buttonRow = box.findChild<QDialogButtonBox*>();
    if (!buttonRow)
        return;
    int left = 11, right = 11;
    if (const QLayout* layout = box.layout()) {
        const QMargins m = layout->contentsMargins();
        left = std::max(left, m.left());
        right = std::max(right, m.right());
    }
    buttonRow->setMinimumWidth(std::max(0, titleBarWidth(caption) - left - right));
}

BoxAnswer DesktopPrompter::ask(const QString& text, const QString& caption, MessageIcon icon,
                               BoxButtons buttons)
{
    QMessageBox box(m_parent ? m_parent : QApplication::activeWindow());
    prepareMessageBox(box, text, caption, icon, buttons);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

QString DesktopPrompter::openFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString DesktopPrompter::saveFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int DesktopPrompter::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

bool DesktopPrompter::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopPrompter::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace shell
