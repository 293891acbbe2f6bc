// The web browser (TWebBrowser) on Qt WebEngine, and on a plain text browser for local HTML where the
// web engine cannot start: a display without a GPU context (offscreen, as in tests and snapshots), a
// process running as root without QTWEBENGINE_DISABLE_SANDBOX, a page renderer that is missing (a
// copy of the runtime without it) or that died. The
// fallback is said once on standard error; LMB_WEBENGINE=1 insists on the engine, LMB_WEBENGINE=0
// refuses it.
//
// Each browser gets its page when a script first uses it, inside the component's view when the form
// has one. The page's signals become the browser's events: OnBeforeNavigate2 (which may cancel),
// OnDownloadBegin, OnProgressChange, OnNavigateComplete2, OnTitleChange, OnCommandStateChange (1 =
// forward, 2 = back), OnDocumentComplete, OnDownloadComplete, OnStatusTextChange (the link under the
// pointer), OnNewWindow2 (a page opened in a new window opens here unless cancelled), OnFullScreen and
// OnQuit. Offline keeps every page off the network; Silent keeps the page's script dialogs away.
// The automation objects (Application, Parent, Container, Document) have no counterpart here.
#include "player/bindings/binding_table.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/live_views.h"
#include "player/bindings/media_files.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>

#ifdef LMB_HAVE_WEBENGINE
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#endif

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// This flag is shared by every browser, so the fallback message is printed at most once per
// process.
bool g_fallbackSaid = false;

void sayFallback(const std::string& why)
{
    if (g_fallbackSaid)
        return;
    g_fallbackSaid = true;
    std::fprintf(stderr, "player: the web engine cannot start (%s); web browsers show local HTML only\n",
                 why.c_str());
}

// Why the web engine cannot be used here, or "" when it can.
std::string engineObstacle()
{
#ifndef LMB_HAVE_WEBENGINE
    // Without the engine compiled in, every browser uses the text fallback, whatever LMB_WEBENGINE
    // says.
    return "this runtime was built without it";
#else
    // LMB_WEBENGINE is read first: "0" refuses the engine, and "1" skips every later check,
    // including the display, root and renderer checks.
    const char* choice = std::getenv("LMB_WEBENGINE");
    if (choice && std::string(choice) == "0")
        return "LMB_WEBENGINE=0";
    if (choice && std::string(choice) == "1")
        return {};
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return "no display to render on";
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        return "its sandbox cannot run as root";
    // Its page renderer is a program of its own, which a copy of the runtime may lack.
    const char* process = std::getenv("QTWEBENGINEPROCESS_PATH");
    // The renderer's path comes from QTWEBENGINEPROCESS_PATH when it is set, and otherwise from
    // Qt's folder of library executables.
    const QString renderer = process ? QString::fromLocal8Bit(process)
                                     : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                           QLatin1String("/QtWebEngineProcess");
    if (!QFileInfo(renderer).isExecutable())
        return "its page renderer is missing";
    return {};
#endif
}

// Empty text gives a blank page, and text containing "://" or starting with "about:" is taken as a
// URL. Anything else is a file name: "help.html" goes through resolveMediaFile and becomes a file
// URL.
QUrl urlOf(const std::string& text)
{
    if (text.empty())
        return QUrl(QStringLiteral("about:blank"));
    const QString t = QString::fromStdString(text);
    if (t.contains(QLatin1String("://")) || t.startsWith(QLatin1String("about:")))
        return QUrl(t);
    return QUrl::fromLocalFile(QString::fromStdString(resolveMediaFile(text)));
}

// Local means a page needs no network: files and the about, data and qrc schemes. The Offline
// guard and the text fallback both decide by this test.
bool isLocal(const QUrl& url)
{
    return url.isLocalFile() || url.scheme() == QLatin1String("about") ||
           url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("qrc");
}

class WebObject;

#ifdef LMB_HAVE_WEBENGINE
// While offline is set, the guard blocks every request that is not local. updateOffline copies the
// Offline property into the flag before each navigation and reload, so a change of Offline applies
// from the next load on.
class OfflineGuard final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    std::atomic<bool> offline{false};
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (offline && !isLocal(info.requestUrl()))
            info.block(true);
    }
};

