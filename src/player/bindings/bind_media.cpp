// The media panel (TMCIObject), the media player (TWindowsMediaPlayer) and animation clips (TAnimate)
// on Qt Multimedia.
//
// Each media component gets one player when a script first uses it, kept by the run beside the
// component's object; its picture goes into the component's view when the form has one. The player's
// state changes become the components' events: OnPlay, OnPaused, OnStopped and OnClosed of the media
// player, errors through OnMpError (media player) and OnError (media panel, with the message). A media
// panel catches every error of its members and hands it to OnError; the panel stays usable.
//
// Opening is asynchronous in Qt: Open waits (at most a few seconds, with the event loop running)
// until the file is loaded or refused, so Length and Position answer at once as the panel promises.
// Positions of the media panel are milliseconds, those of the media player seconds.
#include "platform/file_handle.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/live_views.h"
#include "player/bindings/media_files.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <optional>

#ifdef LMB_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>
#endif

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// TMPModes: mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen.
enum Mode { kNotReady = 0, kStopped = 1, kPlaying = 2, kSeeking = 4, kPaused = 5, kOpen = 6 };

#ifdef LMB_HAVE_MULTIMEDIA

// Qt's FFmpeg backend plays on its own; the GStreamer one needs a set of plugins many systems lack,
// and without them it hangs instead of failing. Chosen before the first player exists, unless the
// user chose.
const bool g_backendChosen = [] {
    // Runs once as a static initializer when the program loads; only an unset or empty
    // QT_MEDIA_BACKEND is replaced, any value the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return true;
}();

