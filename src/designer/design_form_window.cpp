// The design form window: the form's design-mode views, the window sized to the form's client area.
#include "designer/design_form_window.h"

#include "frame/hints.h"

#include <QCloseEvent>

namespace designer {

DesignFormWindow::DesignFormWindow(std::unique_ptr<DesignFormModel> model, frame::Prompter& prompter,
                                   QWidget* owner)
    : QWidget(owner, Qt::Window), m_model(std::move(model)), m_prompter(prompter)
{
    // The object name is the form's own; the studio's language file must not translate it.
    frame::setNotTranslated(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    refresh();
}

DesignFormWindow::~DesignFormWindow()
{
    // The views observe the model, which goes with this window: they go first.
    delete m_view.data();
}

void DesignFormWindow::refresh()
{
    setObjectName(m_model->name());
    setWindowTitle(m_model->caption());
    if (!m_view) {
        m_view = new components::FormView(m_model->root(), components::ViewMode::Design, this);
        m_view->setObjectName("designSurface");
        m_view->installEventFilter(this);
    } else {
        m_view->relayout();
    }
    m_view->move(0, 0);
    m_view->show();
    setFixedSize(m_view->size());
    // Where the form was designed to appear.
    move(componentInteger(m_model->root(), "Left", 200), componentInteger(m_model->root(), "Top", 120));
}

bool DesignFormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The views take the form's new client size from the model; the window follows them.
    if (watched == m_view && event->type() == QEvent::Resize)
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