// Each page passes main-frame navigations to its browser's OnBeforeNavigate2 and suppresses script
// dialogs while Silent is set.
class Page final : public QWebEnginePage {
public:
    Page(WebObject& owner, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), m_owner(owner)
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def,
                          QString* result) override;

private:
    WebObject& m_owner;
};
#endif

// One of these exists per TWebBrowser component, made on first use by web(). The constructor
// chooses the engine or the text browser; engineLost can later switch an engine browser to text.
class WebObject final : public pascal::HostObject {
public:
    // m_guard is the context of every connection and queued call. It is deleted first in the
    // destructor, which ends them before any other member goes away.
    WebObject(Runtime& rt, vcl::Component& c) : m_rt(rt), m_component(c), m_guard(new QObject)
    {
        QWidget* view = liveViewOf(c);
        const std::string obstacle = engineObstacle();
#ifdef LMB_HAVE_WEBENGINE
        if (obstacle.empty()) {
            makeEngine(view);
            return;
        }
#endif
        sayFallback(obstacle);
        makeText(view);
    }
    ~WebObject() override
    {
        delete m_guard;
        // The widget is deleted here only when no form view took it.
        if (m_ownsWidget)
            delete m_widget.data();
#ifdef LMB_HAVE_WEBENGINE
        // m_engine is a QPointer, so it is null when its view has already destroyed it. The
        // profile goes last, after the engine and its page that use it.
        if (m_engine)
            delete m_engine.data();
        delete m_profile;
#endif
    }
    std::string_view className() const override
    {
        return "TObject";
    }

    // OnBeforeNavigate2 runs first and may cancel the load or change its URL. The Offline flag is
    // refreshed before the load starts.
    void navigate(const std::string& target)
    {
        QUrl url = urlOf(target);
        if (!beforeNavigate(url))
            return;
        updateOffline();
#ifdef LMB_HAVE_WEBENGINE
        if (m_engine) {
            m_engine->setUrl(url);
            return;
        }
#endif
        showText(url, true);
    }
    void back()
    {
#ifdef LMB_HAVE_WEBENGINE
        if (m_engine) {
            m_engine->back();
            return;
        }
#endif
        // The text fallback walks its own history and reports completion on the spot.
        if (m_text && m_text->isBackwardAvailable()) {
            m_text->backward();
            completedText(m_text->source());
        }
    }
    void forward()
    {
#ifdef LMB_HAVE_WEBENGINE
        if (m_engine) {
            m_engine->forward();
            return;
        }
#endif
        if (m_text && m_text->isForwardAvailable()) {
            m_text->forward();
            completedText(m_text->source());
        }
    }
    void reload()
    {
        updateOffline();
#ifdef LMB_HAVE_WEBENGINE
        if (m_engine) {
            m_engine->reload();
            return;
        }
#endif
        // Without an engine, a reload shows the current URL again, but only once a URL has been
        // set.
        if (m_text && !m_url.isEmpty())
            showText(m_url, false);
    }
    void stop()
    {
#ifdef LMB_HAVE_WEBENGINE
        if (m_engine)
            m_engine->stop();
#endif
        // Busy is cleared even in the text fallback, where there is no load to stop.
        m_busy = false;
    }
    void quit()
    {
        stop();
        m_rt.fire(m_component, "OnQuit");
    }

    // Local files are given back as native paths, and other pages as URL text.
    std::string url() const
    {
        return m_url.isLocalFile() ? m_url.toLocalFile().toStdString() : m_url.toString().toStdString();
    }
    std::string title() const
    {
        return m_title;
    }
    bool busy() const
    {
        return m_busy;
    }
    // These are values stored and read by the script through PutProperty and GetProperty. An
    // unknown name reads as null.
    std::map<std::string, Value> bag; // PutProperty / GetProperty
    QWidget* widget() const
    {
        return m_widget;
    }

