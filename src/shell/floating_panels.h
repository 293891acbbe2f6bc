// Keeps the main window's floated panels usable: a panel that leaves its dock takes a size of its
// own instead of the width it had docked (a bottom panel spans the whole window), and a floated
// panel stays inside the work area of its screen, so its title bar and buttons can always be
// reached, after a drag, a restore from the settings or a change of screens.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QDockWidget;
class QScreen;

namespace shell {

class FloatingPanels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches a panel from now on.
    void watch(QDockWidget* dock);
    // Floats a panel at a stored place and size, kept inside the work area but not resized to the
    // size of a newly floated panel.
    void restoreFloating(QDockWidget* dock, const QRect& wanted);

    // The size a panel takes when it is floated: its docked size within a share of the work area,
    // never below what its content needs.
    static QSize floatingSize(const QSize& docked, const QSize& minimum, const QRect& workArea);
    // `frame` moved (and, if it must, shrunk) into `workArea`.
    static QRect keptInside(const QRect& frame, const QRect& workArea);

    // Fits a floated panel now: resized when `resize`, and moved inside its screen's work area.
    void fit(QDockWidget* dock, bool resize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule(QDockWidget* dock, bool resize);
    static QRect workAreaOf(const QDockWidget* dock);

    bool m_restoring = false;
};

} // namespace shell
