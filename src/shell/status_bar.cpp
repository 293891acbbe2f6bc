// The five status panels. Panel 0 takes what the other four leave, so the width rule (the bar's
// width minus panels 1 to 4 minus 15) holds whenever the window is resized.
#include "shell/status_bar.h"

#include "frame/hints.h"
#include "frame/prompter.h"
#include "shell/studio_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <algorithm>

namespace shell {
namespace {

// Fixed widths of panels 1 to 4; the 0 for panel 0 is never read, since that panel stretches.
constexpr std::array<int, StudioStatusBar::kPanels> kWidths{0, 190, 90, 80, 80};
// Each panel's name and purpose, "name|description".
constexpr std::array<const char*, StudioStatusBar::kPanels> kPurposeKeys{
    "SPANELHINT", "SPANELPROGRESS", "SPANELLINE", "SPANELCOLUMN", "SPANELMODE"};

} // namespace

StudioStatusBar::StudioStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName("StatusBar1");
    setSizeGripEnabled(true);
    frame::setAccessibleTexts(this, "Status bar",
                              "Hints, the progress of long work, the line and column of the caret, and "
                              "whether the script is read only");

    // Panel 0 is a container, so the icon and the text can sit side by side; added with stretch 1
    // as a normal widget, it takes all the width that the permanent panels leave.
    m_panel0 = new QWidget(this);
    auto* row = new QHBoxLayout(m_panel0);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);
    m_iconLabel = new QLabel(m_panel0);
    m_iconLabel->setFixedSize(16, 16);
    // It stays hidden until setPanelIcon is given an index with a picture.
    m_iconLabel->hide();
    row->addWidget(m_iconLabel);
    m_panels[0] = new QLabel(m_panel0);
    m_panels[0]->setMinimumWidth(60);
    row->addWidget(m_panels[0], 1);
    addWidget(m_panel0, 1);

    for (int i = 1; i < kPanels; ++i) {
        auto* label = new QLabel(this);
        label->setFixedWidth(kWidths[i]);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[i] = label;
        // Permanent widgets keep to the right end of the bar, in the order they are added.
        addPermanentWidget(label);
    }
    // The progress bar is a child of panel 1 and not in any layout, so it lies over the label, and
    // only placeProgress sets its geometry.
    m_progress = new QProgressBar(m_panels[1]);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(true);
    m_progress->hide();
    frame::setAccessibleTexts(m_progress, "Progress");
    // Placing the bar while it is still hidden gives it a sensible geometry, and retranslate gives
    // every panel its screen reader texts.
    placeProgress();
    retranslate();
}

void StudioStatusBar::retranslate()
{
    for (int i = 0; i < kPanels; ++i)
        describePanel(i);
}

void StudioStatusBar::describePanel(int panel)
{
    const QString purpose = frame::lang(kPurposeKeys[panel]);
    QLabel* label = m_panels[panel];
    // The name is the panel's text while it has one, and otherwise the short part of its purpose.
    label->setAccessibleName(label->text().isEmpty() ? frame::shortHint(purpose) : label->text());
    label->setAccessibleDescription(frame::longHint(purpose));
}

QString StudioStatusBar::panelText(int panel) const
{
    // An out-of-range panel gives an empty string here, 0 from panelWidth and an empty hint from
    // panelHint.
    return panel >= 0 && panel < kPanels ? m_panels[panel]->text() : QString();
}

int StudioStatusBar::panelWidth(int panel) const
{
    return panel >= 0 && panel < kPanels ? m_panels[panel]->width() : 0;
}

void StudioStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= kPanels)
        return;
    QLabel* label = m_panels[panel];
    label->setText(text);
    // The accessible name follows the text, so it is set again after each change.
    describePanel(panel);
    // The caret and read-only panels grow to the longest text a language gives them, and keep
    // that width, so that they neither clip nor jump while the caret moves.
    if (panel >= 2) {
        const QMargins m = label->contentsMargins();
        // For example, a text 60 pixels wide with margins 4 and 4 needs 74. Because setFixedWidth
        // also raises the minimum width, the panel only ever grows.
        const int needed = label->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 6;
        if (needed > label->minimumWidth())
            label->setFixedWidth(needed);
    }
}

void StudioStatusBar::setPanelHint(int panel, const QString& hint)
{
    if (panel >= 0 && panel < kPanels)
        m_panels[panel]->setToolTip(hint);
}

QString StudioStatusBar::panelHint(int panel) const
{
    return panel >= 0 && panel < kPanels ? m_panels[panel]->toolTip() : QString();
}

void StudioStatusBar::setPanelIcon(int index)
{
    m_icon = index;
    // statusIcon returns an empty icon for any index it does not draw, such as 0 or 4, so those
    // indices remove the icon just like -1 and leave m_icon at -1.
    const QIcon icon = index < 0 ? QIcon() : statusIcon(index);
    if (icon.isNull()) {
        m_icon = -1;
        m_iconLabel->hide();
        return;
    }
    m_iconLabel->setPixmap(icon.pixmap(16, 16));
    m_iconLabel->show();
}

void StudioStatusBar::showProgress(const QString& prefix, int percent)
{
    // QProgressBar replaces %p% with the percent, so a prefix of "Compiling script " shows
    // "Compiling script 42%".
    m_progress->setFormat(prefix + QLatin1String("%p%"));
    setProgress(percent);
    // The geometry is worked out again only when the bar goes from hidden to shown.
    if (!m_progress->isVisible()) {
        placeProgress();
        m_progress->show();
    }
}

void StudioStatusBar::setProgress(int percent)
{
    // Values are clamped to the 0 to 100 range set in the constructor.
    m_progress->setValue(std::clamp(percent, 0, 100));
}

void StudioStatusBar::hideProgress()
{
    m_progress->hide();
}

void StudioStatusBar::placeProgress()
{
    const QRect r = m_panels[1]->rect();
    // At (0, 1), and at least 10 x 10; a panel of 190 x 20 gives a bar of 185 x 18.
    m_progress->setGeometry(0, 1, std::max(10, r.width() - 5), std::max(10, r.height() - 2));
}

void StudioStatusBar::resizeEvent(QResizeEvent* event)
{
    // The base class sets the panel sizes first, and the bar is then placed over the new rectangle
    // of panel 1.
    QStatusBar::resizeEvent(event);
    placeProgress();
}

} // namespace shell
