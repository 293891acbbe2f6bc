// The multi-line and single-line caption editors and the scroll-text dialog.
#include "designer/inspector/text_dialogs.h"

#include "designer/inspector/property_rows.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "tools/tools_ui.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer::inspector {

namespace {

// Upper bound of 16 MiB (16,777,216 bytes), passed to readWholeFileOrThrow when a scroll text is
// loaded from a file.
constexpr std::size_t kMaxTextFile = 16 * 1024 * 1024;

// Removes the trailing control characters of a caption by a round trip through a UTF-8
// std::string; both caption editors return their text through this helper.
QString trimmed(const QString& text)
{
    return QString::fromStdString(trimTrailingControls(text.toStdString()));
}

// Builds the OK and Cancel pair that every dialog here uses. The object names let tests and screen
// readers find the buttons, and the two roles are wired to accept and reject of the dialog.
QDialogButtonBox* okCancel(QDialog* dialog, const char* okName = "OKBtn")
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName(okName);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- TStrEditDlg ------------------------------------------------------------------------------------

TStrEditDlg::TStrEditDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("StrEditDlg");
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo1");
    m_memo->setAccessibleName("Text");
    m_memo->setTabChangesFocus(true);
    m_memo->installEventFilter(this);
    layout->addWidget(m_memo);
    layout->addWidget(okCancel(this));
    resize(420, 260);
}

// Returning true consumes the key, so the memo never sees Esc and the dialog closes as if Cancel
// were pressed.
bool TStrEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in the memo presses Cancel.
    if (watched == m_memo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TStrEditDlg::setText(const QString& text)
{
    QString shown = text;
    // Stored text uses CR LF but the memo works with LF, so "a\r\nb" shows as two lines and text()
    // turns it back into "a\r\nb".
    shown.replace("\r\n", "\n");
    m_memo->setPlainText(shown);
    // With everything selected, typing replaces the whole caption at once.
    m_memo->selectAll();
}

QString TStrEditDlg::text() const
{
    QString text = m_memo->toPlainText();
    // Line breaks become CR LF before trimming, so "Hi\n\n" becomes "Hi\r\n\r\n" and then, with
    // its trailing CR and LF removed, "Hi".
    text.replace("\n", "\r\n");
    return trimmed(text);
}

// ---- TSLCaptionEditor -------------------------------------------------------------------------------

TSLCaptionEditor::TSLCaptionEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName("SLCaptionEditor");
    setWindowTitle(tools::text("SCAPEDITOR"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("Edit1");
    m_edit->setAccessibleName("Caption");
    layout->addWidget(m_edit);
    QDialogButtonBox* buttons = okCancel(this);
    // The first button the box lists is made the default one, so Enter in the line edit presses
    // it.
    static_cast<QPushButton*>(buttons->buttons().front())->setDefault(true);
    layout->addWidget(buttons);
    resize(360, sizeHint().height());
}

void TSLCaptionEditor::setText(const QString& text)
{
    m_edit->setText(text);
    m_edit->selectAll();
}

QString TSLCaptionEditor::text() const
{
    return trimmed(m_edit->text());
}

// ---- TScrollTextDlg ---------------------------------------------------------------------------------

QString scrollTextOfFile(const std::string& bytes)
{
    // Bytes that are not valid UTF-8 are converted from the ANSI code page first.
    const std::string utf8 = platform::isValidUtf8(bytes) ? bytes : platform::ansiToUtf8(bytes);
    QString text = QString::fromStdString(utf8);
    // Normalising to LF first means exactly one final line break is dropped, whatever its form:
    // "a\r\nb\r\n" becomes "a\nb\n", then "a\nb", then "a\r\nb". "a\n\n" ends as "a\r\n".
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    text.replace("\n", "\r\n");
    return text;
}

QString stripControlCodes(QString text)
{
    // Every UTF-16 unit below 32, CR and LF included, becomes a blank, so the length is kept:
    // "a\r\nb" becomes "a  b".
    for (QChar& c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    return text;
}

TScrollTextDlg::TScrollTextDlg(tools::ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("ScrollTextDlg");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Scrolling &Text:", this);
    label->setObjectName("Label1");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("Edit1");
    m_edit->setAccessibleName("Scrolling Text");
    label->setBuddy(m_edit);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton("&Load from file...", this);
    load->setObjectName("LoadBtn");
    // Keeps the load button from acting as an auto-default button for the Enter key.
    load->setAutoDefault(false);
    m_strip = new QCheckBox("&Strip control codes", this);
    m_strip->setObjectName("StripCheck");
    row->addWidget(load);
    row->addWidget(m_strip);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    connect(load, &QPushButton::clicked, this, &TScrollTextDlg::loadFromFile);
    resize(460, sizeHint().height());
}

void TScrollTextDlg::setText(const QString& text)
{
    m_edit->setText(text);
}

QString TScrollTextDlg::text() const
{
    return m_edit->text();
}

void TScrollTextDlg::setStripControlCodes(bool on)
{
    m_strip->setChecked(on);
}

bool TScrollTextDlg::stripControlCodes() const
{
    return m_strip->isChecked();
}

void TScrollTextDlg::loadFromFile()
{
    const QString path = m_ui.openFileName(
        {"Open", tools::qtFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*"), "txt", QString()});
    // An empty path means the file dialog was cancelled, and the edit is left as it was.
    if (path.isEmpty())
        return;
    QString text;
    // A read that throws is reported in an error box, and the edit keeps its old text.
    try {
        text = scrollTextOfFile(platform::readWholeFileOrThrow(path.toStdString(), kMaxTextFile));
    } catch (const std::exception& e) {
        m_ui.message(QString::fromStdString(e.what()), tools::text("SError", "Error"), tools::Icon::Error);
        return;
    }
    // The check box is read at load time; ticking it later does not change text already in the
    // edit.
    if (m_strip->isChecked())
        text = designer::inspector::stripControlCodes(text);
    m_edit->setText(text);
}

} // namespace designer::inspector
