// A palette of forty colours in five rows, as the quick edit menu's colour submenus and the rich text
// editor offer them: each swatch a button with the colour's name, the current colour framed.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QToolButton;

namespace designer::inspector {

class ColorPalette : public QWidget {
    Q_OBJECT
public:
    explicit ColorPalette(QWidget* parent = nullptr);

    // The current colour (a stored colour value, BGR); framed when it is on the palette.
    void setColor(std::int64_t color);
    std::int64_t color() const { return m_color; }
    const std::vector<QToolButton*>& swatches() const { return m_swatches; }

    // The stored value of an RGB colour.
    static std::int64_t storedColor(const QColor& color);

signals:
    void colorPicked(std::int64_t color);

private:
    std::vector<QToolButton*> m_swatches;
    std::int64_t m_color = -1;
};

} // namespace designer::inspector