    // ---- events
    bool beforeNavigate(QUrl& url)
    {
        // The seven arguments are passed by reference to the handler. Index 1 holds the URL and
        // index 6 the Cancel flag. If the handler sets Cancel, the flag is nonzero and the load is
        // dropped. If it changes the URL to "page2.html", urlOf resolves that to a file URL.
        std::vector<Value> args{Value::nilObject(), Value::string(url.toString().toStdString()),
                                Value::integer(0),  Value::string(""),
                                Value::string(""),  Value::string(""),
                                Value::integer(0)}; // WordBool, an integer here
        m_rt.fire(m_component, "OnBeforeNavigate2", args);
        if (args[6].asInt() != 0)
            return false;
        const QString changed = QString::fromStdString(args[1].asString());
        if (changed != url.toString())
            url = urlOf(changed.toStdString());
        return true;
    }
    void started()
    {
        m_busy = true;
        m_rt.fire(m_component, "OnDownloadBegin");
    }
    void progress(int percent)
    {
        std::vector<Value> args{Value::integer(percent), Value::integer(100)};
        m_rt.fire(m_component, "OnProgressChange", args);
    }
    void titleChanged(const QString& title)
    {
        m_title = title.toStdString();
        std::vector<Value> args{Value::string(m_title)};
        m_rt.fire(m_component, "OnTitleChange", args);
    }
    void statusText(const QString& text)
    {
        std::vector<Value> args{Value::string(text.toStdString())};
        m_rt.fire(m_component, "OnStatusTextChange", args);
    }
    // Events fire in a fixed order: NavigateComplete2 (only on success), two CommandStateChange
    // calls, DocumentComplete (only on success), and DownloadComplete (always).
    void finished(const QUrl& url, bool ok, bool canBack, bool canForward)
    {
        m_url = url;
        m_busy = false;
        std::vector<Value> nav{Value::nilObject(), Value::string(url.toString().toStdString())};
        if (ok)
            m_rt.fire(m_component, "OnNavigateComplete2", nav);
        // Enabled is sent as -1 and disabled as 0. On the first page both history directions are
        // empty, so the handler receives (1, 0) and then (2, 0).
        for (auto [command, enabled] : {std::pair{1, canForward}, std::pair{2, canBack}}) {
            std::vector<Value> args{Value::integer(command), Value::integer(enabled ? -1 : 0)};
            m_rt.fire(m_component, "OnCommandStateChange", args);
        }
        if (ok) {
            std::vector<Value> doc{Value::nilObject(), Value::string(url.toString().toStdString())};
            m_rt.fire(m_component, "OnDocumentComplete", doc);
        }
        m_rt.fire(m_component, "OnDownloadComplete");
    }
    bool newWindow()
    {
        std::vector<Value> args{Value::nilObject(), Value::integer(0)};
        m_rt.fire(m_component, "OnNewWindow2", args);
        // A Cancel left at zero lets the new window's page open in this browser.
        return args[1].asInt() == 0;
    }
    bool silent() const
    {
        return m_component.boolean("Silent");
    }

