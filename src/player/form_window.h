// The window of the running form: a top-level window around the form's views, with the form's caption,
// size, position, border and window state from the model (and following it), and the class library's
// closing rules: OnCloseQuery may refuse, OnClose may say caNone; closing a form shown modally ends
// its ShowModal with the modal result (mrCancel when none was set).
#pragma once

#include "vcl/component.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace player {

class Runtime;

class FormWindow : public QWidget, private vcl::ComponentObserver {
    Q_OBJECT
public:
    FormWindow(vcl::Component& form, Runtime& rt);
    ~FormWindow() override;

    vcl::Component& form() const { return m_form; }
    // The views of the form, shown as the window's client area (owned by the window).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Shows the form (OnShow, then the window) and waits until it closes; the modal result.
    int showModal();
    void showForm();
    void hideForm();
    // Closes as the user's close button does: false when a handler refused.
    bool requestClose();
    bool isModal() const { return m_loop != nullptr; }

    int modalResult() const { return m_modalResult; }
    // A result other than mrNone closes a form shown modally.
    void setModalResult(int result);

    // The run ends: every wait ends without asking the handlers.
    void endRun();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void propertyChanged(vcl::Component& component, std::string_view path) override;
    void applyModel(bool geometry);
    void placeOnScreen();
    void finishModal();
    void setVisibleInModel(bool visible);

    vcl::Component& m_form;
    Runtime& m_rt;
    QPointer<QWidget> m_content;
    QEventLoop* m_loop = nullptr;
    int m_modalResult = 0;
    bool m_closing = false;
    bool m_ended = false;
    bool m_placed = false;
    int m_syncing = 0; // >0 while the window writes its own state into the model
};

} // namespace player
