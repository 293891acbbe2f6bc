// The form being designed, as the studio shows it until the form designer takes over: a top-level
// window with the form's caption and client size that shows the form through the design-mode views
// (inert controls, hidden controls and non-visual tiles shown). It cannot be closed by the user (the
// designed form stays for the life of the project); New and Open replace it.
#pragma once

#include "components/form_view.h"
#include "designer/design_form_model.h"
#include "frame/prompter.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace designer {

class DesignFormWindow : public QWidget {
    Q_OBJECT
public:
    DesignFormWindow(std::unique_ptr<DesignFormModel> model, frame::Prompter& prompter, QWidget* owner);
    ~DesignFormWindow() override;

    const DesignFormModel& model() const { return *m_model; }
    DesignFormModel& model() { return *m_model; }
    // Shows the model's caption, size and place again after a change (the views follow the model on
    // their own).
    void refresh();
    // The views of the form.
    components::FormView* formView() const { return m_view; }
    // Lets the studio close the window at the end.
    void allowClose() { m_closeAllowed = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<DesignFormModel> m_model;
    frame::Prompter& m_prompter;
    QPointer<components::FormView> m_view;
    bool m_closeAllowed = false;
};

} // namespace designer