    // The page renderer died: the browser goes on with the text browser.
    void engineLost()
    {
#ifdef LMB_HAVE_WEBENGINE
        sayFallback("its page renderer ended");
        // The engine's parent is the form's view when it was placed in one, and the text browser
        // is then put into that same view.
        QWidget* view = m_engine ? m_engine->parentWidget() : nullptr;
        // deleteLater leaves the engine's deletion to the event loop instead of deleting it inside
        // this call.
        if (m_engine)
            m_engine->deleteLater();
        m_engine = nullptr;
        makeText(view);
        // The page that was showing is shown again as text, without adding a history entry.
        if (!m_url.isEmpty())
            showText(m_url, false);
#endif
    }

private:
    void updateOffline()
    {
#ifdef LMB_HAVE_WEBENGINE
        if (m_interceptor)
            m_interceptor->offline = m_component.boolean("Offline");
#endif
    }

#ifdef LMB_HAVE_WEBENGINE
    void makeEngine(QWidget* view)
    {
        // Each browser has its own profile and guard, so Offline on one browser does not block
        // another. The guard is a child of the profile.
        m_profile = new QWebEngineProfile; // off the record: nothing stored on the disk
        m_interceptor = new OfflineGuard(m_profile);
        m_profile->setUrlRequestInterceptor(m_interceptor);
        m_engine = new QWebEngineView;
        m_engine->setPage(new Page(*this, m_profile, m_engine));
        m_engine->setAccessibleName(QString::fromStdString(m_component.name()));
        // The engine is placed in the form's view when there is one; otherwise this object owns it
        // and deletes it.
        if (view)
            fillView(view, m_engine);
        else
            m_ownsWidget = true;
        m_widget = m_engine.data();
        QWebEnginePage* page = m_engine->page();
        QObject::connect(page, &QWebEnginePage::loadStarted, m_guard, [this] { started(); });
        QObject::connect(page, &QWebEnginePage::loadProgress, m_guard, [this](int p) { progress(p); });
        QObject::connect(page, &QWebEnginePage::titleChanged, m_guard,
                         [this](const QString& t) { titleChanged(t); });
        QObject::connect(page, &QWebEnginePage::linkHovered, m_guard,
                         [this](const QString& l) { statusText(l); });
        // The URL and the history state are read from the page at the moment the load finishes.
        QObject::connect(page, &QWebEnginePage::loadFinished, m_guard, [this, page](bool ok) {
            finished(page->url(), ok, page->history()->canGoBack(), page->history()->canGoForward());
        });
        // No new view is made for the request: its URL goes through navigate in this browser, so
        // OnBeforeNavigate2 fires for it as well.
        QObject::connect(page, &QWebEnginePage::newWindowRequested, m_guard,
                         [this](QWebEngineNewWindowRequest& request) {
                             if (newWindow())
                                 navigate(request.requestedUrl().toString().toStdString());
                         });
        QObject::connect(page, &QWebEnginePage::fullScreenRequested, m_guard,
                         [this](QWebEngineFullScreenRequest request) {
                             // Every full-screen request is accepted. The script learns the state
                             // as -1 for on and 0 for off.
                             request.accept();
                             std::vector<Value> args{Value::integer(request.toggleOn() ? -1 : 0)};
                             m_rt.fire(m_component, "OnFullScreen", args);
                         });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, m_guard,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             // A normal exit of the renderer is ignored. Any other ending queues
                             // engineLost for the next turn of the event loop, and that call is
                             // dropped if m_guard is gone by then.
                             if (status != QWebEnginePage::NormalTerminationStatus)
                                 QTimer::singleShot(0, m_guard, [this] { engineLost(); });
                         });
    }