// One player per media component, serving both the media panel (panel true) and the media player
// (panel false); the flag decides which events fire and whether controls are built.
class MediaObject final : public pascal::HostObject {
public:
    MediaObject(Runtime& rt, vcl::Component& c, bool panel) : m_rt(rt), m_component(c), m_panel(panel)
    {
        m_player = std::make_unique<QMediaPlayer>();
        // The audio output is a child of the player and goes with it.
        m_audio = new QAudioOutput(m_player.get());
        m_player->setAudioOutput(m_audio);
        // Without a live view the player has no video output and video() stays null.
        if (QWidget* view = liveViewOf(c)) {
            m_surface = new QWidget;
            auto* column = new QVBoxLayout(m_surface);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            m_video = new QVideoWidget(m_surface);
            // Mouse clicks pass through the video to the view beneath.
            m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_video->setAccessibleName(QString::fromStdString(c.name()));
            column->addWidget(m_video, 1);
            if (!panel && c.boolean("ShowControls"))
                column->addWidget(makeControls(c));
            fillView(view, m_surface);
            m_player->setVideoOutput(m_video);
        }
        // Each connection uses the player as context, so it ends when the player is destroyed.
        QObject::connect(m_player.get(), &QMediaPlayer::playbackStateChanged, m_player.get(),
                         [this](QMediaPlayer::PlaybackState s) { stateChanged(s); });
        QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                         [this](QMediaPlayer::Error, const QString& text) { failed(text.toStdString()); });
        QObject::connect(m_player.get(), &QMediaPlayer::positionChanged, m_player.get(), [this](qint64 pos) {
            // An end position of 0 disables the stop point; a playing file reaching it pauses,
            // keeping the position.
            if (m_endPos > 0 && pos >= m_endPos && m_player->playbackState() == QMediaPlayer::PlayingState)
                m_player->pause();
        });
    }
    ~MediaObject() override
    {
        // Signals are cut before the player is destroyed, so no state change fires a script event
        // into an object being torn down.
        if (m_player)
            m_player->disconnect();
        // The QPointer is null if the view has already deleted the surface.
        delete m_surface.data();
    }
    std::string_view className() const override { return "TObject"; }

    QMediaPlayer& player() { return *m_player; }
    QAudioOutput& audio() { return *m_audio; }
    QVideoWidget* video() { return m_video; }

    // Sets the source and waits until it is loaded or refused.
    bool open(const std::string& file)
    {
        m_error.clear();
        m_closed = false;
        const std::string path = resolveMediaFile(file);
        // A text with "://" is taken as a URL as it stands; anything else as a local file.
        const QUrl url = path.find("://") != std::string::npos
                             ? QUrl(QString::fromStdString(path))
                             : QUrl::fromLocalFile(QString::fromStdString(path));
        m_file = path;
        m_player->setSource(url);
        QElapsedTimer clock;
        clock.start();
        // Waits at most 5000 ms, running the event loop in slices of up to 50 ms; errors arriving
        // meanwhile set m_error through failed. A file still loading after the limit counts as
        // opened if no error came.
        while (m_player->mediaStatus() == QMediaPlayer::LoadingMedia && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return m_error.empty() && m_player->mediaStatus() != QMediaPlayer::InvalidMedia;
    }
    void close()
    {
        m_player->stop();
        m_player->setSource(QUrl());
        m_file.clear();
        // m_closed keeps ready() false until the next open.
        m_closed = true;
        // Fires OnClosed for both kinds of component.
        m_rt.fire(m_component, "OnClosed");
    }
    bool ready() const
    {
        const auto s = m_player->mediaStatus();
        // Not ready after close, with no source, with no media, or with media that Qt refused.
        return !m_closed && !m_player->source().isEmpty() && s != QMediaPlayer::NoMedia &&
               s != QMediaPlayer::InvalidMedia;
    }
    int mode() const
    {
        if (!ready())
            return m_player->mediaStatus() == QMediaPlayer::LoadingMedia ? kOpen : kNotReady;
        switch (m_player->playbackState()) {
        case QMediaPlayer::PlayingState:
            // Buffering during play reports mpSeeking.
            return m_player->mediaStatus() == QMediaPlayer::BufferingMedia ? kSeeking : kPlaying;
        case QMediaPlayer::PausedState:
            return kPaused;
        default:
            return kStopped;
        }
    }
    const std::string& file() const { return m_file; }
    const std::string& error() const { return m_error; }
    bool hasError() const { return !m_error.empty(); }
    // Start position sought by each Play of the media panel, in milliseconds; 0 leaves the
    // position where it is.
    std::int64_t startPos = 0;
    void setEndPos(std::int64_t ms) { m_endPos = ms; }
    std::int64_t endPos() const { return m_endPos; }

    // An error inside a media panel member goes to OnError; the panel goes on.
    void failed(const std::string& text)
    {
        // An empty message from Qt is replaced by a general one, so the error text after a failure
        // is never empty.
        m_error = text.empty() ? "The media could not be played" : text;
        if (m_panel) {
            std::vector<Value> args{Value::string(m_error)};
            // The panel's OnError gets the message as its argument; the media player's OnMpError
            // gets none, its text is read through ErrorDescription.
            m_rt.fire(m_component, "OnError", args);
        } else {
            m_rt.fire(m_component, "OnMpError");
        }
    }

private:
    // The media player's own controls under its picture: play, pause, stop and, with ShowTracker,
    // the position (movable with EnableTracker).
    QWidget* makeControls(const vcl::Component& c)
    {
        auto* bar = new QWidget;
        bar->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(2, 2, 2, 2);
        // Each button calls the player directly; script events come only through the state changes
        // this causes.
        auto button = [bar, row](QStyle::StandardPixmap icon, const QString& name, auto action) {
            auto* b = new QToolButton(bar);
            b->setIcon(bar->style()->standardIcon(icon));
            b->setToolTip(name);
            b->setAccessibleName(name);
            b->setAutoRaise(true);
            QObject::connect(b, &QToolButton::clicked, b, action);
            row->addWidget(b);
        };
        QMediaPlayer* p = m_player.get();
        button(QStyle::SP_MediaPlay, QStringLiteral("Play"), [p] { p->play(); });
        button(QStyle::SP_MediaPause, QStringLiteral("Pause"), [p] { p->pause(); });
        button(QStyle::SP_MediaStop, QStringLiteral("Stop"), [p] { p->stop(); });
        auto* tracker = new QSlider(Qt::Horizontal, bar);
        tracker->setAccessibleName(QStringLiteral("Position"));
        tracker->setVisible(c.boolean("ShowTracker"));
        tracker->setEnabled(c.boolean("EnableTracker"));
        // Range and position are in milliseconds, narrowed to int.
        QObject::connect(p, &QMediaPlayer::durationChanged, tracker,
                         [tracker](qint64 d) { tracker->setRange(0, static_cast<int>(d)); });
        QObject::connect(p, &QMediaPlayer::positionChanged, tracker, [tracker](qint64 pos) {
            // While the user drags the slider, playback does not move it back.
            if (!tracker->isSliderDown())
                tracker->setValue(static_cast<int>(pos));
        });
        QObject::connect(tracker, &QSlider::sliderMoved, p, [p](int pos) { p->setPosition(pos); });
        row->addWidget(tracker, 1);
        return bar;
    }

    void stateChanged(QMediaPlayer::PlaybackState s)
    {
        // The media panel has no play-state events.
        if (m_panel)
            return;
        switch (s) {
        case QMediaPlayer::PlayingState:
            m_rt.fire(m_component, "OnPlay");
            break;
        case QMediaPlayer::PausedState:
            m_rt.fire(m_component, "OnPaused");
            break;
        case QMediaPlayer::StoppedState:
            m_rt.fire(m_component, "OnStopped");
            break;
        }
    }

    Runtime& m_rt;
    vcl::Component& m_component;
    bool m_panel;
    std::unique_ptr<QMediaPlayer> m_player;
    QAudioOutput* m_audio = nullptr;
    QPointer<QWidget> m_surface; // in the view: the video, and the media player's controls
    QPointer<QVideoWidget> m_video;
    std::string m_file, m_error;
    std::int64_t m_endPos = 0;
    bool m_closed = false;
};

