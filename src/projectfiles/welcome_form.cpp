// The Welcome dialog; see welcome_form.h.
#include "projectfiles/welcome_form.h"

#include "projectfiles/texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace projectfiles {

namespace {

// The band at the top of the dialog: the studio's name over a gradient.
class Banner : public QWidget {
public:
    // The fixed height keeps the layout from stretching or squeezing the band.
    explicit Banner(QWidget* parent) : QWidget(parent) { setFixedHeight(64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs across the widget's width from left to right. The text is inset 16
        // pixels from each side and centred vertically.
        QLinearGradient g(rect().topLeft(), rect().topRight());
        g.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
        g.setColorAt(1, QColor(0x3A, 0x8E, 0xD8));
        p.fillRect(rect(), g);
        QFont f = font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Lumeni Zarerud"));
    }
};

} // namespace

TWelcome::TWelcome(QWidget* parent) : QDialog(parent)
{
    setObjectName("Welcome");
    setWindowTitle(lang("SWELCOME"));

    auto* banner = new Banner(this);
    banner->setAccessibleName(QStringLiteral("Lumeni Zarerud"));

    m_new = new QRadioButton(QStringLiteral("Create a new &empty project"), this);
    m_new->setObjectName("RadioNew");
    m_template = new QRadioButton(QStringLiteral("Create a new project from an existent &template"), this);
    m_template->setObjectName("RadioTemplate");
    m_open = new QRadioButton(QStringLiteral("&Open an existent file"), this);
    m_open->setObjectName("RadioOpen");
    // One group holds all three radio buttons, so exactly one of the three choices is checked at a
    // time.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {m_new, m_template, m_open})
        group->addButton(b);
    // Open is the default choice, so the file list starts out enabled.
    m_open->setChecked(true);

    m_files = new QListWidget(this);
    m_files->setObjectName("FileList");
    m_files->setAccessibleName(QStringLiteral("Files to open"));
    m_files->setAccessibleDescription(
        QStringLiteral("The sample projects, any other file, and the files opened last. Enter opens."));

    m_dontShow = new QCheckBox(QStringLiteral("&Don't show this dialog again"), this);
    m_dontShow->setObjectName("CheckDontShow");

    // The buttons speak the message keys BTNOK and BTNCancel, as the other dialogs' do.
    auto* ok = new QPushButton(lang("BTNOK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(lang("BTNCancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShow);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(m_new);
    body->addWidget(m_template);
    body->addWidget(m_open);
    auto* indented = new QHBoxLayout;
    // The 22-pixel indent places the file list under the text of the Open button rather than under
    // its circle.
    indented->addSpacing(22);
    indented->addWidget(m_files);
    body->addLayout(indented, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    resize(520, 400);

    // The file list is usable only while Open is checked. toggled fires only on a change, so
    // prepare sets the enabled state once itself.
    connect(m_open, &QRadioButton::toggled, m_files, &QWidget::setEnabled);
    // A row can only be activated while the list is enabled, that is while Open is checked, so
    // this accept always yields Choice::Open with that row.
    connect(m_files, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only recent paths that exist as files are kept, in their given order, so list rows from 2 on map
// one to one onto m_recent. Row 0 is the samples entry (kSamplesRow) and row 1 is the any-file
// entry (kMoreFilesRow).
void TWelcome::prepare(const QStringList& recentFiles, bool showAtStart)
{
    m_recent.clear();
    for (const QString& f : recentFiles) {
        if (QFileInfo(f).isFile())
            m_recent << f;
    }
    m_files->clear();
    m_files->addItem(lang("SEXAMPLES"));
    m_files->addItem(lang("SMOREFILE"));
    for (const QString& f : m_recent)
        m_files->addItem(f);
    // The samples row starts selected on each call, whatever was chosen before.
    m_files->setCurrentRow(0);
    m_files->setEnabled(m_open->isChecked());
    // The check box states the opposite of the setting: it is ticked when the dialog should not
    // show at start.
    m_dontShow->setChecked(!showAtStart);
    m_open->setFocus();
}

TWelcome::Choice TWelcome::choice() const
{
    // The buttons are checked in order, and Open is the fallback when neither of the others is
    // checked.
    if (m_new->isChecked())
        return Choice::NewEmpty;
    if (m_template->isChecked())
        return Choice::FromTemplate;
    return Choice::Open;
}

int TWelcome::row() const
{
    return m_files->currentRow();
}

QString TWelcome::recentFile() const
{
    // The two fixed rows are subtracted, so row 3 gives m_recent[1]. Rows 0 and 1, and -1 when
    // nothing is selected, give a negative index and an empty string.
    const int r = row() - 2;
    return r >= 0 && r < m_recent.size() ? m_recent[r] : QString();
}

bool TWelcome::dontShowAgain() const
{
    return m_dontShow->isChecked();
}

} // namespace projectfiles