#endif

    void makeText(QWidget* view)
    {
        // A text browser already in the view is reused; otherwise a new one is made and placed
        // like the engine would be.
        m_text = view ? view->findChild<QTextBrowser*>() : nullptr;
        if (!m_text) {
            m_text = new QTextBrowser;
            // Links are not followed by the widget itself. Clicks arrive through anchorClicked and
            // go through navigate, so the script's events fire for them.
            m_text->setOpenLinks(false);
            m_text->setAccessibleName(QString::fromStdString(m_component.name()));
            if (view)
                fillView(view, m_text);
            else
                m_ownsWidget = true;
        }
        m_widget = m_text.data();
        QObject::connect(m_text, &QTextBrowser::anchorClicked, m_guard, [this](const QUrl& link) {
            if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https") ||
                isLocal(link))
                navigate(link.isRelative() ? m_url.resolved(link).toString().toStdString()
                                           : link.toString().toStdString());
        });
        QObject::connect(m_text, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), m_guard,
                         [this](const QUrl& link) { statusText(link.toString()); });
    }

    // Local pages load at once; the events follow once the script's call has returned, as they would
    // from a page that loads in the background.
    void showText(const QUrl& url, bool isNew)
    {
        m_busy = true;
        m_url = url;
        const bool remote = !isLocal(url);
        // The fallback cannot load remote pages, so a short notice with the escaped URL is shown
        // instead, worded for Offline when that is set.
        if (remote) {
            const bool offline = m_component.boolean("Offline");
            m_text->setHtml(QStringLiteral("<p>%1</p><p><tt>%2</tt></p>")
                                .arg(offline
                                         ? QStringLiteral("Working offline: this page is not loaded.")
                                         : QStringLiteral("This page can only be shown with the web engine."),
                                     url.toString().toHtmlEscaped()));
        } else if (url.scheme() == QLatin1String("about")) {
            m_text->clear();
        } else if (isNew) {
            // A new navigation adds an entry to the widget's history; a reload reloads the current
            // source in place.
            m_text->setSource(url);
        } else {
            m_text->reload();
        }
        // The events are queued on m_guard, so they arrive after the script's call has returned. A
        // remote page is reported with ok false, which skips NavigateComplete2 and
        // DocumentComplete, and its title is the URL.
        QTimer::singleShot(0, m_guard, [this, url, remote] {
            started();
            progress(100);
            titleChanged(remote ? url.toString() : m_text->documentTitle());
            completedText(url, !remote);
        });
    }
    void completedText(const QUrl& url, bool ok = true)
    {
        // The text browser's own history supplies the back and forward states for
        // OnCommandStateChange.
        finished(url, ok, m_text->isBackwardAvailable(), m_text->isForwardAvailable());
    }

    Runtime& m_rt;
    vcl::Component& m_component;
    QObject* m_guard; // ends the connections and queued calls with the object
    QPointer<QWidget> m_widget;
    QPointer<QTextBrowser> m_text;
    // This is true when no form view holds the widget, and only then does the destructor delete
    // it.
    bool m_ownsWidget = false;
#ifdef LMB_HAVE_WEBENGINE
    QPointer<QWebEngineView> m_engine;
    QWebEngineProfile* m_profile = nullptr;
    OfflineGuard* m_interceptor = nullptr;
#endif
    QUrl m_url;
    std::string m_title;
    bool m_busy = false;
};

#ifdef LMB_HAVE_WEBENGINE
bool Page::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Subframe loads and redirects pass without firing any event.
    if (!isMainFrame || type == NavigationTypeRedirect)
        return true;
    QUrl target = url;
    if (!m_owner.beforeNavigate(target))
        return false;
    // When the handler changed the URL, the original request is refused and the new URL is loaded
    // on the next turn of the event loop.
    if (target != url) {
        QTimer::singleShot(0, this, [this, target] { setUrl(target); });
        return false;
    }
    return true;
}
void Page::javaScriptAlert(const QUrl& origin, const QString& msg)
{
    if (!m_owner.silent())
        QWebEnginePage::javaScriptAlert(origin, msg);
}
bool Page::javaScriptConfirm(const QUrl& origin, const QString& msg)
{
    // While Silent is set, confirm and prompt dialogs answer false, so the page sees them as
    // cancelled.
    return !m_owner.silent() && QWebEnginePage::javaScriptConfirm(origin, msg);
}
bool Page::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result)
{
    return !m_owner.silent() && QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
}
#endif

WebObject& web(Runtime& rt, const HostCall& c)
{
    vcl::Component& comp = componentSelf(c);
    // childOf keeps the WebObject on the component under a fixed key and creates it only on the
    // first call. This is why a browser gets its page when a script first uses it.
    const Value v =
        rt.childOf(comp, "\x01web", [&](const pascal::ObjectRef&) { return new WebObject(rt, comp); });
    return *v.objectAs<WebObject>();
}

