// One run of a project; see player_session.h.
#include "player/player_session.h"

#include "components/form_view.h"
#include "pascal/runtime_error.h"
#include "platform/path_macros.h"
#include "platform/system_folders.h"
#include "platform/temp_files.h"
#include "player/exit_codes.h"
#include "vcl/form_stream.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace player {

namespace {

// How long the link's thread waits after a stop request before ending the process itself.
constexpr auto kStopGrace = std::chrono::milliseconds(1500);

std::string errorText(const std::exception& e)
{
    return e.what();
}

} // namespace

// The handler is called on the link's thread, so onLinkPacket must not touch the widgets directly.
PlayerSession::PlayerSession(bool headless) : m_dialogs(headless)
{
    m_link.setHandler([this](const platform::DebugPacket& p) { onLinkPacket(p); });
}

PlayerSession::~PlayerSession()
{
    // Set first so that a pending stop thread no longer ends the process once tearing down has
    // begun.
    m_exiting = true;
    m_link.disconnect();
    // The view is detached from the sink before the window deletes it with its content. The window
    // then goes before the sink, timers, interpreter and runtime it refers to.
    if (m_view)
        m_view->setEventSink(nullptr);
    m_window.reset();
    // The view was owned by the window and is gone with it.
    m_view = nullptr;
    m_sink.reset();
    m_timers.reset();
    m_vm.reset();
    m_rt.reset();
}

// ---- the debugger link -----------------------------------------------------------------------------

bool PlayerSession::connectDebugger(std::uint64_t number)
{
    // On a failed connection nothing is sent. On success the studio is told this process's id.
    if (!m_link.connect(number))
        return false;
    m_link.send({platform::kDebugAnnounce, static_cast<std::int64_t>(::getpid()), {}});
    return true;
}

bool PlayerSession::debuggerAttached() const
{
    return m_link.connected();
}

void PlayerSession::sendToDebugger(int command, const std::string& text)
{
    // Commands are offsets from kDebugHint; compile errors use 1.
    m_link.send({static_cast<std::uint32_t>(platform::kDebugHint + command), 0, {text}});
}

// On the link's thread.
void PlayerSession::onLinkPacket(const platform::DebugPacket& p)
{
    // Answers with the constant's path macros expanded, followed by the constant as received.
    if (p.message == platform::kDebugEvaluate) {
        const std::string constant = p.text(0);
        m_link.send({platform::kDebugEvaluate, 0, {platform::ExpandPathMacros(constant), constant}});
    } else if (p.message == platform::kDebugStop) {
        // Queued so that stop runs on the session's thread, not the link's.
        QMetaObject::invokeMethod(
            this, [this] { stop(kExitStopped); }, Qt::QueuedConnection);
        // A script that never returns to the event loop cannot hear the request: end it from here.
        std::thread([this] {
            // After the grace time, the run is ended with _Exit, which runs no destructors. The
            // temporary files must therefore be removed here first.
            std::this_thread::sleep_for(kStopGrace);
            if (!m_exiting) {
                platform::TemporaryFiles::instance().removeAll();
                std::_Exit(kExitStopped);
            }
        }).detach();
    }
}

void PlayerSession::report(const std::string& outcome, std::int64_t position)
{
    m_link.send({platform::kDebugOutcome, position, {outcome}});
}

void PlayerSession::reportCannotRun()
{
    report(kOutcomeCannotRun, 0);
}

// ---- the run ---------------------------------------------------------------------------------------

bool PlayerSession::load(const ProjectLocation& where)
{
    // The parameters are kept even when loading fails.
    m_parameters = where.parameters;
    try {
        // Falls back to the system's temporary folder when no %TMPAPPDIR% was made.
        const std::filesystem::path tmp =
            platform::tmpAppDir().empty() ? platform::systemTempDir() : platform::tmpAppDir();
        m_project = loadProjectForRun(where, tmp);
        // A form stream that cannot be read fails the same way as an unreadable project.
        m_form = vcl::readFormStream(m_project.formStream);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "player: cannot load \"%s\": %s\n", where.file.string().c_str(), e.what());
        reportCannotRun();
        return false;
    }
    return true;
}

