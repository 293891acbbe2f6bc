// Music and sounds: channels by handle on the audio engine (nothing plays, and every call answers 0
// or false, in a runtime without sound output), file tags, the audio settings dialog and the beep of
// a given pitch.
//
// PauseMusic pauses a playing channel and resumes a paused one: the library has no resume routine,
// and a script that paused a channel could otherwise never go on with it.
#include "player/bindings/sound_hook.h"
#include "platform/cd_drive.h"
#include "platform/path_macros.h"
#include "player/audio/audio_engine.h"
#include "player/audio/audio_files.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/media_files.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFormLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

namespace player {

// Empty names and anything containing "://" are returned untouched, so URLs reach the engine as
// given. Otherwise the name is tried as a native path first, and path macros are expanded only
// when nothing exists there, so a real file whose name merely looks like a macro is preferred.
std::string resolveMediaFile(const std::string& name)
{
    if (name.empty() || name.find("://") != std::string::npos)
        return name;
    std::error_code ec;
    const std::filesystem::path direct = nativePath(name);
    if (std::filesystem::exists(direct, ec))
        return direct.string();
    return nativePath(platform::ExpandPathMacros(name)).string();
}

namespace {

// 64 << 20 is 67,108,864 bytes, the largest body fetch keeps before it aborts the download.
constexpr qint64 kMaxFetchBytes = qint64(64) << 20;

bool isNetworkUrl(const std::string& name)
{
    for (const char* scheme : {"http://", "https://", "ftp://"})
        if (name.size() > std::strlen(scheme) &&
            QString::fromStdString(name.substr(0, std::strlen(scheme)))
                    .compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The whole body of a URL, or nothing (an error, a time-out, more than kMaxFetchBytes).
std::optional<std::string> fetch(const std::string& url)
{
    // A local manager and a nested QEventLoop make the download synchronous: the loop runs until
    // the reply's finished signal quits it. The transfer time-out is the engine's network time-out
    // option, but never less than 1000 ms.
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setTransferTimeout(std::max(1000, audio::engine().option(platform::kAudioNetTimeout)));
    // Redirects are followed, except those that would go from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = net.get(request);
    QByteArray data;
    bool tooLarge = false;
    QEventLoop loop;
    // Data is appended as it arrives, so the size cap can abort the transfer part-way instead of
    // after the whole body has been buffered.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        data += reply->readAll();
        if (data.size() > kMaxFetchBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would never emit finished again, and entering the loop
    // then would never return.
    if (!reply->isFinished())
        loop.exec();
    // Picks up whatever is still unread after the loop; an over-size reply that was aborted is not
    // read again.
    if (!tooLarge)
        data += reply->readAll();
    // An empty body also counts as failure, so a zero-length response gives nothing rather than an
    // empty sound.
    const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge && !data.isEmpty();
    delete reply;
    if (!ok)
        return std::nullopt;
    return data.toStdString();
}

} // namespace

// Local names go to the engine after resolveMediaFile. Network URLs are downloaded whole and
// handed over as bytes, with the URL as the name. A stopped engine or a failed download answers 0.
int playMedia(const std::string& name, const audio::PlayOptions& options)
{
    if (!isNetworkUrl(name))
        return audio::engine().play(resolveMediaFile(name), options);
    // Checked before fetching, so nothing is downloaded when the engine could not play it anyway.
    if (!audio::engine().running())
        return 0;
    auto bytes = fetch(name);
    if (!bytes)
        return 0;
    return audio::engine().playBytes(std::move(*bytes), name, options);
}

// Does nothing for an empty name or for one that does not resolve to an existing regular file. The
// handle play returns is dropped, so this sound cannot later be stopped or queried by handle.
void playMediaSoundOnce(const std::string& name)
{
    if (name.empty())
        return;
    const std::string file = resolveMediaFile(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(file), ec))
        return;
    audio::engine().play(file, {});
}

namespace {

// The hover label's sounds play here in every program that has the bindings.
const bool g_hoverSounds = (setSoundPlayer(&playMediaSoundOnce), true);

using audio::engine;
using pascal::HostCall;
using pascal::Value;

// Reads the handle at argument i and narrows the script's integer to int.
int handleArg(const HostCall& c, int i = 0)
{
    return static_cast<int>(c.arg(i).asInt());
}

// Volume and pan are read from arguments 1 and 2 only for the Ex variants; otherwise PlayOptions
// keeps its defaults. The result is whatever handle playMedia returns, 0 on the failures shown
// there.
void playWith(HostCall& c, bool loop, bool withLevels)
{
    audio::PlayOptions o;
    o.loop = loop;
    if (withLevels) {
        o.volume = static_cast<int>(c.arg(1).asInt());
        o.pan = static_cast<int>(c.arg(2).asInt());
    }
    c.result = Value::integer(playMedia(c.arg(0).asString(), o));
}
void playMusic(Runtime&, HostCall& c)
{
    playWith(c, false, false);
}
void playMusicLoop(Runtime&, HostCall& c)
{
    playWith(c, true, false);
}
void playMusicEx(Runtime&, HostCall& c)
{
    playWith(c, false, true);
}
void playMusicLoopEx(Runtime&, HostCall& c)
{
    playWith(c, true, true);
}

// Volume and panning slides, stepped on the UI thread.
struct Slide {
    // A QPointer turns null once the timer is destroyed, so endSlide never calls deleteLater on a
    // timer that is already gone.
    QPointer<QTimer> timer;
};
// A function-local static map keyed by channel handle. A handle has at most one slide, because
// slideAttributes ends any earlier one before it registers a new timer.
std::map<int, Slide>& slides()
{
    static std::map<int, Slide> s;
    return s;
}
// deleteLater is used because endSlide also runs inside the timer's own timeout handler. Deleting
// the sender there would destroy it, together with the lambda it is still running. Erasing the
// entry first lets a new slide on the same handle start cleanly.
void endSlide(int handle)
{
    auto it = slides().find(handle);
    if (it == slides().end())
        return;
    if (it->second.timer)
        it->second.timer->deleteLater();
    slides().erase(it);
}

// CD handles go to the CD drive code. For engine channels the slide is ended before stopping, so
// no timer is left for the handle.
void stopMusic(Runtime&, HostCall& c)
{
    if (isCdHandle(handleArg(c))) {
        stopCdHandle(handleArg(c));
        return;
    }
    endSlide(handleArg(c));
    engine().stop(handleArg(c));
}
// Acts as a toggle. Any state other than Paused, including a stopped or unknown handle, is passed
// to pause.
void pauseMusic(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    if (engine().state(h) == audio::ChannelState::Paused)
        engine().resume(h);
    else
        engine().pause(h);
}
void setVolume(Runtime&, HostCall& c)
{
    c.result = Value::boolean(engine().setMasterVolume(static_cast<int>(c.arg(0).asInt())));
}
void getVolume(Runtime&, HostCall& c)
{
    c.result = Value::integer(engine().masterVolume());
}
// The engine position is a double, and the cast truncates it: 12.9 becomes 12. GetLengthInSeconds
// rounds instead, so a length of 12.5 becomes 13.
void getPosition(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(engine().position(handleArg(c))));
}
// The script's integer goes to the engine unchanged as the position in seconds, the same unit the
// MCI seek code uses after dividing milliseconds by 1000.
void setPosition(Runtime&, HostCall& c)
{
    engine().setPosition(handleArg(c), static_cast<double>(c.arg(1).asInt()));
}
void lengthInSeconds(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(std::lround(engine().length(handleArg(c)))));
}

std::filesystem::path channelFile(int handle)
{
    const std::string f = engine().fileOf(handle);
    return f.rfind("file://", 0) == 0 ? std::filesystem::u8path(f.substr(7)) : std::filesystem::u8path(f);
}

// Uses the bit rate reported by soundFileInfo first. When that is not positive, it is estimated
// from file size and length: 4,000,000 bytes over 250 s gives 4e6 * 8 / 250 / 1000 = 128 kbit/s.
// If the size or the length cannot be had, the reported value is kept. An invalid handle gives 0.
void bitRate(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    if (!engine().valid(h)) {
        c.result = Value::integer(0);
        return;
    }
    const std::filesystem::path file = channelFile(h);
    int rate = audio::soundFileInfo(file).bitRate;
    if (rate <= 0) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        const double len = engine().length(h);
        if (!ec && len > 0)
            rate = static_cast<int>(std::lround(static_cast<double>(size) * 8 / len / 1000));
    }
    c.result = Value::integer(rate);
}
// True only for a valid handle whose file info reports exactly one channel.
void isMono(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    c.result = Value::boolean(engine().valid(h) && audio::soundFileInfo(channelFile(h)).channels == 1);
}
void musicFormat(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    c.result = Value::string(engine().valid(h) ? audio::soundFileInfo(channelFile(h)).format : std::string());
}

// Builds a record holding the given strings in order, followed by `extra` further fields for the
// caller to fill. With six strings and extra 1 the record has seven fields, and index 6 is the
// extra one.
Value stringRecord(std::initializer_list<std::string> fields, std::size_t extra = 0)
{
    pascal::RecRep* r = pascal::rep::newRec(fields.size() + extra);
    std::size_t i = 0;
    for (const std::string& f : fields)
        r->fields()[i++] = Value::string(f);
    Value v;
    v.adoptRec(r);
    return v;
}

// An invalid handle still yields a full record, built from a default Id3v1Tag. Field 6 is a
// 21-element array of empty strings, one for each ExtraInfo[0..20] slot.
void musicTags(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    audio::Id3v1Tag tag;
    if (engine().valid(h))
        tag = audio::readId3v1(channelFile(h));
    // Title, Artist, Album, Year, Comment, Genre, ExtraInfo[0..20].
    Value v = stringRecord(
        {tag.title, tag.artist, tag.album, tag.year, tag.comment, audio::genreName(tag.genre)}, 1);
    pascal::ArrRep* extra = pascal::rep::newArr(21);
    for (std::size_t i = 0; i < 21; ++i)
        extra->elems()[i] = Value::string("");
    Value arr;
    arr.adoptArr(extra);
    v.rawRec()->fields()[6] = arr;
    c.result = v;
}
// Reads the tag from a file name rather than a handle. The tag id comes first, and field 6 holds
// the genre as a number, whereas GetMusicTags gives the genre's name.
void readId3(Runtime&, HostCall& c)
{
    const audio::Id3v1Tag tag = audio::readId3v1(nativePath(c.arg(0).asString()));
    Value v = stringRecord({tag.id, tag.title, tag.artist, tag.album, tag.year, tag.comment}, 1);
    v.rawRec()->fields()[6] = Value::integer(tag.genre);
    c.result = v;
}
void genreByteToName(Runtime&, HostCall& c)
{
    c.result = Value::string(audio::genreName(static_cast<int>(c.arg(0).asInt())));
}

// The out variable (argument 1) is written only on success, so after a false result the script's
// variable keeps its earlier value. The two getters that follow work the same way.
void channelSampleRate(Runtime&, HostCall& c)
{
    int rate = 0;
    const bool ok = engine().sampleRate(handleArg(c), rate);
    if (ok)
        c.var(1) = Value::integer(rate);
    c.result = Value::boolean(ok);
}
void channelPanning(Runtime&, HostCall& c)
{
    int pan = 0;
    const bool ok = engine().panning(handleArg(c), pan);
    if (ok)
        c.var(1) = Value::integer(pan);
    c.result = Value::boolean(ok);
}
void channelVolume(Runtime&, HostCall& c)
{
    int v = 0;
    const bool ok = engine().volume(handleArg(c), v);
    if (ok)
        c.var(1) = Value::integer(v);
    c.result = Value::boolean(ok);
}
// The three setters pass the value straight to the engine and return its success flag.
void setChannelSampleRate(Runtime&, HostCall& c)
{
    c.result = Value::boolean(engine().setSampleRate(handleArg(c), static_cast<int>(c.arg(1).asInt())));
}
void setChannelPanning(Runtime&, HostCall& c)
{
    c.result = Value::boolean(engine().setPanning(handleArg(c), static_cast<int>(c.arg(1).asInt())));
}
void setChannelVolume(Runtime&, HostCall& c)
{
    c.result = Value::boolean(engine().setVolume(handleArg(c), static_cast<int>(c.arg(1).asInt())));
}
void cpuUsed(Runtime&, HostCall& c)
{
    c.result = Value::real(engine().cpuUsage());
}
void lastError(Runtime&, HostCall& c)
{
    c.result = Value::integer(engine().lastError());
}
// A CD handle reports 1 while playing and 0 otherwise. An engine channel reports the integer value
// of its ChannelState.
void musicStatus(Runtime&, HostCall& c)
{
    if (isCdHandle(handleArg(c))) {
        c.result = Value::integer(cdHandlePlaying(handleArg(c)) ? 1 : 0);
        return;
    }
    c.result = Value::integer(static_cast<int>(engine().state(handleArg(c))));
}

// MusicSlideAttributes(Handle, Freq, Volume, Pan, Time): slides to the values given over Time
// milliseconds; -1 leaves the rate or the volume as it is, -101 the panning. The sample rate cannot
// change here.
void slideAttributes(Runtime&, HostCall& c)
{
    const int h = handleArg(c);
    const auto freq = c.arg(1).asInt();
    const int toVolume = static_cast<int>(c.arg(2).asInt());
    const int toPan = static_cast<int>(c.arg(3).asInt());
    // Negative times are clamped to 0, which takes the branch that applies the end values at once.
    const int time = static_cast<int>(std::max<std::int64_t>(0, c.arg(4).asInt()));
    int fromVolume = 0, fromPan = 0;
    // If the handle's volume cannot be read, the call fails before anything changes. If the
    // panning cannot be read, fromPan stays 0.
    if (!engine().volume(h, fromVolume)) {
        c.result = Value::boolean(false);
        return;
    }
    engine().panning(h, fromPan);
    // A positive Freq is set at once through setSampleRate and is not slid; a refusal fails the
    // call before any slide starts.
    if (freq > 0 && !engine().setSampleRate(h, static_cast<int>(freq))) {
        c.result = Value::boolean(false);
        return;
    }
    // Ends any slide already running on this handle, so two timers never adjust the same channel.
    endSlide(h);
    // Interpolates linearly: at t = 0.5, a volume going from 20 to 80 is 20 + 60 * 0.5 = 50.
    // Negative volume targets are skipped, and so are pan targets outside -100..100, which is why
    // -101 leaves the panning as it is.
    auto apply = [h, fromVolume, fromPan, toVolume, toPan](double t) {
        if (toVolume >= 0)
            engine().setVolume(h, static_cast<int>(std::lround(fromVolume + (toVolume - fromVolume) * t)));
        if (toPan >= -100 && toPan <= 100)
            engine().setPanning(h, static_cast<int>(std::lround(fromPan + (toPan - fromPan) * t)));
    };
    if (time == 0) {
        apply(1.0);
        c.result = Value::boolean(true);
        return;
    }
    // The timer is parented to the application so it outlives this call, and it ticks every 20 ms.
    // Progress comes from elapsed time, not from the number of ticks, so late ticks catch up: a
    // 1000 ms slide at 510 ms elapsed uses t = 0.51.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The timer is the connection's context, so the connection is removed when the timer is
    // deleted. The clock is held in a shared_ptr because the lambda is copied into the connection.
    QObject::connect(timer, &QTimer::timeout, timer, [h, apply, clock, time] {
        const double t = std::min(1.0, static_cast<double>(clock->elapsed()) / time);
        // Once the channel is gone, the slide ends without touching it again.
        if (!engine().valid(h)) {
            endSlide(h);
            return;
        }
        apply(t);
        if (t >= 1.0)
            endSlide(h);
    });
    slides()[h].timer = timer;
    timer->start();
    c.result = Value::boolean(true);
}

// The result is set before the scan, so a list object is returned even when the folder cannot be
// read. Errors end the iteration quietly. The second argument chooses a recursive scan that skips
// folders it may not enter, and the paths found are sorted as full strings.
void searchForMusic(Runtime& rt, HostCall& c)
{
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    const std::filesystem::path root = nativePath(c.arg(0).asString());
    std::vector<std::string> found;
    std::error_code ec;
    auto take = [&found](const std::filesystem::directory_entry& e) {
        std::error_code fec;
        if (e.is_regular_file(fec) && audio::isSoundFileName(e.path().filename().string()))
            found.push_back(e.path().string());
    };
    if (c.arg(1).asBool()) {
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            take(*it);
    } else {
        for (auto it = std::filesystem::directory_iterator(root, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            take(*it);
    }
    std::sort(found.begin(), found.end());
    for (const std::string& f : found)
        list->add(f);
}

// Each file becomes a WAV file of the same name beside it; true when every one was converted.
void convertToWav(Runtime&, HostCall& c)
{
    // A missing list object gives false. A file whose name already ends in .wav is not converted
    // and counts as done only if soundFileInfo reports "WAV". The engine call is placed before `&&
    // all`, so every file is still tried after an earlier failure.
    auto* files = c.arg(0).objectAs<StringsObject>();
    bool all = files != nullptr;
    for (std::size_t i = 0; files && i < files->count(); ++i) {
        const std::filesystem::path src = std::filesystem::u8path(resolveMediaFile(files->at(i)));
        std::filesystem::path dst = src;
        dst.replace_extension(".wav");
        if (dst == src) {
            all = all && audio::soundFileInfo(src).format == "WAV";
            continue;
        }
        all = engine().convertToWav(src.string(), dst.string()) && all;
    }
    c.result = Value::boolean(all);
}

// The playback buffer, network time-out and buffer, and the output device; OK applies them and
// stores them for this program.
void settingsDialog(Runtime&, HostCall& c)
{
    // Answers false without showing a dialog when the engine is not running, and also when the
    // dialog is cancelled. Every widget is parented to the stack-allocated dialog and goes away
    // with it.
    audio::AudioEngine& e = engine();
    if (!e.running()) {
        c.result = Value::boolean(false);
        return;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Audio settings"));
    auto* form = new QFormLayout(&dialog);
    // The accessible name drops the '&' that marks the shortcut key in the visible label.
    auto spin = [&form, &dialog](const QString& label, int value, int max) {
        auto* s = new QSpinBox(&dialog);
        s->setRange(0, max);
        s->setValue(value);
        s->setAccessibleName(QString(label).remove('&'));
        form->addRow(label, s);
        return s;
    };
    QSpinBox* buffer = spin(QStringLiteral("&Playback buffer (ms):"), e.option(platform::kAudioBuffer), 5000);
    QSpinBox* timeout =
        spin(QStringLiteral("Network &time-out (ms):"), e.option(platform::kAudioNetTimeout), 600000);
    QSpinBox* netBuffer =
        spin(QStringLiteral("&Network buffer (ms):"), e.option(platform::kAudioNetBuffer), 600000);
    auto* device = new QComboBox(&dialog);
    // The default device has item data -1, and the listed devices are numbered from 1 in
    // deviceNames order. findData selects the current device, falling back to index 0 (the
    // default) when it is not in the list.
    device->addItem(QStringLiteral("Default device"), -1);
    const auto names = e.deviceNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        device->addItem(QString::fromStdString(names[i]), static_cast<int>(i + 1));
    device->setCurrentIndex(std::max(0, device->findData(e.device())));
    device->setAccessibleName(QStringLiteral("Output device"));
    form->addRow(QStringLiteral("Output &device:"), device);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        c.result = Value::boolean(false);
        return;
    }
    // The three options are stored before startDevice is called, and the call's result is
    // startDevice's success.
    e.setOption(platform::kAudioBuffer, buffer->value());
    e.setOption(platform::kAudioNetTimeout, timeout->value());
    e.setOption(platform::kAudioNetBuffer, netBuffer->value());
    c.result = Value::boolean(e.startDevice(device->currentData().toInt()));
}

void soundCardInstalled(Runtime&, HostCall& c)
{
    c.result = Value::boolean(engine().running());
}

// BuzzerSound(Frequency, Delay): a tone of that pitch for Delay milliseconds; the call returns when
// it has sounded, as the system's beep does.
void buzzer(Runtime& rt, HostCall& c)
{
    // Pitch is clamped to 37..20000 Hz and duration to 0..60000 ms. At 22050 samples per second,
    // 500 ms gives 22050 * 500 / 1000 = 11025 samples of a sine wave with amplitude 8000.
    const auto freq = std::clamp<std::int64_t>(c.arg(0).asInt(), 37, 20000);
    const auto ms = std::clamp<std::int64_t>(c.arg(1).asInt(), 0, 60000);
    if (ms == 0 || !engine().running())
        return;
    constexpr int kToneRate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kToneRate * ms / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * static_cast<double>(freq) * static_cast<double>(i) / kToneRate));
    const int h = engine().playSamples(std::move(samples), kToneRate, {});
    QElapsedTimer clock;
    clock.start();
    // Waits on the calling thread in 5 ms sleeps until the duration has passed, the channel is no
    // longer playing, or playSamples returned 0. The channel is then stopped in every case.
    while (h && clock.elapsed() < ms && engine().state(h) == audio::ChannelState::Playing)
        QThread::msleep(5);
    engine().stop(h);
    (void)rt;
}

// ---- MCI command strings on the audio engine and the CD drives
//
// The commands scripts send for sound: open FILE [type T] [alias A], play A [from N] [to N] [repeat],
// pause, resume, stop, seek A to start|end|N, status A mode|length|position|ready, setaudio A volume
// to N (0 to 1000), close A|all, and set cdaudio door open|closed. Times are milliseconds. A command
// that fails answers false with the error's number and text.

struct MciDevice {
    // The path resolved at open. handle stays 0 until play, and is reset to 0 by stop.
    std::string file;
    int handle = 0;
    double from = 0;
};
// Function-local static map of open devices, keyed by lower-cased alias.
std::map<std::string, MciDevice>& mciDevices()
{
    static std::map<std::string, MciDevice> m;
    return m;
}

// Splits on whitespace, and a double-quoted run becomes one word without its quotes: `open "my
// song.mp3" alias s` gives open, my song.mp3, alias, s. A quote that is never closed takes the
// rest of the text.
std::vector<std::string> mciWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        if (text[i] == '"') {
            const auto end = text.find('"', i + 1);
            words.push_back(text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            const auto start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A code of 0 means success; text carries the command's answer or the error message.
struct MciResult {
    int code = 0; // MMSYSERR_NOERROR
    std::string text;
};

// Any code not listed gets the out-of-range text.
MciResult mciError(int code)
{
    switch (code) {
    case 261:
        return {code, "The specified command was not recognized by the driver."};
    case 263:
        return {code, "The specified device is not open or is not recognized by MCI."};
    case 274:
        return {code, "The specified command requires a parameter. Please supply one."};
    case 275:
        return {code, "Cannot find the specified file. Make sure the path and filename are correct."};
    case 277:
        return {code, "A problem occurred in initializing MCI. Try restarting the system."};
    default:
        return {code, "The specified parameter is out of range for the specified command."};
    }
}

// A command needs at least a verb and a name: no words gives 261 and a single word gives 274.
// option searches case-insensitively from the third word on and returns the following word as
// written; flag only tests whether the word is present.
MciResult mciCommand(const std::string& text)
{
    const std::vector<std::string> w = mciWords(text);
    if (w.size() < 2)
        return mciError(w.empty() ? 261 : 274);
    const std::string verb = lower(w[0]);
    const std::string name = lower(w[1]);
    auto option = [&w](const char* key) -> std::string {
        for (std::size_t i = 2; i + 1 < w.size(); ++i)
            if (lower(w[i]) == key)
                return w[i + 1];
        return {};
    };
    auto flag = [&w](const char* key) {
        for (std::size_t i = 2; i < w.size(); ++i)
            if (lower(w[i]) == key)
                return true;
        return false;
    };
    auto& devices = mciDevices();
    // Only the first CD drive found is used.
    if (verb == "set" && name == "cdaudio") {
        const auto drives = platform::cdDrives();
        if (drives.empty())
            return mciError(263);
        const std::string door = lower(option("door"));
        if (door == "open")
            return platform::cdOpenTray(drives.front()) ? MciResult{} : mciError(277);
        if (door == "closed")
            return platform::cdCloseTray(drives.front()) ? MciResult{} : mciError(277);
        return mciError(274);
    }
    // The alias defaults to the lower-cased file word, and opening an alias again replaces its
    // entry. Success answers "1".
    if (verb == "open") {
        const std::string file = resolveMediaFile(w[1]);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::u8path(file), ec))
            return mciError(275);
        const std::string alias = option("alias").empty() ? lower(w[1]) : lower(option("alias"));
        devices[alias] = MciDevice{file, 0, 0};
        return {0, "1"};
    }
    // Stops every device's channel and forgets all devices.
    if (verb == "close" && name == "all") {
        for (auto& [n, d] : devices)
            engine().stop(d.handle);
        devices.clear();
        return {};
    }
    // Every other verb needs an alias that is open, otherwise 263.
    auto it = devices.find(name);
    if (it == devices.end())
        return mciError(263);
    MciDevice& d = it->second;
    if (verb == "close") {
        engine().stop(d.handle);
        devices.erase(it);
        return {};
    }
    // A paused channel with no "from" is resumed. Otherwise the old channel is stopped and the
    // file is played from the start. A failed play gives 277 when the engine reports its init
    // error and 275 otherwise. "from 1500" seeks to 1.5 s.
    if (verb == "play") {
        if (engine().state(d.handle) == audio::ChannelState::Paused && option("from").empty()) {
            engine().resume(d.handle);
            return {};
        }
        engine().stop(d.handle);
        audio::PlayOptions o;
        o.loop = flag("repeat");
        d.handle = engine().play(d.file, o);
        if (!d.handle)
            return mciError(engine().lastError() == audio::kErrorInit ? 277 : 275);
        const std::string from = option("from");
        if (!from.empty())
            engine().setPosition(d.handle, std::atof(from.c_str()) / 1000.0);
        return {};
    }
    // stop forgets the handle, so the next play starts afresh; pause keeps it for resume or play.
    if (verb == "pause" || verb == "stop") {
        if (verb == "stop") {
            engine().stop(d.handle);
            d.handle = 0;
        } else {
            engine().pause(d.handle);
        }
        return {};
    }
    if (verb == "resume") {
        engine().resume(d.handle);
        return {};
    }
    // "start" is 0, "end" is the engine's length, and anything else is milliseconds / 1000. Only
    // an existing channel is moved, and nothing is stored for a device that has not been played.
    if (verb == "seek") {
        const std::string to = lower(option("to"));
        if (to.empty())
            return mciError(274);
        const double seconds = to == "start" ? 0
                               : to == "end" ? engine().length(d.handle)
                                             : std::atof(to.c_str()) / 1000;
        if (d.handle)
            engine().setPosition(d.handle, seconds);
        return {};
    }
    // Maps MCI's 0..1000 onto the engine by integer division: 750 becomes 75.
    if (verb == "setaudio") {
        const std::string v = option("to");
        if (v.empty())
            return mciError(274);
        engine().setVolume(d.handle, std::atoi(v.c_str()) / 10);
        return {};
    }
    // status needs a third word, and "ready" always answers "true".
    if (verb == "status" && w.size() >= 3) {
        const std::string what = lower(w[2]);
        if (what == "mode") {
            switch (engine().state(d.handle)) {
            case audio::ChannelState::Playing:
                return {0, "playing"};
            case audio::ChannelState::Paused:
                return {0, "paused"};
            default:
                return {0, "stopped"};
            }
        }
        if (what == "ready")
            return {0, "true"};
        if (what == "length" || what == "position") {
            int h = d.handle;
            // Plays the file at volume 0 just long enough to read its length, then stops it. The
            // length is given in milliseconds: 3.2105 s becomes "3211".
            if (!h && what == "length") { // the length of a file not yet played
                audio::PlayOptions silent;
                silent.volume = 0;
                h = engine().play(d.file, silent);
                const double len = engine().length(h);
                engine().stop(h);
                return {0, std::to_string(std::lround(len * 1000))};
            }
            const double s = what == "length" ? engine().length(h) : engine().position(h);
            return {0, std::to_string(std::lround(s * 1000))};
        }
        return mciError(274);
    }
    return mciError(261);
}

// Variable 1 receives the answer text and variable 2 the code; the result is true only for code 0.
void sendMciString(Runtime&, HostCall& c)
{
    const MciResult r = mciCommand(c.arg(0).asString());
    c.var(1) = Value::string(r.text);
    c.var(2) = Value::integer(r.code);
    c.result = Value::boolean(r.code == 0);
}

// Maps each script-visible routine name to its handler.
constexpr BindingRow kRows[] = {
    routine("PlayMusic", playMusic),
    routine("PlayMusicLoop", playMusicLoop),
    routine("PlayMusicEx", playMusicEx),
    routine("PlayMusicLoopEx", playMusicLoopEx),
    routine("StopMusic", stopMusic),
    routine("PauseMusic", pauseMusic),
    routine("SetVolume", setVolume),
    routine("GetVolume", getVolume),
    routine("GetPosition", getPosition),
    routine("SetPosition", setPosition),
    routine("GetLengthInSeconds", lengthInSeconds),
    routine("GetBitRate", bitRate),
    routine("IsMono", isMono),
    routine("GetMusicFormat", musicFormat),
    routine("GetMusicTags", musicTags),
    routine("ReadID3V1Tag", readId3),
    routine("GenreByteToName", genreByteToName),
    routine("GetChannelSampleRate", channelSampleRate),
    routine("GetChannelPanning", channelPanning),
    routine("GetChannelVolume", channelVolume),
    routine("SetChannelSampleRate", setChannelSampleRate),
    routine("SetChannelPanning", setChannelPanning),
    routine("SetChannelVolume", setChannelVolume),
    routine("GetCPUUsedByMusic", cpuUsed),
    routine("GetLastBassError", lastError),
    routine("MusicStatus", musicStatus),
    routine("MusicSlideAttributes", slideAttributes),
    routine("SearchForMusic", searchForMusic),
    routine("ConvertAudioToWAV", convertToWav),
    routine("BassSettingsDialog", settingsDialog),
    routine("SoundCardInstalled", soundCardInstalled),
    routine("BuzzerSound", buzzer),
    routine("SendMCIString", sendMciString),
};

} // namespace

// Returns a view over the static table above, which lives for the whole program.
std::span<const BindingRow> audioBindings()
{
    return kRows;
}

} // namespace player