MediaObject& media(Runtime& rt, const HostCall& c, bool panel)
{
    vcl::Component& comp = componentSelf(c);
    // The panel flag only counts when the object is made; TMCIObject handlers always pass true and
    // TWindowsMediaPlayer ones false.
    const Value v = rt.childOf(comp, "\x01media",
                               [&](const pascal::ObjectRef&) { return new MediaObject(rt, comp, panel); });
    return *v.objectAs<MediaObject>();
}

// ---- the media panel: every member's error goes to OnError

template <class F> void guarded(Runtime& rt, HostCall& c, F body)
{
    MediaObject& m = media(rt, c, true);
    // Script errors go on to the script; any other exception becomes OnError and the call returns
    // normally.
    try {
        body(m);
    } catch (const pascal::RuntimeError&) {
        throw;
    } catch (const std::exception& e) {
        m.failed(e.what());
    }
}

void mciOpen(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        const std::string file = componentSelf(c).text("FileName");
        // The result of open is not used: a failure has already reached OnError through failed.
        if (file.empty())
            m.failed("No file name was given");
        else
            m.open(file);
    });
}
void mciPlay(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        // Play opens FileName on demand, and does nothing without a file or when opening fails.
        if (!m.ready() && !componentSelf(c).text("FileName").empty())
            m.open(componentSelf(c).text("FileName"));
        if (!m.ready())
            return;
        // The start position is sought on every Play, so Play after Pause starts again from
        // StartPos when one is set; Resume does not seek.
        if (m.startPos > 0)
            m.player().setPosition(m.startPos);
        m.player().play();
    });
}
void mciPause(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        if (m.mode() == kPlaying)
            m.player().pause();
    });
}
void mciResume(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        if (m.mode() == kPaused)
            m.player().play();
    });
}
void mciStop(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        if (m.ready())
            m.player().pause(); // stopping keeps the position, as the media device does
    });
}
void mciClose(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) { m.close(); });
}
void mciEject(Runtime& rt, HostCall& c)
{
    // Always an error through OnError; CanEject answers false.
    guarded(rt, c, [&](MediaObject& m) { m.failed("The device cannot eject this medium"); });
}
void mciUpdateView(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        if (m.video())
            m.video()->update();
    });
}
void mciBrowse(Runtime& rt, HostCall& c)
{
    FileDialogRequest r;
    // Pairs of description and pattern, separated by bars.
    r.filter = "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav|Midi Files (*.mid)|*.mid|Video for Windows "
               "(*.avi)|*.avi|CD Audio Track (*.cda)|*.cda";
    r.mustExist = true;
    r.fileName = componentSelf(c).text("FileName");
    const auto chosen = rt.host().openFileName(r);
    // A cancelled dialog leaves FileName unchanged and answers false.
    if (chosen)
        componentSelf(c).setText("FileName", *chosen);
    c.result = Value::boolean(chosen.has_value());
}
void mciTracks(Runtime& rt, HostCall& c)
{
    // One track when a file is open, none otherwise.
    c.result = Value::integer(media(rt, c, true).ready() ? 1 : 0);
}
void mciTrackPosition(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(0); // a file is one track, starting at 0
    (void)rt;
}
void mciLength(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    // Milliseconds, as Qt reports them.
    c.result = Value::integer(m.ready() ? m.player().duration() : 0);
}
void mciTrackLength(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    // Only track 1 has a length.
    c.result = Value::integer(m.ready() && c.arg(0).asInt() == 1 ? m.player().duration() : 0);
}
void mciCanPlay(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(media(rt, c, true).ready());
}
void mciCanEject(Runtime&, HostCall& c)
{
    c.result = Value::boolean(false);
}
void mciDeviceId(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    // Derived from the object's address, masked to 31 bits so it is a non-negative integer; 0 when
    // nothing is open.
    c.result = Value::integer(
        m.ready() ? static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&m) & 0x7FFFFFFF) : 0);
}
void mciGetPosition(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    c.result = Value::integer(m.ready() ? m.player().position() : 0);
}
void mciSetPosition(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject& m) {
        if (m.ready())
            m.player().setPosition(c.arg(0).asInt());
    });
}
void mciGetMode(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(media(rt, c, true).mode());
}
void mciGetStart(Runtime&, HostCall& c)
{
    c.result = Value::integer(0);
}
void mciGetStartPos(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    c.result = Value::integer(m.ready() ? m.startPos : 0);
}
void mciSetStartPos(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    // Ignored when nothing is open; a negative value becomes 0.
    if (m.ready())
        m.startPos = std::max<std::int64_t>(0, c.arg(0).asInt());
}
void mciGetEndPos(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    c.result = Value::integer(m.ready() ? m.endPos() : 0);
}
void mciSetEndPos(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, true);
    // Same rule as StartPos; 0 means play to the end.
    if (m.ready())
        m.setEndPos(std::max<std::int64_t>(0, c.arg(0).asInt()));
}
// A name that is not an existing file is stored with its macros expanded.
void mciSetFileName(Runtime& rt, HostCall& c)
{
    guarded(rt, c, [&](MediaObject&) {
        std::string file = c.arg(0).asString();
        std::error_code ec;
        // An existing file is stored as given; any other name goes through resolveMediaFile.
        if (!file.empty() && !std::filesystem::exists(std::filesystem::u8path(file), ec))
            file = resolveMediaFile(file);
        componentSelf(c).setText("FileName", file);
    });
}