bool PlayerSession::compile()
{
    // An empty script.txt means the project was never compiled, so there is nothing to run.
    if (m_project.scriptText.empty()) {
        std::fprintf(stderr, "player: the project holds no compiled script (save it in the studio)\n");
        reportCannotRun();
        return false;
    }
    m_program = compileForRun(m_project.scriptText, *m_form, m_project.lines);
    // A null program means the compile failed. All messages go to standard error, but only errors
    // reach the debugger.
    if (m_program.program)
        return true;
    for (const pascal::Message& m : m_program.messages) {
        std::fprintf(stderr, "%s\n", m.longForm().c_str());
        if (m.kind == pascal::MessageKind::Error)
            sendToDebugger(1, m.longForm());
    }
    reportCannotRun();
    return false;
}

void PlayerSession::prepare()
{
    // The order matters. The runtime needs this session as its host. The interpreter needs the
    // runtime's bindings, and the runtime then needs the interpreter. The timers, the sink and the
    // window all need the runtime.
    m_rt = std::make_unique<Runtime>(*this, *m_form);
    m_rt->setFailureHandler([this](std::exception_ptr e) { ended(e); });
    m_vm = std::make_unique<pascal::Interpreter>(m_program.program, m_rt->bindings());
    m_rt->attach(m_vm.get());
    bindVariables(*m_rt, *m_vm);
    m_timers = std::make_unique<TimerDriver>(*m_rt);
    m_sink = std::make_unique<ViewEventSink>(*m_rt);
    m_sink->setModalResultHandler([this](vcl::Component& form, int result) { setModalResult(form, result); });
    m_window = std::make_unique<FormWindow>(*m_form, *m_rt);
    // An offscreen run still builds the window but never puts it on a screen.
    if (m_offscreen)
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
    // Application.OnIdle: each time the event loop has nothing left to do; a handler that says it is
    // not done is called again at once.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // No OnIdle after the run has ended or while the runtime is being torn down.
            if (!m_rt || m_rt->ended())
                return;
            // Done starts true. When fire returns true and the handler set Done to false, the
            // empty queued call keeps the loop from sleeping, so aboutToBlock comes again at once.
            std::vector<pascal::Value> done{pascal::Value::boolean(true)};
            if (m_rt->fire(m_rt->application().asObject(), "OnIdle", done) && !done[0].asBool())
                QMetaObject::invokeMethod(
                    this, [] {}, Qt::QueuedConnection);
        });
    // Created bare; setContent hands it to the window, which deletes it.
    m_view = new components::FormView(*m_form, components::ViewMode::Run);
    m_view->setEventSink(m_sink.get());
    m_window->setContent(m_view);
    // Dialogs open over the form's window.
    m_dialogs.setParent(m_window.get());
}

// A handler failed or the run was asked to end: every wait ends, open dialogs are cancelled.
void PlayerSession::ended(std::exception_ptr error)
{
    // The first reason to end is kept; later ones do not overwrite it.
    if (!m_end)
        m_end = error;
    if (m_window)
        m_window->endRun();
    // Rejecting every visible dialog returns each nested exec loop, so the script's dialog call
    // comes back and throwIfEnded can unwind it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
}

void PlayerSession::stop(int exitCode)
{
    // With a runtime, the failure goes through its handler, which calls ended. Before prepare
    // there is no runtime, so ended is called directly.
    if (m_rt)
        m_rt->fail(std::make_exception_ptr(pascal::Halt(exitCode)));
    else
        ended(std::make_exception_ptr(pascal::Halt(exitCode)));
}

void PlayerSession::throwIfEnded() const
{
    // Callable from any host call that waited on an event loop.
    if (m_end)
        throw pascal::Halt(0); // unwinds the main block; the real end is in m_end
}

int PlayerSession::runMainBlock()
{
    std::exception_ptr error;
    try {
        m_vm->run();
    } catch (...) {
        error = std::current_exception();
    }
    // The recorded end replaces what the interpreter threw, so the Halt(0) from throwIfEnded gives
    // way to the real cause, such as Halt(kExitStopped).
    if (m_end)
        error = m_end;
    if (m_rt)
        m_rt->fail(nullptr); // handlers no longer run
    return finish(error);
}

