// The running form's window; see form_window.h.
#include "player/form_window.h"

#include "player/bindings/runtime.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace player {
namespace {

// This is the modal result given when a form closes without one of its own.
constexpr int kMrCancel = 2;
// TCloseAction: caNone, caHide, caFree, caMinimize.
constexpr int kCaNone = 0, kCaHide = 1, kCaMinimize = 3;

} // namespace

FormWindow::FormWindow(vcl::Component& form, Runtime& rt) : m_form(form), m_rt(rt)
{
    // Closing must not destroy the window: it is hidden and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing let the content fill the client area exactly.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    form.addObserver(this);
    // This sets the title, the window flags and the size from the model before the first show.
    applyModel(true);
}

FormWindow::~FormWindow()
{
    m_form.removeObserver(this);
}

void FormWindow::setContent(QWidget* content)
{
    if (m_content)
        delete m_content;
    m_content = content;
    // The new content fills the layout and takes the window's focus.
    if (content) {
        layout()->addWidget(content);
        setFocusProxy(content);
    }
    applyModel(true);
}

void FormWindow::applyModel(bool geometry)
{
    setWindowTitle(QString::fromStdString(m_form.text("Caption")));
    // A Caption change needs nothing beyond the title.
    if (!geometry)
        return;
    const QSize client(static_cast<int>(m_form.integer("ClientWidth")),
                       static_cast<int>(m_form.integer("ClientHeight")));
    const std::string border = m_form.text("BorderStyle");
    Qt::WindowFlags flags = Qt::Window;
    if (border == "bsNone") {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        const vcl::Value icons = m_form.value("BorderIcons");
        auto has = [&](const char* e) {
            return std::find(icons.elements.begin(), icons.elements.end(), e) != icons.elements.end();
        };
        // Dialog and tool-window styles get no minimize button, and only sizeable styles can get a
        // maximize button, in each case only if the button is in BorderIcons.
        if (border != "bsDialog" && border != "bsToolWindow" && has("biMinimize"))
            flags |= Qt::WindowMinimizeButtonHint;
        if ((border == "bsSizeable" || border == "bsSizeToolWin") && has("biMaximize"))
            flags |= Qt::WindowMaximizeButtonHint;
        if (border == "bsToolWindow" || border == "bsSizeToolWin")
            flags |= Qt::Tool;
    }
    if (m_form.text("FormStyle") == "fsStayOnTop")
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a visible window, so it is shown again. Leaving equal flags untouched
    // avoids that hide.
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
    if (client.width() > 0 && client.height() > 0) {
        // m_syncing keeps resizeEvent from writing this size back to the model and firing
        // OnResize.
        ++m_syncing;
        if (border == "bsSizeable" || border == "bsSizeToolWin") {
            // Fixed limits from an earlier non-sizeable style are cleared so the user can resize
            // again.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(client);
        } else {
            setFixedSize(client);
        }
        --m_syncing;
    }
}

void FormWindow::placeOnScreen()
{
    const std::string position = m_form.text("Position");
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The owner- and main-form styles are centred on the screen as well. poDesktopCenter uses the
    // virtual desktop, and the others use the primary screen's available area. rect() gives the
    // size applied by applyModel.
    if (position == "poScreenCenter" || position == "poDesktopCenter" || position == "poMainFormCenter" ||
        position == "poOwnerFormCenter") {
        if (screen) {
            const QRect area =
                position == "poDesktopCenter" ? screen->virtualGeometry() : screen->availableGeometry();
            move(area.center() - rect().center());
        }
    } else if (position == "poDesigned" || position == "poDefaultSizeOnly") {
        // Other Position values leave the placement to the window system.
        move(static_cast<int>(m_form.integer("Left")), static_cast<int>(m_form.integer("Top")));
    }
}

void FormWindow::showForm()
{
    m_rt.fire(m_form, "OnShow");
    // If the script ends inside OnShow, the window is not shown.
    if (m_rt.ended())
        return;
    // Placement happens only on the first show, so a hidden and re-shown form stays where it was.
    if (!m_placed) {
        placeOnScreen();
        m_placed = true;
    }
    const std::string state = m_form.text("WindowState");
    if (state == "wsMaximized")
        showMaximized();
    else if (state == "wsMinimized")
        showMinimized();
    else
        show();
    // Raising and activating are skipped on the offscreen platform.
    if (QGuiApplication::platformName() != "offscreen") {
        raise();
        activateWindow();
    }
    setVisibleInModel(true);
    m_rt.fire(m_form, "OnActivate");
}

void FormWindow::hideForm()
{
    // A form that is already hidden fires no second OnHide.
    if (!isVisible())
        return;
    m_rt.fire(m_form, "OnHide");
    hide();
    setVisibleInModel(false);
}