// ---- the media player

void wmpOpen(Runtime& rt, HostCall& c)
{
    MediaObject& m = media(rt, c, false);
    // AutoStart plays only after a successful open.
    if (m.open(c.arg(0).asString()) && componentSelf(c).boolean("AutoStart"))
        m.player().play();
}
void wmpPlay(Runtime& rt, HostCall& c)
{
    media(rt, c, false).player().play();
}
void wmpPause(Runtime& rt, HostCall& c)
{
    media(rt, c, false).player().pause();
}
void wmpStop(Runtime& rt, HostCall& c)
{
    media(rt, c, false).player().stop();
}
void wmpClose(Runtime& rt, HostCall& c)
{
    media(rt, c, false).close();
}
void wmpCurrentFile(Runtime& rt, HostCall& c)
{
    c.result = Value::string(media(rt, c, false).file());
}
void wmpAbout(Runtime& rt, HostCall&)
{
    rt.host().messageBox("Media player on Qt Multimedia " QT_VERSION_STR, "About", 0x40);
}
void wmpDuration(Runtime& rt, HostCall& c)
{
    // Qt's milliseconds as seconds: 90500 gives 90.5.
    c.result = Value::real(static_cast<double>(media(rt, c, false).player().duration()) / 1000.0);
}
void wmpCanSeek(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(media(rt, c, false).player().isSeekable());
}
void wmpHasError(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(media(rt, c, false).hasError());
}
void wmpErrorText(Runtime& rt, HostCall& c)
{
    c.result = Value::string(media(rt, c, false).error());
}
void wmpGetPosition(Runtime& rt, HostCall& c)
{
    c.result = Value::real(static_cast<double>(media(rt, c, false).player().position()) / 1000.0);
}
void wmpSetPosition(Runtime& rt, HostCall& c)
{
    // Seconds to milliseconds, truncated: 1.2345 gives 1234. The property keeps the value as
    // given.
    media(rt, c, false).player().setPosition(static_cast<qint64>(c.arg(0).asFloat() * 1000.0));
    componentSelf(c).setValue("CurrentPosition", vcl::Value::extended(c.arg(0).asFloat()));
}
void wmpGetMute(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(media(rt, c, false).audio().isMuted());
}
void wmpSetMute(Runtime& rt, HostCall& c)
{
    media(rt, c, false).audio().setMuted(c.arg(0).asBool());
    componentSelf(c).setBoolean("Mute", c.arg(0).asBool());
}
void wmpGetFullScreen(Runtime& rt, HostCall& c)
{
    QVideoWidget* v = media(rt, c, false).video();
    // Without a video widget the stored FullScreen property answers.
    c.result = Value::boolean(v ? v->isFullScreen() : componentSelf(c).boolean("FullScreen"));
}
void wmpSetFullScreen(Runtime& rt, HostCall& c)
{
    if (QVideoWidget* v = media(rt, c, false).video())
        v->setFullScreen(c.arg(0).asBool());
    componentSelf(c).setBoolean("FullScreen", c.arg(0).asBool());
}
void wmpWarning(Runtime& rt, HostCall& c)
{
    (void)media(rt, c, false);
    // Creates the player as a side effect; the warning text comes only from the component's
    // property.
    c.result = Value::string(componentSelf(c).text("WarningDescription"));
}