int PlayerSession::finish(std::exception_ptr error)
{
    // Only a clean end reports success. A Halt returns its own code without a report. Errors are
    // reported with a source position and give kExitScriptError.
    if (!error) {
        report(kOutcomeSuccess, 0);
        return kExitNormal;
    }
    try {
        std::rethrow_exception(error);
    } catch (const pascal::Halt& h) {
        return h.code();
    } catch (const pascal::RuntimeError& e) {
        std::fprintf(stderr, "%s\n", e.longForm().c_str());
        // The error's row is mapped onto the editor's lines before it becomes a position the
        // studio can show.
        const int row = editorRow(e, m_project.lines.size());
        report(e.what(), sourcePosition(m_project.lines, row, e.col()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "player: %s\n", e.what());
        // Errors outside the script carry no row, so the position is taken with row -1.
        report(errorText(e), sourcePosition(m_project.lines, -1, 0));
    }
    return kExitScriptError;
}

int PlayerSession::run(const ProjectLocation& where)
{
    // load, compile and prepare must run in this order: each needs what the one before made.
    if (!load(where))
        return kExitScriptError;
    if (!compile())
        return kExitScriptError;
    prepare();
    return runMainBlock();
}

// ---- RuntimeHost: dialogs --------------------------------------------------------------------------

int PlayerSession::messageBox(const std::string& text, const std::string& caption, int flags)
{
    // Every dialog wrapper does the same. If the run ended while the dialog was open (ended
    // rejected it), the call throws rather than handing the cancelled answer to the script.
    const int answer = m_dialogs.messageBox(text, caption, flags);
    throwIfEnded();
    return answer;
}

bool PlayerSession::inputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    const bool ok = m_dialogs.inputQuery(caption, prompt, value);
    throwIfEnded();
    return ok;
}

std::optional<std::string> PlayerSession::openFileName(const FileDialogRequest& request)
{
    auto r = m_dialogs.openFileName(request);
    throwIfEnded();
    return r;
}

std::optional<std::string> PlayerSession::saveFileName(const FileDialogRequest& request)
{
    auto r = m_dialogs.saveFileName(request);
    throwIfEnded();
    return r;
}

std::optional<std::string> PlayerSession::selectDirectory(const std::string& prompt, const std::string& start)
{
    auto r = m_dialogs.selectDirectory(prompt, start);
    throwIfEnded();
    return r;
}

std::optional<std::string> PlayerSession::selectFromList(const std::string& caption,
                                                         const std::string& prompt,
                                                         const std::string& selected,
                                                         const std::vector<std::string>& items)
{
    auto r = m_dialogs.selectFromList(caption, prompt, selected, items);
    throwIfEnded();
    return r;
}

std::optional<int> PlayerSession::selectColor(int color)
{
    auto r = m_dialogs.selectColor(color);
    throwIfEnded();
    return r;
}

// ---- RuntimeHost: the form's window ----------------------------------------------------------------

int PlayerSession::showModal(vcl::Component& form)
{
    // Checked before showing, so no window opens after the run has ended.
    throwIfEnded();
    if (&form != m_form.get() || !m_window)
        throw pascal::RuntimeError("Only the project's form can be shown");
    // After Terminate, showing returns mrCancel at once without opening the window.
    if (m_terminated)
        return 2; // mrCancel
    if (m_shownHook) {
        // A copy of the hook is queued so that it runs once the modal loop is already running.
        auto hook = m_shownHook;
        QMetaObject::invokeMethod(
            m_window.get(), [this, hook] { hook(*m_window); }, Qt::QueuedConnection);
    }
    const int result = m_window->showModal();
    throwIfEnded();
    return result;
}

void PlayerSession::showForm(vcl::Component& form)
{
    // Calls for any form other than the project's are ignored; so are setModalResult, hideForm and
    // closeForm.
    if (m_window && &form == m_form.get())
        m_window->showForm();
}

void PlayerSession::hideForm(vcl::Component& form)
{
    if (m_window && &form == m_form.get())
        m_window->hideForm();
}

void PlayerSession::closeForm(vcl::Component& form)
{
    if (m_window && &form == m_form.get())
        m_window->requestClose();
}

void PlayerSession::setModalResult(vcl::Component& form, int result)
{
    if (m_window && &form == m_form.get())
        m_window->setModalResult(result);
}

int PlayerSession::modalResult(const vcl::Component& form)
{
    // Other forms report mrNone (0).
    return m_window && &form == m_form.get() ? m_window->modalResult() : 0;
}

QWidget* PlayerSession::viewOf(const vcl::Component& control) const
{
    if (!m_window)
        return nullptr;
    // The form itself maps to the window; controls map to their views inside it.
    if (&control == m_form.get())
        return m_window.get();
    return m_view ? m_view->viewOf(control) : nullptr;
}

