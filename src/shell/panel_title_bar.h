// The title bar of the main window's dockable panels: the caption, and the Float and Close buttons
// drawn in the skin's colours, so they read on every skin (the style's own buttons are dark grey on
// any background). It stands in for the style's bar docked and floating alike, so a floated panel
// carries no window frame of the desktop either: it is as large as it looks, which lets
// FloatingPanels keep the whole of it, buttons included, inside the screen.
//
// The buttons carry the component names FloatButton and CloseButton: their texts (the accessible
// names) and hints come from the MainForm section of the language file like every other caption.
#pragma once

#include <QColor>
#include <QWidget>

class QDockWidget;
class QToolButton;

namespace shell {

class PanelTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit PanelTitleBar(QDockWidget* dock);

    // The bar's background and the colour of its caption and button glyphs.
    void setColors(const QColor& back, const QColor& ink);
    QColor background() const { return m_back; }
    QToolButton* floatButton() const { return m_float; }
    QToolButton* closeButton() const { return m_close; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();

    QDockWidget* m_dock;
    QToolButton* m_float;
    QToolButton* m_close;
    QColor m_back;
    QColor m_ink;
};

} // namespace shell