#else // no Qt Multimedia in this build

[[noreturn]] void mediaMissing(Runtime&, HostCall&)
{
    notAvailable("Media playback");
}
// These macros rename every media handler to mediaMissing, so kRows compiles unchanged without Qt
// Multimedia and each such call raises the not-available error.
#define MEDIA_MISSING mediaMissing
#define mciOpen MEDIA_MISSING
#define mciPlay MEDIA_MISSING
#define mciPause MEDIA_MISSING
#define mciResume MEDIA_MISSING
#define mciStop MEDIA_MISSING
#define mciClose MEDIA_MISSING
#define mciEject MEDIA_MISSING
#define mciUpdateView MEDIA_MISSING
#define mciBrowse MEDIA_MISSING
#define mciTracks MEDIA_MISSING
#define mciTrackPosition MEDIA_MISSING
#define mciLength MEDIA_MISSING
#define mciTrackLength MEDIA_MISSING
#define mciCanPlay MEDIA_MISSING
#define mciCanEject MEDIA_MISSING
#define mciDeviceId MEDIA_MISSING
#define mciGetPosition MEDIA_MISSING
#define mciSetPosition MEDIA_MISSING
#define mciGetMode MEDIA_MISSING
#define mciGetStart MEDIA_MISSING
#define mciGetStartPos MEDIA_MISSING
#define mciSetStartPos MEDIA_MISSING
#define mciGetEndPos MEDIA_MISSING
#define mciSetEndPos MEDIA_MISSING
#define mciSetFileName MEDIA_MISSING
#define wmpOpen MEDIA_MISSING
#define wmpPlay MEDIA_MISSING
#define wmpPause MEDIA_MISSING
#define wmpStop MEDIA_MISSING
#define wmpClose MEDIA_MISSING
#define wmpCurrentFile MEDIA_MISSING
#define wmpAbout MEDIA_MISSING
#define wmpDuration MEDIA_MISSING
#define wmpCanSeek MEDIA_MISSING
#define wmpHasError MEDIA_MISSING
#define wmpErrorText MEDIA_MISSING
#define wmpGetPosition MEDIA_MISSING
#define wmpSetPosition MEDIA_MISSING
#define wmpGetMute MEDIA_MISSING
#define wmpSetMute MEDIA_MISSING
#define wmpGetFullScreen MEDIA_MISSING
#define wmpSetFullScreen MEDIA_MISSING
#define wmpWarning MEDIA_MISSING

