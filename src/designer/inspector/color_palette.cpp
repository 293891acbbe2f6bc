// The forty-colour palette.
#include "designer/inspector/color_palette.h"

#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

namespace designer::inspector {

namespace {

// One palette entry: its colour as 0xRRGGBB, and the name used as tooltip and accessible name.
struct Swatch {
    unsigned rgb;
    const char* name;
};

// Forty entries, placed eight per row, so their order here is the row-by-row order of the five
// rows.
constexpr Swatch kSwatches[] = {
    {0x000000, "Black"},
    {0x993300, "Brown"},
    {0x333300, "Olive Green"},
    {0x003300, "Dark Green"},
    {0x003366, "Dark Teal"},
    {0x000080, "Dark Blue"},
    {0x333399, "Indigo"},
    {0x333333, "Gray-80%"},
    {0x800000, "Dark Red"},
    {0xFF6600, "Orange"},
    {0x808000, "Dark Yellow"},
    {0x008000, "Green"},
    {0x008080, "Teal"},
    {0x0000FF, "Blue"},
    {0x666699, "Blue-Gray"},
    {0x808080, "Gray-50%"},
    {0xFF0000, "Red"},
    {0xFF9900, "Light Orange"},
    {0x99CC00, "Lime"},
    {0x339966, "Sea Green"},
    {0x33CCCC, "Aqua"},
    {0x3366FF, "Light Blue"},
    {0x800080, "Violet"},
    {0x999999, "Gray-40%"},
    {0xFF00FF, "Pink"},
    {0xFFCC00, "Gold"},
    {0xFFFF00, "Yellow"},
    {0x00FF00, "Bright Green"},
    {0x00FFFF, "Turquoise"},
    {0x00CCFF, "Sky Blue"},
    {0x993366, "Plum"},
    {0xC0C0C0, "Gray-25%"},
    {0xFF99CC, "Rose"},
    {0xFFCC99, "Tan"},
    {0xFFFF99, "Light Yellow"},
    {0xCCFFCC, "Light Green"},
    {0xCCFFFF, "Light Turquoise"},
    {0x99CCFF, "Pale Blue"},
    {0xCC99FF, "Lavender"},
    {0xFFFFFF, "White"},
};

// Draws a 16x16 icon holding a gray-outlined square of the colour; with `framed`, a 2-pixel black
// frame around it marks the current colour.
QIcon swatchIcon(const QColor& color, bool framed)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (framed) {
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(1, 1, 14, 14);
    }
    p.setPen(Qt::gray);
    p.setBrush(color);
    p.drawRect(3, 3, 9, 9);
    return QIcon(pm);
}

} // namespace

std::int64_t ColorPalette::storedColor(const QColor& c)
{
    // Packs red into the low byte, green into the next and blue into the third, so orange 0xFF6600
    // (r 0xFF, g 0x66, b 0x00) is stored as 0x0066FF; setColor unpacks it the same way.
    return static_cast<std::int64_t>(c.red()) | (static_cast<std::int64_t>(c.green()) << 8) |
           (static_cast<std::int64_t>(c.blue()) << 16);
}

ColorPalette::ColorPalette(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPalette");
    setAccessibleName("Colors");
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(4, 2, 4, 2);
    int i = 0;
    for (const Swatch& s : kSwatches) {
        auto* b = new QToolButton(this);
        const QColor color = QColor::fromRgb(s.rgb);
        b->setIcon(swatchIcon(color, false));
        b->setAutoRaise(true);
        b->setToolTip(s.name);
        b->setAccessibleName(s.name);
        // Each button carries its stored value, so the click handler and setColor read the colour
        // from the button, not from the table.
        b->setProperty("lmbColor", QVariant::fromValue<qint64>(storedColor(color)));
        connect(b, &QToolButton::clicked, this, [this, b] {
            const std::int64_t c = b->property("lmbColor").value<qint64>();
            // The swatch is framed before colorPicked is emitted, so a receiver that reads color()
            // already sees the new value.
            setColor(c);
            emit colorPicked(c);
        });
        // Entry i goes to row i / 8, column i % 8: the tenth entry (i = 9) sits at row 1, column
        // 1.
        grid->addWidget(b, i / 8, i % 8);
        m_swatches.push_back(b);
        ++i;
    }
}

void ColorPalette::setColor(std::int64_t color)
{
    // The initial -1 matches no swatch, and a value not on the palette is kept but frames nothing.
    m_color = color;
    for (QToolButton* b : m_swatches) {
        const std::int64_t c = b->property("lmbColor").value<qint64>();
        const QColor rgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                         static_cast<int>((c >> 16) & 0xFF));
        // Every swatch's icon is redrawn, which unframes the previous colour and frames the match,
        // if there is one.
        b->setIcon(swatchIcon(rgb, c == color));
        b->setChecked(c == color);
    }
}

} // namespace designer::inspector
