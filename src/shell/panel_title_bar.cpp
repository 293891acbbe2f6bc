// The panels' title bar. Mouse presses it does not use pass on to the panel, which drags it, and
// floats or docks it on a double click, as with the style's bar.
#include "shell/panel_title_bar.h"

#include "frame/hints.h"
#include "frame/theme.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace shell {
namespace {

// Both the glyph pixmaps and the buttons' icon size use this value, so the drawn glyph is never
// scaled.
constexpr int kGlyph = 10; // the glyph's square, in device-independent pixels

// Two overlapping windows: the panel leaves its place, or goes back to it.
QPixmap floatGlyph(const QColor& ink, qreal dpr)
{
    // The pixmap has dpr times as many device pixels, while setDevicePixelRatio keeps its logical
    // size at kGlyph, so the drawing coordinates stay on the 10-unit grid; at dpr 2 it is 20 x 20
    // pixels.
    QPixmap pm(QSize(kGlyph, kGlyph) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(ink, 1.5));
    // The outlined square sits up and to the right, and the filled one overlaps it 3 units down
    // and to the left.
    p.drawRect(QRectF(3.75, 0.75, 5.5, 5.5));
    p.fillRect(QRectF(0.75, 3.75, 5.5, 5.5), ink);
    return pm;
}

QPixmap closeGlyph(const QColor& ink, qreal dpr)
{
    QPixmap pm(QSize(kGlyph, kGlyph) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(1.5, 1.5), QPointF(8.5, 8.5));
    p.drawLine(QPointF(8.5, 1.5), QPointF(1.5, 8.5));
    return pm;
}

// Pixmaps at ratios 1 and 2 go into one icon, and QIcon picks the one that fits the screen.
QIcon glyphIcon(QPixmap (*draw)(const QColor&, qreal), const QColor& ink)
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0})
        icon.addPixmap(draw(ink, dpr));
    return icon;
}

QToolButton* titleButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    frame::setHint(b, hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(kGlyph, kGlyph));
    b->setFocusPolicy(Qt::NoFocus); // the panel's commands are in the View menu for the keyboard
    // The size hints below count each button as 18 pixels.
    b->setFixedSize(18, 18);
    return b;
}

} // namespace

PanelTitleBar::PanelTitleBar(QDockWidget* dock)
    : QWidget(dock), m_dock(dock), m_back(palette().color(QPalette::Window)),
      m_ink(palette().color(QPalette::WindowText))
{
    setObjectName("PanelTitleBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 2, 1);
    row->setSpacing(1);
    row->addStretch(1);
    m_float = titleButton(this, "FloatButton", "Float",
                          "Float|Detaches the panel from the main window, or docks it again");
    m_close = titleButton(this, "CloseButton", "Close", "Close|Hides the panel (View menu shows it again)");
    row->addWidget(m_float);
    row->addWidget(m_close);
    connect(m_float, &QToolButton::clicked, dock, [dock] { dock->setFloating(!dock->isFloating()); });
    connect(m_close, &QToolButton::clicked, dock, &QDockWidget::close);
    // When the dock's features change, the matching buttons hide or show again.
    connect(dock, &QDockWidget::featuresChanged, this, &PanelTitleBar::updateButtons);
    // The bar watches the dock's own events so it can follow title changes.
    dock->installEventFilter(this);
    updateButtons();
    setColors(m_back, m_ink);
}

void PanelTitleBar::setColors(const QColor& back, const QColor& ink)
{
    m_back = back;
    m_ink = ink;
    m_float->setIcon(glyphIcon(floatGlyph, ink));
    m_close->setIcon(glyphIcon(closeGlyph, ink));
    update();
}

void PanelTitleBar::updateButtons()
{
    m_float->setVisible(m_dock->features().testFlag(QDockWidget::DockWidgetFloatable));
    m_close->setVisible(m_dock->features().testFlag(QDockWidget::DockWidgetClosable));
}

QSize PanelTitleBar::sizeHint() const
{
    // The height is the font height plus 6, and at least 20.
    const int text = fontMetrics().height() + 6;
    // The width is the title plus two 18-pixel buttons plus 16; for a title 100 pixels wide that
    // gives 152.
    return {fontMetrics().horizontalAdvance(m_dock->windowTitle()) + 2 * 18 + 16, std::max(text, 20)};
}

QSize PanelTitleBar::minimumSizeHint() const
{
    // No room is kept for the title here; paintEvent elides it when the bar is narrower.
    return {2 * 18 + 24, sizeHint().height()};
}

void PanelTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    // The caption ends 4 pixels before the leftmost visible button, or 4 pixels before the right
    // edge when both buttons are hidden.
    const int right = (m_float->isVisible()   ? m_float->x()
                       : m_close->isVisible() ? m_close->x()
                                              : width()) -
                      4;
    // The max keeps the width from going negative on a very narrow bar.
    const QRect textRect(4, 0, std::max(0, right - 4), height());
    p.setPen(m_ink);
    const QString caption = fontMetrics().elidedText(m_dock->windowTitle(), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
}

bool PanelTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    // A new title changes the sizeHint width, so the layout is asked again, and the caption is
    // repainted.
    if (watched == m_dock && event->type() == QEvent::WindowTitleChange) {
        updateGeometry();
        update();
    }
    // The event is not consumed, so the dock still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