#endif

void wmpInterface(Runtime&, HostCall&)
{
    // Not available in either build.
    notAvailable("TWindowsMediaPlayer.GetInterface");
}

// ---- animation clips: the view plays what the model says; the frames are the clip file's

struct AviFrames {
    std::uint32_t count = 0, width = 0, height = 0;
};

// The main header of an AVI file ("avih" in its first kilobytes).
AviFrames aviFrames(const vcl::Component& a)
{
    AviFrames f;
    const std::string name = a.text("FileName");
    if (name.empty())
        return f;
    std::optional<std::string> head;
    try {
        // Any failure to open or read the file gives zero counts.
        platform::File file = platform::File::openForReading(std::filesystem::u8path(resolveMediaFile(name)));
        // Reads at most the first 4096 bytes; a header further in is not found.
        std::string bytes(4096, '\0');
        bytes.resize(file.read(bytes.data(), bytes.size()));
        head = std::move(bytes);
    } catch (const std::exception&) {
        return f;
    }
    // RIFF at offset 0 and the form type "AVI " at offset 8.
    if (head->size() < 12 || head->compare(0, 4, "RIFF") != 0 || head->compare(8, 4, "AVI ") != 0)
        return f;
    const auto at = head->find("avih");
    // The first "avih" is taken; at + 48 covers its 8-byte chunk id and size plus the height
    // field, which ends 40 bytes into the data.
    if (at == std::string::npos || at + 48 > head->size())
        return f;
    // Little-endian: the bytes 10 00 00 00 give 16.
    auto u32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = v << 8 | static_cast<unsigned char>((*head)[i + static_cast<std::size_t>(k)]);
        return v;
    };
    const std::size_t data = at + 8;
    // Total frames, width and height sit at offsets 16, 32 and 36 of the main header's data.
    f.count = u32(data + 16);
    f.width = u32(data + 32);
    f.height = u32(data + 36);
    return f;
}

void animFrameCount(Runtime&, HostCall& c)
{
    // The file is read again on every call.
    c.result = Value::integer(aviFrames(componentSelf(c)).count);
}
void animFrameWidth(Runtime&, HostCall& c)
{
    c.result = Value::integer(aviFrames(componentSelf(c)).width);
}
void animFrameHeight(Runtime&, HostCall& c)
{
    c.result = Value::integer(aviFrames(componentSelf(c)).height);
}

void animPlay(Runtime&, HostCall& c)
{
    vcl::Component& a = componentSelf(c);
    // Play(FromFrame, ToFrame, Count) only sets the model; the view plays what the model says once
    // Active is true.
    a.setInteger("StartFrame", c.arg(0).asInt());
    a.setInteger("StopFrame", c.arg(1).asInt());
    a.setInteger("Repetitions", c.arg(2).asInt());
    a.setBoolean("Active", true);
}
void animStop(Runtime&, HostCall& c)
{
    componentSelf(c).setBoolean("Active", false);
}
void animReset(Runtime&, HostCall& c)
{
    vcl::Component& a = componentSelf(c);
    a.setBoolean("Active", false);
    a.setInteger("StartFrame", 1);
    // StopFrame becomes the clip's frame count, 0 when the file cannot be read.
    a.setInteger("StopFrame", aviFrames(a).count);
}
void animSeek(Runtime&, HostCall& c)
{
    vcl::Component& a = componentSelf(c);
    // Seek stops the clip and sets StartFrame only.
    a.setBoolean("Active", false);
    a.setInteger("StartFrame", c.arg(0).asInt());
}

