// Finding a component's run-mode view; see live_views.h.
#include "player/bindings/live_views.h"

#include "components/form_view.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace player {

QWidget* liveViewOf(const vcl::Component& component)
{
    // All widgets are scanned on every call. Forms not in run mode are skipped, and the first
    // run-mode form that has a view of the component wins.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* form = dynamic_cast<components::FormView*>(w);
        if (!form || form->viewMode() != components::ViewMode::Run)
            continue;
        if (components::ComponentView* v = form->viewOf(component))
            return v;
    }
    return nullptr;
}

namespace {

class FillFilter : public QObject {
public:
    // The filter is parented to the child, so it is deleted with it. The geometry is set here
    // because resize events only arrive later.
    FillFilter(QWidget* view, QWidget* child) : QObject(child), m_child(child)
    {
        view->installEventFilter(this);
        child->setGeometry(view->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_child)
            m_child->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the view still handle its own resize.
        return false;
    }

private:
    QPointer<QWidget> m_child;
};

} // namespace

void fillView(QWidget* view, QWidget* child)
{
    if (!view || !child)
        return;
    child->setParent(view);
    new FillFilter(view, child);
    // raise() puts the child above the view's other children.
    child->raise();
    child->show();
}

} // namespace player