int FormWindow::showModal()
{
    // A form that is already modal cannot be made modal again.
    if (m_loop)
        throw std::runtime_error("Cannot make a visible window modal");
    m_modalResult = 0;
    QEventLoop loop;
    m_loop = &loop;
    setWindowModality(Qt::ApplicationModal);
    showForm();
    // The local loop runs until finishModal quits it. It is skipped if the run ended while the
    // form was being shown.
    if (!m_ended && !m_rt.ended())
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    setWindowModality(Qt::NonModal);
    // After endRun, the window is left as it is.
    if (!m_ended)
        hide();
    return m_modalResult;
}

void FormWindow::finishModal()
{
    if (m_loop)
        m_loop->quit();
}

bool FormWindow::requestClose()
{
    // m_closing blocks a close requested again from inside the handlers.
    if (m_closing || m_ended)
        return false;
    m_closing = true;
    std::vector<pascal::Value> canClose{pascal::Value::boolean(true)};
    m_rt.fire(m_form, "OnCloseQuery", canClose);
    // A refusal in OnCloseQuery resets ModalResult to 0, so a modal loop keeps running. The return
    // value is true only when the run has ended.
    if (m_rt.ended() || !canClose[0].asBool()) {
        m_closing = false;
        if (!m_rt.ended())
            m_modalResult = 0;
        return m_rt.ended();
    }
    std::vector<pascal::Value> action{pascal::Value::integer(kCaHide)};
    m_rt.fire(m_form, "OnClose", action);
    m_closing = false;
    const std::int64_t a = action[0].asInt();
    if (m_rt.ended())
        return true;
    // caNone cancels the close.
    if (a == kCaNone) {
        m_modalResult = 0;
        return false;
    }
    // A close with no result set by the script returns mrCancel.
    if (m_modalResult == 0)
        m_modalResult = kMrCancel;
    // caMinimize only minimizes a non-modal form. A modal one closes like caHide, and so does
    // every other action.
    if (a == kCaMinimize && !m_loop) {
        showMinimized();
        return true;
    }
    m_rt.fire(m_form, "OnHide");
    hide();
    setVisibleInModel(false);
    finishModal();
    return true;
}

void FormWindow::setModalResult(int result)
{
    m_modalResult = result;
    // A nonzero result during a modal loop tries to close the form. If the handlers refuse, the
    // result goes back to 0. Outside a loop, the result is only stored.
    if (result != 0 && m_loop && !requestClose())
        m_modalResult = 0;
}

void FormWindow::endRun()
{
    // After this, close requests are ignored and showModal leaves the window alone.
    m_ended = true;
    finishModal();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The window system's close (the title bar's button, Alt+F4) asks the handlers; the window hides
    // itself when they agree.
    event->ignore();
    // Once the run has ended, the close is dropped without asking the handlers, so the window
    // stays.
    if (!m_ended)
        requestClose();
}

void FormWindow::setVisibleInModel(bool visible)
{
    if (m_form.boolean("Visible") == visible)
        return;
    // m_syncing keeps propertyChanged from answering this write by showing or hiding the window
    // again.
    ++m_syncing;
    m_form.setBoolean("Visible", visible);
    --m_syncing;
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // This handles only resizes the user makes on a visible window. applyModel's own resizes are
    // skipped.
    if (m_syncing || !isVisible())
        return;
    const QSize now = size();
    if (now.width() == m_form.integer("ClientWidth") && now.height() == m_form.integer("ClientHeight"))
        return;
    ++m_syncing;
    m_form.setInteger("ClientWidth", now.width());
    m_form.setInteger("ClientHeight", now.height());
    --m_syncing;
    m_rt.fire(m_form, "OnResize");
}

void FormWindow::propertyChanged(vcl::Component& component, std::string_view path)
{
    // Changes to other components, and the window's own writes, are ignored.
    if (&component != &m_form || m_syncing)
        return;
    if (path == "Caption") {
        applyModel(false);
    } else if (path == "Width" || path == "Height" || path == "ClientWidth" || path == "ClientHeight" ||
               path == "BorderStyle" || path == "BorderIcons" || path == "FormStyle") {
        applyModel(true);
    } else if (path == "Left" || path == "Top") {
        // A hidden form gets its WindowState when showForm runs.
        move(static_cast<int>(m_form.integer("Left")), static_cast<int>(m_form.integer("Top")));
    } else if (path == "WindowState" && isVisible()) {
        const std::string state = m_form.text("WindowState");
        if (state == "wsMaximized")
            showMaximized();
        else if (state == "wsMinimized")
            showMinimized();
        else
            showNormal();
    } else if (path == "Visible") {
        // Visibility goes through showForm and hideForm, so OnShow, OnHide and OnActivate fire as
        // they would for Show and Hide.
        if (m_form.boolean("Visible") && !isVisible())
            showForm();
        else if (!m_form.boolean("Visible") && isVisible())
            hideForm();
    }
}

} // namespace player
