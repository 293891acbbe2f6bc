// The form being designed: a top-level window with the form's caption and client size that shows the
// form through the design-mode views (inert controls, hidden controls and non-visual tiles shown),
// with the designer's surface over them. It cannot be closed by the user (the designed form stays
// for the life of the project); New and Open replace it.
//
// It never takes the keyboard focus on its own: showing it (after a save, at start, after a run)
// leaves the focus where it was. It becomes the active window only when the user clicks it or asks
// for it (View > Edited Form).
#pragma once

#include "components/form_view.h"
#include "designer/design_form_model.h"
#include "frame/prompter.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace designer {

class DesignSurface;
class FormDesigner;

class DesignFormWindow : public QWidget {
    Q_OBJECT
public:
    DesignFormWindow(std::unique_ptr<DesignFormModel> model, frame::Prompter& prompter, QWidget* owner);
    ~DesignFormWindow() override;

    const DesignFormModel& model() const { return *m_model; }
    DesignFormModel& model() { return *m_model; }
    // Replaces the form (an undo that rebuilds it, a form file loaded): new views, same window.
    void setModel(std::unique_ptr<DesignFormModel> model);
    // Shows the model's caption, size and place again after a change (the views follow the model on
    // their own).
    void refresh();
    // The views of the form, and the designer's surface over them.
    components::FormView* formView() const { return m_view; }
    DesignSurface* surface() const { return m_surface; }
    // Set by FormDesigner::attach and detach.
    void setDesigner(FormDesigner* designer);
    FormDesigner* designer() const;
    // Shows the window and gives it the keyboard (the user asked for the form).
    void activateForEditing();
    // Lets the studio close the window at the end.
    void allowClose() { m_closeAllowed = true; }

    // The user asked for the window (a click on it): the activation that follows is wanted.
    void allowActivation() { m_activationWanted = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Observer;
    void buildView();

    std::unique_ptr<DesignFormModel> m_model;
    frame::Prompter& m_prompter;
    QPointer<components::FormView> m_view;
    DesignSurface* m_surface = nullptr;
    std::unique_ptr<Observer> m_observer;
    bool m_closeAllowed = false;
    // A window manager (or platform) that activates every window it shows would take the keyboard
    // from where the user types; such an activation is handed back to the window that had it.
    QElapsedTimer m_shownAt;
    QPointer<QWidget> m_activeBeforeShow;
    bool m_activationWanted = false;
};

} // namespace designer