constexpr BindingRow kRows[] = {
    method("TMCIObject", "BrowseForFile", mciBrowse),
    method("TMCIObject", "Play", mciPlay),
    method("TMCIObject", "Pause", mciPause),
    method("TMCIObject", "Resume", mciResume),
    method("TMCIObject", "Stop", mciStop),
    method("TMCIObject", "Open", mciOpen),
    method("TMCIObject", "Close", mciClose),
    method("TMCIObject", "Eject", mciEject),
    method("TMCIObject", "UpdateView", mciUpdateView),
    method("TMCIObject", "Tracks", mciTracks),
    method("TMCIObject", "TrackPosition", mciTrackPosition),
    method("TMCIObject", "TrackLength", mciTrackLength),
    method("TMCIObject", "Length", mciLength),
    method("TMCIObject", "CanPlay", mciCanPlay),
    method("TMCIObject", "CanEject", mciCanEject),
    method("TMCIObject", "DeviceID", mciDeviceId),
    getter("TMCIObject", "Position", mciGetPosition),
    setter("TMCIObject", "Position", mciSetPosition),
    getter("TMCIObject", "Mode", mciGetMode),
    getter("TMCIObject", "Start", mciGetStart),
    getter("TMCIObject", "StartPos", mciGetStartPos),
    setter("TMCIObject", "StartPos", mciSetStartPos),
    getter("TMCIObject", "EndPos", mciGetEndPos),
    setter("TMCIObject", "EndPos", mciSetEndPos),
    setter("TMCIObject", "FileName", mciSetFileName),
    method("TWindowsMediaPlayer", "Open", wmpOpen),
    method("TWindowsMediaPlayer", "Play", wmpPlay),
    method("TWindowsMediaPlayer", "Pause", wmpPause),
    method("TWindowsMediaPlayer", "Stop", wmpStop),
    method("TWindowsMediaPlayer", "GetCurrentFile", wmpCurrentFile),
    method("TWindowsMediaPlayer", "AboutBox", wmpAbout),
    method("TWindowsMediaPlayer", "Duration", wmpDuration),
    method("TWindowsMediaPlayer", "CanSeek", wmpCanSeek),
    method("TWindowsMediaPlayer", "HasError", wmpHasError),
    method("TWindowsMediaPlayer", "ErrorDescription", wmpErrorText),
    method("TWindowsMediaPlayer", "GetInterface", wmpInterface),
    method("TWindowsMediaPlayer", "Close", wmpClose),
    getter("TWindowsMediaPlayer", "CurrentPosition", wmpGetPosition),
    setter("TWindowsMediaPlayer", "CurrentPosition", wmpSetPosition),
    getter("TWindowsMediaPlayer", "Mute", wmpGetMute),
    setter("TWindowsMediaPlayer", "Mute", wmpSetMute),
    getter("TWindowsMediaPlayer", "FullScreen", wmpGetFullScreen),
    setter("TWindowsMediaPlayer", "FullScreen", wmpSetFullScreen),
    getter("TWindowsMediaPlayer", "WarningDescription", wmpWarning),
    method("TAnimate", "Play", animPlay),
    method("TAnimate", "Reset", animReset),
    method("TAnimate", "Seek", animSeek),
    method("TAnimate", "Stop", animStop),
    getter("TAnimate", "FrameCount", animFrameCount),
    getter("TAnimate", "FrameWidth", animFrameWidth),
    getter("TAnimate", "FrameHeight", animFrameHeight),
};

} // namespace

std::span<const BindingRow> mediaBindings()
{
    return kRows;
}

} // namespace player
