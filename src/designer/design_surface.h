// The designer's surface: a transparent widget over the design form's views that takes the mouse and
// the keyboard and turns them into FormDesigner commands, and draws what the designer shows on top
// of the form: grab handles of a single selection, marked corners of a multiple one, the rubber band
// and the rectangle of a control being drawn. The grid dots are drawn on the form's background,
// under the controls.
//
// Mouse: click selects, Shift+click adds or removes, a drag on the form's empty area (or with Ctrl
// inside a container) draws a rubber band, a drag on a selected control moves the selection, a drag
// on a handle resizes; with a palette class chosen, a click or a dragged rectangle inserts one.
// Keys: arrows move by a pixel, Shift+arrows resize, Ctrl+arrows move by a grid step, Del deletes,
// Esc selects the parent, Tab and Shift+Tab walk through the components, Ctrl+C/X/V the clipboard
// (exactly Ctrl), Ctrl+Z and Ctrl+Shift+Z undo and redo, Ctrl+A selects all, Enter inserts the
// palette's class into the selection, the context-menu key or Shift+F10 opens the context menu,
// F12 goes to the code editor.
//
// A screen reader finds the form's components as children of the surface, by role and name
// ("Button1: TButton"), with the selected ones marked selected and index 0 focused.
#pragma once

#include "designer/design_geometry.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace components {
class FormView;
}
namespace vcl {
class Component;
}

namespace designer {

class FormDesigner;

class DesignSurface : public QWidget {
    Q_OBJECT
public:
    explicit DesignSurface(QWidget* window);
    ~DesignSurface() override;

    void bindView(components::FormView* view);
    components::FormView* view() const { return m_view; }
    void setDesigner(FormDesigner* designer);
    FormDesigner* designer() const;

    // The components a screen reader lists, in the order it lists them (the form's, creation order).
    std::vector<vcl::Component*> accessibleComponents() const;

signals:
    // The context menu is wanted at this global position.
    void contextMenuRequested(const QPoint& globalPos);
    // F12 on the form: back to the code editor.
    void showEditorRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Gesture { None, Pending, Move, Resize, RubberBand, Insert };
    bool active() const;
    void startMove();
    void dragTo(const QPoint& pos);
    void finishRubberBand(const QPoint& pos);
    void paintGrid(QPainter& p, const QRect& area);
    void updateCursor(const QPoint& pos);
    void designerChanged();
    void announceSelection();

    QPointer<components::FormView> m_view;
    QPointer<FormDesigner> m_designer;
    Gesture m_gesture = Gesture::None;
    QPoint m_press;
    QPoint m_current;
    bool m_additive = false;
    vcl::Component* m_container = nullptr; // rubber band: where it selects
    vcl::Component* m_primary = nullptr;   // move: the control under the mouse
    Handle m_handle = Handle::None;
    std::vector<std::pair<vcl::Component*, QRect>> m_start; // bounds when the drag began
};

} // namespace designer