void navigate(Runtime& rt, HostCall& c)
{
    web(rt, c).navigate(c.arg(0).asString());
}
void navigate2(Runtime& rt, HostCall& c)
{
    // Navigate2 takes its URL as a var parameter, whereas Navigate takes a plain argument.
    web(rt, c).navigate(c.var(0).asString());
}
void goBack(Runtime& rt, HostCall& c)
{
    web(rt, c).back();
}
void goForward(Runtime& rt, HostCall& c)
{
    web(rt, c).forward();
}
void goHome(Runtime& rt, HostCall& c)
{
    web(rt, c).navigate("about:blank");
}
void goSearch(Runtime& rt, HostCall& c)
{
    // GoSearch opens a fixed search page, and GoHome a blank page.
    web(rt, c).navigate("https://duckduckgo.com/");
}
void refresh(Runtime& rt, HostCall& c)
{
    web(rt, c).reload();
}
void stop(Runtime& rt, HostCall& c)
{
    web(rt, c).stop();
}
void quit(Runtime& rt, HostCall& c)
{
    web(rt, c).quit();
}
void putProperty(Runtime& rt, HostCall& c)
{
    web(rt, c).bag[c.arg(0).asString()] = c.arg(1);
}
void getProperty(Runtime& rt, HostCall& c)
{
    const auto& bag = web(rt, c).bag;
    auto it = bag.find(c.arg(0).asString());
    c.result = it == bag.end() ? Value::null() : it->second;
}
void locationUrl(Runtime& rt, HostCall& c)
{
    c.result = Value::string(web(rt, c).url());
}
void locationName(Runtime& rt, HostCall& c)
{
    WebObject& w = web(rt, c);
    // LocationName is the page title, or the location URL while no title has been set.
    c.result = Value::string(w.title().empty() ? w.url() : w.title());
}
void busy(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(web(rt, c).busy());
}
void topLevel(Runtime&, HostCall& c)
{
    c.result = Value::boolean(true);
}
void type(Runtime&, HostCall& c)
{
    c.result = Value::string("HTML Document");
}
void name(Runtime&, HostCall& c)
{
    c.result = Value::string(componentSelf(c).name());
}
void hwnd(Runtime& rt, HostCall& c)
{
    QWidget* w = web(rt, c).widget();
    // Only the low 31 bits of the window id are kept, so the value is never negative. When the
    // widget is gone, the result is 0.
    c.result = Value::integer(w ? static_cast<std::int64_t>(w->effectiveWinId() & 0x7FFFFFFF) : 0);
}
void fullName(Runtime& rt, HostCall& c)
{
    c.result = Value::string(rt.host().programFile());
}
void path(Runtime& rt, HostCall& c)
{
    // Path is the folder of the program file, with a trailing slash.
    c.result = Value::string(
        QFileInfo(QString::fromStdString(rt.host().programFile())).absolutePath().toStdString() + "/");
}
[[noreturn]] void automation(Runtime&, HostCall&)
{
    // Application, Parent, Container and Document all raise the not-available error.
    notAvailable("The web browser's automation object");
}

// Refresh2 shares Refresh's handler, and ShowTrayIcon-style one-to-one rows map each script name
// to its handler here; Type_ is the name the script uses for the Type property.
constexpr BindingRow kRows[] = {
    method("TWebBrowser", "GoBack", goBack),
    method("TWebBrowser", "GoForward", goForward),
    method("TWebBrowser", "GoHome", goHome),
    method("TWebBrowser", "GoSearch", goSearch),
    method("TWebBrowser", "Navigate", navigate),
    method("TWebBrowser", "Refresh", refresh),
    method("TWebBrowser", "Refresh2", refresh),
    method("TWebBrowser", "Stop", stop),
    method("TWebBrowser", "Quit", quit),
    method("TWebBrowser", "PutProperty", putProperty),
    method("TWebBrowser", "GetProperty", getProperty),
    method("TWebBrowser", "Navigate2", navigate2),
    getter("TWebBrowser", "Application", automation),
    getter("TWebBrowser", "Parent", automation),
    getter("TWebBrowser", "Container", automation),
    getter("TWebBrowser", "Document", automation),
    getter("TWebBrowser", "TopLevelContainer", topLevel),
    getter("TWebBrowser", "Type_", type),
    getter("TWebBrowser", "LocationName", locationName),
    getter("TWebBrowser", "LocationURL", locationUrl),
    getter("TWebBrowser", "Busy", busy),
    getter("TWebBrowser", "Name", name),
    getter("TWebBrowser", "HWND", hwnd),
    getter("TWebBrowser", "FullName", fullName),
    getter("TWebBrowser", "Path", path),
};

} // namespace

std::span<const BindingRow> webBindings()
{
    return kRows;
}

} // namespace player
