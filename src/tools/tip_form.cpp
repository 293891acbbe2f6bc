// The tip of the day window.
#include "tools/tip_form.h"

#include "platform/settings.h"
#include "tools/tools_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tools {

namespace general = platform::settings::general;

// The tip list is read in the initializer list, before any widget exists. m_index starts one step
// behind the tip to show, because showEvent advances it. For example, with FirstTime false and
// TipNo 0, startingTip gives -1 and the first opening shows tip 0. After closing there, TipNo 0
// and FirstTime true are stored, so the next opening starts at 0 and shows tip 1.
TTip::TTip(const QString& installDir, QWidget* parent)
    : QDialog(parent), m_list(loadTipList(installDir, currentLanguageName()))
{
    setObjectName("Tip");
    setWindowTitle("Tip of the day");
    setModal(true);
    resize(520, 340);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel("Do you know ...", this);
    heading->setObjectName("Label1");
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    top->addWidget(picture);
    top->addWidget(heading, 1);
    layout->addLayout(top);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("TipBrowser");
    m_browser->setAccessibleName("Tip");
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_browser, 1);

    auto* bottom = new QHBoxLayout;
    m_show = new QCheckBox("&Show on startup", this);
    m_show->setObjectName("CheckBox1");
    m_show->setChecked(general::ShowTips.read());
    m_counter = new QLabel(this);
    auto* prev = new QPushButton("< &Prev", this);
    prev->setObjectName("PrevBtn");
    prev->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    auto* next = new QPushButton("&Next >", this);
    next->setObjectName("NextBtn");
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("CloseBtn");
    close->setDefault(true);
    bottom->addWidget(m_show);
    bottom->addStretch(1);
    bottom->addWidget(m_counter);
    bottom->addWidget(prev);
    bottom->addWidget(next);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The startup choice is written as soon as the box is toggled, not when the window closes.
    connect(m_show, &QCheckBox::toggled, this, [](bool on) { general::ShowTips.write(on); });
    connect(prev, &QPushButton::clicked, this, &TTip::previous);
    connect(next, &QPushButton::clicked, this, &TTip::next);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_index = startingTip(general::TipNo.read(), general::FirstTime.read());
}

// Only a non-spontaneous show counts as an opening. A show the window system sends, such as on
// restoring from minimised, would otherwise skip a tip.
void TTip::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every opening moves on to the next tip (a window system's own re-show is no opening).
    if (!event->spontaneous())
        next();
}

// nextTip wraps from the last tip back to the first, so Next never runs off the end of the list.
void TTip::next()
{
    m_index = nextTip(m_index, m_list.count());
    showTip();
}

void TTip::previous()
{
    m_index = previousTip(m_index, m_list.count());
    showTip();
}

// page is empty for an index out of range and for entries that are rejected. The browser is
// cleared first, so a missing page leaves it blank instead of still showing the previous tip. The
// counter shows a one-based position, for example 3 of 12.
void TTip::showTip()
{
    const QString page = m_list.page(m_index);
    m_browser->clear();
    if (!page.isEmpty() && QFileInfo::exists(page))
        m_browser->setSource(QUrl::fromLocalFile(page));
    m_counter->setText(text("STIPSNO", {QString::number(m_index + 1), QString::number(m_list.count())}));
}

// Every way of closing goes through done, so both the place and FirstTime are saved whether the
// user clicks Close or presses Esc.
void TTip::done(int result)
{
    general::FirstTime.write(true);
    general::TipNo.write(m_index);
    QDialog::done(result);
}

} // namespace tools