void PlayerSession::setFocus(vcl::Component& control)
{
    if (QWidget* w = viewOf(control))
        w->setFocus(Qt::OtherFocusReason);
}

bool PlayerSession::hasFocus(const vcl::Component& control)
{
    QWidget* w = viewOf(control);
    // Focus on any child view, such as an edit inside a compound control, counts as the control
    // having focus.
    return w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
}

void PlayerSession::screenOrigin(const vcl::Component& control, int& x, int& y)
{
    QWidget* w = viewOf(control);
    // A control with no view reports the origin as 0, 0.
    const QPoint p = w ? w->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    x = p.x();
    y = p.y();
}

namespace {

// The edit is the view itself or the first line edit found among its children.
QLineEdit* lineEditOf(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(view))
        return e;
    return view->findChild<QLineEdit*>();
}

QPlainTextEdit* plainEditOf(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* e = qobject_cast<QPlainTextEdit*>(view))
        return e;
    return view->findChild<QPlainTextEdit*>();
}

[[noreturn]] void noEditWindow()
{
    throw pascal::RuntimeError("The control has no edit window");
}

} // namespace

RuntimeHost::TextSelection PlayerSession::selection(const vcl::Component& edit)
{
    QWidget* view = viewOf(edit);
    if (QLineEdit* e = lineEditOf(view)) {
        // With no selection, the start is the cursor and the length is 0.
        const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        return {start, e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0};
    }
    if (QPlainTextEdit* e = plainEditOf(view)) {
        const QTextCursor c = e->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    noEditWindow();
}

void PlayerSession::setSelection(vcl::Component& edit, int start, int length)
{
    QWidget* view = viewOf(edit);
    if (QLineEdit* e = lineEditOf(view)) {
        e->setSelection(start, length);
        return;
    }
    if (QPlainTextEdit* e = plainEditOf(view)) {
        QTextCursor c = e->textCursor();
        // characterCount includes the final paragraph separator, so the last valid position is one
        // less. With "abc", end is 3, and setSelection(2, 10) selects from 2 to 3.
        const int end = static_cast<int>(e->document()->characterCount()) - 1;
        c.setPosition(std::min(start, end));
        c.setPosition(std::min(start + length, end), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        return;
    }
    noEditWindow();
}

void PlayerSession::replaceSelection(vcl::Component& edit, const std::string& text)
{
    QWidget* view = viewOf(edit);
    if (QLineEdit* e = lineEditOf(view)) {
        // Both kinds of edit replace the selected text with the new text.
        e->insert(QString::fromStdString(text));
        return;
    }
    if (QPlainTextEdit* e = plainEditOf(view)) {
        e->insertPlainText(QString::fromStdString(text));
        return;
    }
    noEditWindow();
}

bool PlayerSession::editCommand(vcl::Component& edit, EditCommand command)
{
    QWidget* view = viewOf(edit);
    if (QLineEdit* e = lineEditOf(view)) {
        switch (command) {
        case EditCommand::Copy:
            e->copy();
            return true;
        case EditCommand::Cut:
            e->cut();
            return true;
        case EditCommand::Paste:
            e->paste();
            return true;
        case EditCommand::Undo:
            e->undo();
            return true;
        case EditCommand::ClearUndo: {
            const QString t = e->text();
            e->setText(t); // a programmatic text resets the undo history
            return true;
        }
        case EditCommand::CanUndo:
            return e->isUndoAvailable();
        }
    }
    if (QPlainTextEdit* e = plainEditOf(view)) {
        switch (command) {
        case EditCommand::Copy:
            e->copy();
            return true;
        case EditCommand::Cut:
            e->cut();
            return true;
        case EditCommand::Paste:
            e->paste();
            return true;
        case EditCommand::Undo:
            e->undo();
            return true;
        case EditCommand::ClearUndo:
            // The history is cleared directly; the text is not set again as for a line edit.
            e->document()->clearUndoRedoStacks();
            return true;
        case EditCommand::CanUndo:
            return e->document()->isUndoAvailable();
        }
    }
    // Reached when the control has neither kind of edit.
    noEditWindow();
}

void PlayerSession::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Handlers run during processEvents can end the run; this makes the script's call unwind.
    throwIfEnded();
}

void PlayerSession::terminate()
{
    // The flag also makes later ShowModal calls return mrCancel at once.
    m_terminated = true;
    if (m_window)
        m_window->endRun();
}

std::string PlayerSession::programFile() const
{
    return platform::executableFile().string();
}

} // namespace player
