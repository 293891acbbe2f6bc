// The design form window: the form's design-mode views and the surface, the window sized to the
// form's client area.
#include "designer/design_form_window.h"

#include "designer/design_surface.h"
#include "frame/hints.h"

#include <QApplication>
#include <QCloseEvent>

namespace designer {

// The window's caption and object name follow the form's.
class DesignFormWindow::Observer : public vcl::ComponentObserver {
public:
    explicit Observer(DesignFormWindow& w) : m_w(w) {}
    void propertyChanged(vcl::Component& c, std::string_view path) override
    {
        if (!c.owner() && path == "Caption")
            m_w.setWindowTitle(m_w.m_model->caption());
    }
    void componentRenamed(vcl::Component& c, const std::string&) override
    {
        if (!c.owner())
            m_w.setObjectName(m_w.m_model->name());
    }

private:
    DesignFormWindow& m_w;
};

DesignFormWindow::DesignFormWindow(std::unique_ptr<DesignFormModel> model, frame::Prompter& prompter,
                                   QWidget* owner)
    : QWidget(owner, Qt::Window), m_model(std::move(model)), m_prompter(prompter),
      m_observer(std::make_unique<Observer>(*this))
{
    // The object name is the form's own; the studio's language file must not translate it.
    frame::setNotTranslated(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Shown after a save, a load or a run, it leaves the keyboard where the user was typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_surface = new DesignSurface(this);
    refresh();
}

DesignFormWindow::~DesignFormWindow()
{
    m_model->root().removeObserver(m_observer.get());
    // The views observe the model, which goes with this window: they go first.
    delete m_surface;
    m_surface = nullptr;
    delete m_view.data();
}

void DesignFormWindow::buildView()
{
    m_view = new components::FormView(m_model->root(), components::ViewMode::Design, this);
    m_view->setObjectName("designSurface");
    m_view->installEventFilter(this);
    m_view->move(0, 0);
    m_view->show();
    m_model->root().addObserver(m_observer.get());
    m_surface->bindView(m_view);
}

void DesignFormWindow::setModel(std::unique_ptr<DesignFormModel> model)
{
    m_surface->bindView(nullptr);
    m_model->root().removeObserver(m_observer.get());
    delete m_view.data();
    m_model = std::move(model);
    refresh();
}

void DesignFormWindow::refresh()
{
    setObjectName(m_model->name());
    setWindowTitle(m_model->caption());
    if (!m_view)
        buildView();
    else
        m_view->relayout();
    setFixedSize(m_view->size());
    // Where the form was designed to appear.
    move(componentInteger(m_model->root(), "Left", 200), componentInteger(m_model->root(), "Top", 120));
}

void DesignFormWindow::setDesigner(FormDesigner* designer)
{
    m_surface->setDesigner(designer);
}

FormDesigner* DesignFormWindow::designer() const
{
    return m_surface->designer();
}

void DesignFormWindow::activateForEditing()
{
    m_activationWanted = true;
    show();
    raise();
    activateWindow();
    m_surface->setFocus(Qt::OtherFocusReason);
}

void DesignFormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* active = QApplication::activeWindow();
    m_activeBeforeShow = active != this ? active : nullptr;
    m_shownAt.start();
}

void DesignFormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    const bool unasked = !m_activationWanted && m_shownAt.isValid() && m_shownAt.elapsed() < 1000;
    m_activationWanted = false;
    m_shownAt.invalidate();
    if (!unasked)
        return;
    // Back to the window the user was in, else to the studio's main window.
    QWidget* back = m_activeBeforeShow && m_activeBeforeShow->isVisible() ? m_activeBeforeShow.data()
                    : parentWidget()                                      ? parentWidget()->window()
                                                                          : nullptr;
    if (back && back != this)
        back->activateWindow();
}

bool DesignFormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The views take the form's new client size from the model; the window follows them. The type
    // is asked first: while a view is being destroyed, the pointer may not be taken as a form view.
    if (event->type() == QEvent::Resize && watched == m_view)
        setFixedSize(m_view->size());
    return QWidget::eventFilter(watched, event);
}

void DesignFormWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    event->ignore();
    m_prompter.message(frame::lang("SCLOSEATRUNTIME"), frame::lang("SNOTALLOWED"),
                       frame::MessageIcon::Warning);
}

} // namespace designer
