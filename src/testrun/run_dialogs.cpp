// The dialogs of the test run; see run_dialogs.h.
#include "testrun/run_dialogs.h"

#include "platform/lang.h"
#include "platform/reg_values.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

namespace testrun {
namespace {

// Looks up a message key in the current language and converts it for Qt widgets.
QString lang(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

void applyThemeColor(QWidget& w, const QColor& color)
{
    // An invalid colour, as a default-constructed QColor is, leaves the widget's palette
    // untouched.
    if (!color.isValid())
        return;
    QPalette p = w.palette();
    p.setColor(QPalette::Window, color);
    w.setPalette(p);
    // Without auto-fill the Window colour set in the palette would not be painted behind the child
    // widgets.
    w.setAutoFillBackground(true);
}

void centre(QWidget& w)
{
    // Centres on the primary screen's available area; with no primary screen the widget keeps its
    // position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        w.move(s->availableGeometry().center() - w.rect().center());
}

void decorateButtons(QPushButton* ok, QPushButton* cancel)
{
    ok->setText(lang("BTNOK"));
    cancel->setText(lang("BTNCancel"));
    ok->setIcon(ok->style()->standardIcon(QStyle::SP_DialogOkButton));
    cancel->setIcon(cancel->style()->standardIcon(QStyle::SP_DialogCancelButton));
}

constexpr const char* kGeneral = "General";

} // namespace

// ---- Evaluate Constant -----------------------------------------------------------------------------

TEvaluateConstForm::TEvaluateConstForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EvaluateConstForm");
    setWindowTitle(lang("SEVC"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(lang("SEVC2"), this);
    m_label->setObjectName("Label1");
    m_combo = new QComboBox(this);
    m_combo->setObjectName("ComboBox1");
    // Editable so any constant can be typed, not only a listed one.
    m_combo->setEditable(true);
    m_combo->setMaxVisibleItems(15);
    // NoInsert keeps Enter from adding the typed text by itself; accept adds it, once, after a
    // case-insensitive check.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setAccessibleName(lang("SEVC2"));
    // The buddy lets a mnemonic in the label's text move focus to the combo box.
    m_label->setBuddy(m_combo);
    layout->addWidget(m_label);
    layout->addWidget(m_combo);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName("BitBtn1");
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName("BitBtn2");
    decorateButtons(m_ok, m_cancel);
    // The box's accepted signal reaches the overridden accept through the virtual call, so the
    // history update runs on OK.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

QStringList TEvaluateConstForm::defaultItems()
{
    return {"%WIN%",      "%SYS%",       "%SRCDIR%",  "%SRCDRIVE%",  "%PLDIR%",    "%EMBEDDED%",
            "%PF%",       "%COMMON%",    "%TMP%",     "%TMPAPPDIR%", "%DESKTOP%",  "%FONTS%",
            "%PROGRAMS%", "%STARTMENU%", "%STARTUP%", "%UserName%",  "%CompName%", "%NETHOOD%",
            "%MYDOCS%",   "%RECENT%",    "%SENDTO%",  "%TEMPLATES%", "%n"};
}

void TEvaluateConstForm::prepare(const QColor& themeColor)
{
    applyThemeColor(*this, themeColor);
    // The built-in list and %SRCDIR% are what the dialog shows when the settings hold neither
    // value.
    QStringList list = defaultItems();
    QString text = "%SRCDIR%";
    // Reading with a default and comparing against it tells an absent key from a stored one.
    const std::string stored = platform::ReadRegValue(kGeneral, "ConstantsList", std::string("\x01"));
    // The stored history is one CR LF separated text, as done writes it; SkipEmptyParts drops
    // blank entries, so "a\r\n\r\nb" gives two items.
    if (stored != "\x01")
        list = QString::fromStdString(stored).split("\r\n", Qt::SkipEmptyParts);
    const std::string last = platform::ReadRegValue(kGeneral, "LastConstant", std::string("\x01"));
    if (last != "\x01")
        text = QString::fromStdString(last);
    // Clearing first keeps a reused dialog from adding the history onto the previous showing's
    // items.
    m_combo->clear();
    m_combo->addItems(list);
    // Set after addItems, since filling an empty combo makes its first item current and its text
    // would otherwise show.
    m_combo->setEditText(text);
    m_combo->setFocus();
    // Sized before centring so the centre is computed from the final size.
    adjustSize();
    centre(*this);
}

QStringList TEvaluateConstForm::items() const
{
    // Collects the item texts in list order, the order done saves them in.
    QStringList out;
    for (int i = 0; i < m_combo->count(); ++i)
        out << m_combo->itemText(i);
    return out;
}

void TEvaluateConstForm::accept()
{
    const QString text = m_combo->currentText();
    // Case-insensitive, so "%tmp%" is not added while "%TMP%" is listed; a new text goes to the
    // end of the list.
    if (!items().contains(text, Qt::CaseInsensitive))
        m_combo->addItem(text);
    // QDialog::accept ends in done, so the item added above is already in the list that done
    // stores.
    QDialog::accept();
}

void TEvaluateConstForm::done(int result)
{
    const QString text = m_combo->currentText();
    // Runs for OK, Cancel and closing alike, since every way a QDialog closes goes through done.
    platform::WriteRegValue(kGeneral, "ConstantsList", items().join("\r\n").toStdString());
    platform::WriteRegValue(kGeneral, "LastConstant", text.toStdString());
    QDialog::done(result);
}

QString TEvaluateConstForm::ask(const std::function<int(QDialog&)>& exec)
{
    // exec is how the caller runs the dialog; currentText is read after done has stored it, and
    // any result but Accepted gives an empty text, which evaluate ignores.
    return exec(*this) == QDialog::Accepted ? m_combo->currentText() : QString();
}

// ---- Run Parameters --------------------------------------------------------------------------------

TAutorunParameters::TAutorunParameters(const QString& parameters, const QColor& themeColor, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("AutorunParameters");
    setWindowTitle(lang("SRP"));
    m_label = new QLabel(lang("SCLPFA"), this);
    m_label->setObjectName("Label1");
    m_label->setWordWrap(true);
    // Starts with the current parameters; the caller reads parameters() after OK.
    m_edit = new QLineEdit(parameters, this);
    m_edit->setObjectName("Edit1");
    m_edit->setAccessibleName(lang("SCLPFA"));
    m_label->setBuddy(m_edit);
    m_ok = new QPushButton(this);
    m_ok->setObjectName("BitBtn1");
    // Default makes Enter in the edit press OK.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName("BitBtn2");
    decorateButtons(m_ok, m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    applyThemeColor(*this, themeColor);
    // Laid out once here, after the texts are set, since the label's height depends on its
    // translated text.
    layOut();
}

// The edit 11 pixels below the label's bottom, the buttons 22 pixels below the edit's, the dialog
// closing 16 pixels below them: a long translated label pushes everything down.
void TAutorunParameters::layOut()
{
    // Worked example: a label 30 pixels high at width 380 spans 12 to 41, so the edit starts at 42
    // + 11 = 53; geometry().bottom() is top + height - 1, hence the + 1.
    constexpr int margin = 12, width = 380;
    m_label->setGeometry(margin, margin, width, m_label->heightForWidth(width));
    m_edit->setGeometry(margin, m_label->geometry().bottom() + 1 + 11, width, m_edit->sizeHint().height());
    // Both buttons share the larger size hint, at least 88 pixels wide.
    const QSize button = m_ok->sizeHint().expandedTo(m_cancel->sizeHint()).expandedTo(QSize(88, 0));
    const int top = m_edit->geometry().bottom() + 1 + 22;
    // Cancel's right edge lines up with the label's at 392; OK sits 8 pixels to its left.
    m_cancel->setGeometry(margin + width - button.width(), top, button.width(), button.height());
    m_ok->setGeometry(m_cancel->x() - 8 - button.width(), top, button.width(), button.height());
    // Fixed at 404 pixels wide and 16 pixels below the buttons, so the dialog cannot be resized.
    setFixedSize(width + 2 * margin, m_ok->geometry().bottom() + 1 + 16);
}

void TAutorunParameters::showEvent(QShowEvent* event)
{
    // Centred on every showing, after the base handling, using the size fixed in layOut.
    QDialog::showEvent(event);
    centre(*this);
    m_edit->setFocus();
    // Selecting all lets typing replace the previous parameters at once.
    m_edit->selectAll();
}

QString TAutorunParameters::parameters() const
{
    // The edit's text as it stands, whether or not the dialog was accepted.
    return m_edit->text();
}

} // namespace testrun
