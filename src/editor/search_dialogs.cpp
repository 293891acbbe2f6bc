// The search dialogs' layouts and the confirmation's placement.
#include "editor/search_dialogs.h"

#include "editor/search_settings.h"
#include "platform/lang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace editor {
namespace {

QComboBox* historyCombo(QWidget* parent, const char* name)
{
    // The combo is editable but never inserts typed text by itself (NoInsert). The history changes
    // only through accept(), which puts the text on top with SearchSettings::remember. Its width
    // fits at least 28 characters.
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// clear() also empties the edit text, so the text is set again after the items. Callers pass
// currentText() to keep what the user has typed while the list is replaced.
void fillCombo(QComboBox* combo, const QStringList& history, const QString& text)
{
    combo->clear();
    combo->addItems(history);
    combo->setEditText(text);
}

} // namespace

// The grid m_texts is reachable through textsLayout(), so the replace dialog can add its own row 1
// under the search row.
TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("TextSearchDialog");
    setWindowTitle(QString::fromStdString(platform::GetLangString("SFINDTEXT")));
    auto* layout = new QVBoxLayout(this);

    m_texts = new QGridLayout;
    // The ampersand makes Alt+S a mnemonic; the buddy sends that focus to the combo.
    auto* label = new QLabel(QStringLiteral("&Search for:"), this);
    label->setObjectName("Label1");
    m_search = historyCombo(this, "cbSearchText");
    label->setBuddy(m_search);
    m_search->setAccessibleName(QStringLiteral("Search for"));
    m_texts->addWidget(label, 0, 0);
    m_texts->addWidget(m_search, 0, 1);
    layout->addLayout(m_texts);

    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName("gbSearchOptions");
    auto* ol = new QVBoxLayout(options);
    m_case = check(options, "cbSearchCaseSensitive", QStringLiteral("C&ase sensitivity"));
    m_whole = check(options, "cbSearchWholeWords", QStringLiteral("&Whole words only"));
    m_fromCaret = check(options, "cbSearchFromCursor", QStringLiteral("Search from &caret"));
    m_selected = check(options, "cbSearchSelectedOnly", QStringLiteral("&Selected text only"));
    m_regex = check(options, "cbRegularExpression", QStringLiteral("&Regular expression"));
    for (QCheckBox* b : {m_case, m_whole, m_fromCaret, m_selected, m_regex})
        ol->addWidget(b);
    row->addWidget(options);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName("rgSearchDirection");
    auto* dl = new QVBoxLayout(direction);
    m_forward = new QRadioButton(QStringLiteral("Forward"), direction);
    m_forward->setObjectName("rbForward");
    m_backward = new QRadioButton(QStringLiteral("Backward"), direction);
    m_backward->setObjectName("rbBackward");
    // Forward is the starting direction. Radio buttons in one group box exclude each other, so
    // checking one always clears the other.
    m_forward->setChecked(true);
    dl->addWidget(m_forward);
    dl->addWidget(m_backward);
    dl->addStretch();
    row->addWidget(direction);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    // As the default button, OK is what Enter presses, and it goes through accept() so the history
    // gets updated.
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    QPushButton* help = namedButton(this, "btnHelp", QStringLiteral("?"));
    help->setAccessibleName(QStringLiteral("Help"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // m_helpTopic is read when the button is clicked, not when the connection is made. A subclass
    // that sets its own topic after this constructor (546 for replace) therefore gets that topic.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(m_helpTopic); });
    m_search->setFocus();
}

QString TTextSearchDialog::searchText() const
{
    return m_search->currentText();
}

void TTextSearchDialog::setSearchText(const QString& text)
{
    // Selecting the whole text lets the user type over the prefilled entry.
    m_search->setEditText(text);
    m_search->lineEdit()->selectAll();
}

void TTextSearchDialog::setSearchHistory(const QStringList& history)
{
    m_searchHistory = history;
    // The typed text survives the refill because fillCombo puts the current text back after
    // clear().
    fillCombo(m_search, history, m_search->currentText());
}

bool TTextSearchDialog::backwards() const
{
    return m_backward->isChecked();
}
void TTextSearchDialog::setBackwards(bool on)
{
    (on ? m_backward : m_forward)->setChecked(true);
}
bool TTextSearchDialog::caseSensitive() const
{
    return m_case->isChecked();
}
void TTextSearchDialog::setCaseSensitive(bool on)
{
    m_case->setChecked(on);
}
bool TTextSearchDialog::wholeWords() const
{
    return m_whole->isChecked();
}
void TTextSearchDialog::setWholeWords(bool on)
{
    m_whole->setChecked(on);
}
bool TTextSearchDialog::fromCaret() const
{
    return m_fromCaret->isChecked();
}
void TTextSearchDialog::setFromCaret(bool on)
{
    m_fromCaret->setChecked(on);
}
bool TTextSearchDialog::selectionOnly() const
{
    return m_selected->isChecked();
}
void TTextSearchDialog::setSelectionOnly(bool on)
{
    m_selected->setChecked(on);
}
bool TTextSearchDialog::regex() const
{
    return m_regex->isChecked();
}
void TTextSearchDialog::setRegex(bool on)
{
    m_regex->setChecked(on);
}

void TTextSearchDialog::accept()
{
    // An empty text leaves the history as it is (remember() ignores it). The combo is refilled
    // with the same text so that the edit field keeps it. Only then does the base accept() close
    // the dialog.
    const QString text = searchText();
    SearchSettings::remember(m_searchHistory, text);
    fillCombo(m_search, m_searchHistory, text);
    QDialog::accept();
}

TTextReplaceDialog::TTextReplaceDialog(QWidget* parent) : TTextSearchDialog(parent)
{
    setObjectName("TextReplaceDialog");
    setWindowTitle(QString::fromStdString(platform::GetLangString("SREPTEXT")));
    // This overrides the base default of 545 before any click can read it.
    m_helpTopic = 546;
    auto* label = new QLabel(QStringLiteral("&Replace with:"), this);
    label->setObjectName("Label2");
    m_replace = historyCombo(this, "cbReplaceText");
    m_replace->setAccessibleName(QStringLiteral("Replace with"));
    label->setBuddy(m_replace);
    textsLayout()->addWidget(label, 1, 0);
    textsLayout()->addWidget(m_replace, 1, 1);
    // The search combo is private to the base class, so it is looked up by its object name. The
    // tab order then runs from the search text to the replace text.
    setTabOrder(findChild<QComboBox*>("cbSearchText"), m_replace);
}

QString TTextReplaceDialog::replaceText() const
{
    return m_replace->currentText();
}

void TTextReplaceDialog::setReplaceText(const QString& text)
{
    m_replace->setEditText(text);
}

void TTextReplaceDialog::setReplaceHistory(const QStringList& history)
{
    m_replaceHistory = history;
    fillCombo(m_replace, history, m_replace->currentText());
}

void TTextReplaceDialog::accept()
{
    const QString text = replaceText();
    // The replace history is updated first; the base accept() then updates the search history and
    // closes the dialog.
    SearchSettings::remember(m_replaceHistory, text);
    fillCombo(m_replace, m_replaceHistory, text);
    TTextSearchDialog::accept();
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("ConfirmReplaceDialog");
    setWindowTitle(QString::fromStdString(platform::GetLangString("COMFREPLACE")));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // The question icon is sized with the style's own message-box icon metric, so it matches
    // standard message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    top->addWidget(icon, 0, Qt::AlignTop);
    // The translated pattern lives in a hidden label of its own; the shown text is made from it.
    m_pattern = new QLabel(QStringLiteral("Replace this occurence of \"%s\"?"), this);
    m_pattern->setObjectName("lblConfirmation");
    m_pattern->hide();
    m_question = new QLabel(this);
    m_question->setWordWrap(true);
    top->addWidget(m_question, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    m_yes = namedButton(this, "btnReplace", QStringLiteral("&Yes"));
    m_no = namedButton(this, "btnSkip", QStringLiteral("&No"));
    m_cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    m_all = namedButton(this, "btnReplaceAll", QStringLiteral("Yes to &all"));
    m_yes->setDefault(true);
    for (QPushButton* b : {m_yes, m_no, m_cancel, m_all})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Each button ends the dialog with its Result value as the exec() code. Escape goes through
    // reject(), which also gives Cancel.
    connect(m_yes, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(No); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(m_all, &QPushButton::clicked, this, [this] { done(YesToAll); });
}

void TConfirmReplaceDialog::prepare(const QString& searchText)
{
    m_searchText = searchText;
    updateQuestion();
}

void TConfirmReplaceDialog::updateQuestion()
{
    // Every "%s" in the pattern becomes the search text. adjustSize() then fits the dialog to the
    // wrapped question, whose length changes with each search text.
    QString text = m_pattern->text();
    text.replace(QLatin1String("%s"), m_searchText);
    m_question->setText(text);
    m_question->setAccessibleName(text);
    adjustSize();
}

void TConfirmReplaceDialog::showEvent(QShowEvent* event)
{
    updateQuestion(); // the pattern may have been translated since prepare()
    QDialog::showEvent(event);
}

QString TConfirmReplaceDialog::question() const
{
    return m_question->text();
}

QPushButton* TConfirmReplaceDialog::button(Result r) const
{
    // Any value other than Yes, No or YesToAll, including Cancel itself, gives the Cancel button.
    switch (r) {
    case Yes:
        return m_yes;
    case No:
        return m_no;
    case YesToAll:
        return m_all;
    default:
        return m_cancel;
    }
}

QPoint confirmDialogPosition(const QRect& client, const QPoint& matchTopLeft, int lineHeight,
                             const QSize& dialog)
{
    // Take a client area at left 0, 800 wide, and a dialog 300 wide: a match at x 600 gives
    // min(600, 500) = 500. A dialog 900 wide gives (800 - 900) / 2 = -50, centred and overhanging
    // both sides.
    int x = 0;
    if (dialog.width() >= client.width())
        x = client.left() + (client.width() - dialog.width()) / 2;
    else
        x = std::min(matchTopLeft.x(), client.left() + client.width() - dialog.width());
    int y = 0;
    if (matchTopLeft.y() > client.top() + client.height() * 2 / 3)
        y = matchTopLeft.y() - dialog.height() - 4;
    else
        y = matchTopLeft.y() + lineHeight + 4;
    return {x, y};
}

TGotoLineForm::TGotoLineForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GotoLineForm");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Line Number : "), this);
    label->setObjectName("Label1");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("Edit1");
    m_edit->setAccessibleName(QStringLiteral("Line Number"));
    label->setBuddy(m_edit);
    row->addWidget(label);
    row->addWidget(m_edit);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("Ok"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    QPushButton* help = namedButton(this, "Button3", QStringLiteral("?"));
    help->setAccessibleName(QStringLiteral("Help"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The go-to-line help topic is fixed at 547, with no subclass override.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(547); });
}

void TGotoLineForm::setLine(int line)
{
    // The text is selected and focused so that typing replaces the suggested line number at once.
    m_edit->setText(QString::number(line));
    m_edit->selectAll();
    m_edit->setFocus();
}

int TGotoLineForm::line() const
{
    bool ok = false;
    // Surrounding spaces are trimmed: " 42 " gives 42, and "-5" gives -5, while "" or "4a" gives
    // -1.
    const int n = m_edit->text().trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace editor
