// The audio engine on SDL2_mixer.
//
// Short files are decoded whole into chunks and mixed on channels of their own, so any number play
// at once with their own volume and panning; modules and long files are streamed as SDL's one music
// stream (starting another one ends the one before). A position inside a chunk is played from a view
// into the decoded samples, so seeking costs no copy.
//
// SDL reports the end of a channel on its audio thread, or on the calling thread while a halt holds
// the audio lock; the report only posts the channel and a play number to the UI thread, where the
// channel is looked up, so no lock of ours is ever taken inside SDL's.
//
// The settings map to SDL's choices: the playback buffer (milliseconds) to the chunk size of the
// output, the device number to the output device of that number (0 or -1: the default device). SDL
// opens no network streams: sounds on the network come as bytes (playBytes), fetched by the bindings
// within the network time-out; the network buffer is kept and reported.
#include "platform/whole_file.h"
#include "player/audio/audio_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>

namespace player::audio {
namespace {

// The rate asked for when the output opens; SDL_AUDIO_ALLOW_ANY_CHANGE lets SDL choose another,
// and the rate in use is read back into m_freq.
constexpr int kRate = 44100;
// Mixer channels allocated on open; start() refuses any channel at or above this so g_channelPlay
// can be indexed by it.
constexpr int kMixChannels = 32;
// 8 * 1024 * 1024 = 8 388 608 bytes; a 9 MiB file skips Mix_LoadWAV and goes straight to
// Mix_LoadMUS.
constexpr std::uintmax_t kChunkLimit = 8u * 1024 * 1024; // larger files are streamed

// One play counter per mixer channel, raised on each start there; an end report carries the count
// read when SDL reported it, so a late report about an earlier sound on a reused mixer channel
// matches no Channel. Atomic because SDL's thread reads it.
std::array<std::atomic<std::uint32_t>, kMixChannels> g_channelPlay{};
// The same counter for the single music stream.
std::atomic<std::uint32_t> g_musicPlay{0};

class SdlEngine;
// The engine the posted end reports go to: set by the constructor, cleared by the destructor, so
// reports delivered afterwards are dropped.
SdlEngine* g_engine = nullptr;

void channelFinished(int channel);
void musicFinished();

std::string localFile(const std::string& name)
{
    if (name.rfind("file://", 0) == 0)
        return name.substr(7);
    return name;
}

class SdlEngine final : public AudioEngine {
public:
    SdlEngine() { g_engine = this; }
    // closeOutput halts and frees every channel and unhooks the callbacks before the audio
    // subsystem is quit; g_engine is cleared last.
    ~SdlEngine() override
    {
        closeOutput();
        if (m_sdlStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_engine = nullptr;
    }

    // SDL is started lazily and only once: a failed start is not retried because m_tried stays
    // true, and later calls only report whether the output is open.
    bool running() override
    {
        if (!m_tried) {
            m_tried = true;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                m_sdlStarted = true;
                // The result of Mix_Init is not checked; a format whose decoder did not load fails
                // later at load time with kErrorFileForm.
                Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MOD | MIX_INIT_FLAC);
                openOutput();
            }
        }
        return m_open;
    }
    int lastError() const override { return m_error; }

    int play(const std::string& name, const PlayOptions& options) override
    {
        if (!running())
            return fail(kErrorInit);
        const std::string file = localFile(name);
        if (name.find("://") != std::string::npos && name.rfind("file://", 0) != 0)
            return fail(kErrorNotAvailable); // SDL opens no network streams
        std::error_code ec;
        // A name that cannot be sized (for example one that does not exist) fails here with
        // kErrorFileOpen before any decoding is tried.
        const auto size = std::filesystem::file_size(std::filesystem::u8path(file), ec);
        if (ec)
            return fail(kErrorFileOpen);
        Channel ch;
        ch.file = name;
        ch.loop = options.loop;
        ch.volume = std::clamp(options.volume, 0, 100);
        ch.pan = std::clamp(options.pan, -100, 100);
        // Within the limit the file is first decoded whole; if that fails for any reason, or the
        // file is larger, it is opened as a music stream, and only when both fail is
        // kErrorFileForm reported.
        if (size <= kChunkLimit)
            ch.chunk = Mix_LoadWAV(file.c_str());
        if (!ch.chunk) {
            ch.music = Mix_LoadMUS(file.c_str());
            if (!ch.music)
                return fail(kErrorFileForm);
        }
        // Handles count up from 1, leaving 0 free to mean failure, which is what fail() returns.
        const int handle = m_next++;
        // The Channel is placed in the map before start, so start and the end reports work on the
        // stored entry, whose address std::map keeps stable; on failure the SDL objects are freed
        // and the entry erased.
        auto& c = m_channels.emplace(handle, std::move(ch)).first->second;
        if (!start(c, c.chunk, c.loop ? -1 : 0)) {
            release(c);
            m_channels.erase(handle);
            return fail(kErrorUnknown);
        }
        m_error = kErrorOk;
        return handle;
    }

    int playBytes(std::string bytes, const std::string& name, const PlayOptions& options) override
    {
        if (!running())
            return fail(kErrorInit);
        // SDL_RWFromConstMem takes an int size, so byte strings longer than INT32_MAX are refused,
        // as is an empty one.
        if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
            return fail(kErrorFileForm);
        const int handle = m_next++;
        // The entry is created first and the bytes are moved into it before any RWops points at
        // them, so those pointers stay valid as long as the entry lives.
        Channel& c = m_channels[handle];
        c.file = name;
        c.loop = options.loop;
        c.volume = std::clamp(options.volume, 0, 100);
        c.pan = std::clamp(options.pan, -100, 100);
        c.bytes = std::move(bytes); // kept while a music stream reads from it
        const auto size = static_cast<int>(c.bytes.size());
        if (c.bytes.size() <= kChunkLimit)
            c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.bytes.data(), size), 1);
        if (!c.chunk)
            c.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(c.bytes.data(), size), 1);
        // Here a failed start is reported as kErrorFileForm too, unlike play(), which reports it
        // as kErrorUnknown.
        if ((!c.chunk && !c.music) || !start(c, c.chunk, c.loop ? -1 : 0)) {
            release(c);
            m_channels.erase(handle);
            return fail(kErrorFileForm);
        }
        m_error = kErrorOk;
        return handle;
    }

    void stop(int handle) override
    {
        auto it = m_channels.find(handle);
        if (it == m_channels.end()) {
            m_error = kErrorHandle;
            return;
        }
        // Halting before release stops SDL reading the samples before they are freed.
        halt(it->second);
        release(it->second);
        m_channels.erase(it);
        m_error = kErrorOk;
    }

    bool pause(int handle) override
    {
        Channel* c = find(handle);
        // An unknown handle returns false with kErrorHandle set by find; a known handle that is
        // not Playing returns false with kErrorOk.
        if (!c || c->state != ChannelState::Playing)
            return c ? ok(false) : false;
        // Mix_PauseMusic pauses the one music stream, which belongs to whichever music channel
        // started last.
        if (c->music)
            Mix_PauseMusic();
        else
            Mix_Pause(c->mixChannel);
        // The position is frozen here so position() can report it while the clock keeps running.
        c->pausedAt = elapsed(*c);
        c->state = ChannelState::Paused;
        return ok(true);
    }

    bool resume(int handle) override
    {
        Channel* c = find(handle);
        if (!c || c->state != ChannelState::Paused)
            return c ? ok(false) : false;
        if (c->music)
            Mix_ResumeMusic();
        else
            Mix_Resume(c->mixChannel);
        // Restarting the clock with base = pausedAt makes elapsed() count on from the frozen
        // position.
        c->clock.restart();
        c->base = c->pausedAt;
        c->state = ChannelState::Playing;
        return ok(true);
    }

    ChannelState state(int handle) override
    {
        Channel* c = find(handle);
        return c ? c->state : ChannelState::Stopped;
    }
    bool valid(int handle) const override { return m_channels.count(handle) != 0; }
    std::string fileOf(int handle) const override
    {
        auto it = m_channels.find(handle);
        return it == m_channels.end() ? std::string() : it->second.file;
    }

    double length(int handle) override
    {
        Channel* c = find(handle);
        if (!c)
            return 0;
        // A negative duration from SDL (unknown) is reported as 0.
        if (c->music)
            return std::max(0.0, Mix_MusicDuration(c->music));
        // Length of a chunk from its decoded bytes: alen 352800 at 176400 bytes per second is 2.0
        // s.
        return c->chunk->alen / bytesPerSecond();
    }

    double position(int handle) override
    {
        Channel* c = find(handle);
        if (!c)
            return 0;
        // A music channel uses SDL's own position when SDL reports one; otherwise it falls back to
        // the clock.
        if (c->music && c->state != ChannelState::Stopped) {
            const double p = Mix_GetMusicPosition(c->music);
            if (p >= 0)
                return p;
        }
        const double len = length(handle);
        // Paused and Stopped channels report pausedAt, which ended() sets to the full length; a
        // playing one reports base plus time on the clock.
        double p = c->state == ChannelState::Paused ? c->pausedAt : elapsed(*c);
        if (c->state == ChannelState::Stopped)
            p = c->pausedAt;
        // A looping channel wraps: at 2.5 s on a 1.0 s sound it reports 0.5; otherwise the value
        // is capped at the length.
        if (c->loop && len > 0)
            p = std::fmod(p, len);
        return len > 0 ? std::min(p, len) : p;
    }

    bool setPosition(int handle, double seconds) override
    {
        Channel* c = find(handle);
        if (!c)
            return false;
        const double len = length(handle);
        // The upper bound is checked only when a length is known, so music of unknown duration
        // accepts any non-negative time.
        if (seconds < 0 || (len > 0 && seconds > len)) {
            m_error = kErrorPosition;
            return false;
        }
        // Remembered because start() sets Playing; the channel is paused again at the end.
        const bool paused = c->state == ChannelState::Paused;
        if (c->music) {
            // A stopped music channel is restarted first, taking the stream over from any other
            // music channel, and then seeked.
            if (c->state == ChannelState::Stopped)
                start(*c, nullptr, c->loop ? -1 : 0);
            if (Mix_SetMusicPosition(seconds) != 0) {
                m_error = kErrorPosition;
                return false;
            }
        } else {
            // Play from a view into the decoded samples, frame aligned.
            const int frame = m_channelsOut * bytesPerSample();
            // Bytes from seconds, cut to whole frames so the channels stay in order: with 2
            // channels of 2 bytes, a computed 17643 becomes 17640.
            auto offset = static_cast<Uint32>(seconds * bytesPerSecond());
            offset -= offset % static_cast<Uint32>(frame);
            // Clamped to the decoded length, so the view never starts past the samples; at exactly
            // the end it is empty.
            offset = std::min(offset, c->chunk->alen);
            // The old mixer channel stops and the previous view is freed before the new view plays
            // once; ended() brings a looping channel back to its start.
            halt(*c);
            freeView(*c);
            // The view points into the chunk's samples, so the chunk must outlive it; release()
            // frees the view first.
            c->view = Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset);
            if (!c->view || !start(*c, c->view, 0)) {
                m_error = kErrorUnknown;
                return false;
            }
        }
        // start() reset base to 0, so the requested time is set afterwards and the clock counts on
        // from it.
        c->base = seconds;
        c->clock.restart();
        // Re-pausing after the start restores the earlier state and freezes pausedAt at the new
        // position.
        if (paused)
            pause(handle);
        return ok(true);
    }

    bool volume(int handle, int& v) override
    {
        Channel* c = find(handle);
        if (!c)
            return false;
        v = c->volume;
        return ok(true);
    }
    bool setVolume(int handle, int v) override
    {
        Channel* c = find(handle);
        if (!c)
            return false;
        // Stored clamped and applied at once together with the master volume.
        c->volume = std::clamp(v, 0, 100);
        applyVolume(*c);
        return ok(true);
    }
    bool panning(int handle, int& pan) override
    {
        Channel* c = find(handle);
        if (!c)
            return false;
        pan = c->pan;
        return ok(true);
    }
    bool setPanning(int handle, int pan) override
    {
        Channel* c = find(handle);
        if (!c)
            return false;
        if (c->music) { // SDL pans the music stream only together with everything else
            m_error = kErrorNotAvailable;
            return false;
        }
        c->pan = std::clamp(pan, -100, 100);
        applyPan(*c);
        return ok(true);
    }
    bool sampleRate(int handle, int& rate) override
    {
        if (!find(handle))
            return false;
        // The rate the output actually opened with, the same for every handle.
        rate = m_freq;
        return ok(true);
    }
    bool setSampleRate(int handle, int) override
    {
        if (!find(handle))
            return false;
        m_error = kErrorNotAvailable; // SDL_mixer plays every channel at the output's rate
        return false;
    }

    int masterVolume() override { return m_master; }
    bool setMasterVolume(int v) override
    {
        // fail() returns 0, so this comparison yields false.
        if (!running())
            return fail(kErrorInit) != 0;
        m_master = std::clamp(v, 0, 100);
        // The effective volume is the product of channel and master, so every channel is
        // reapplied.
        for (auto& [h, c] : m_channels)
            applyVolume(c);
        return ok(true);
    }

    void setEndListener(std::function<void(int)> listener) override { m_endListener = std::move(listener); }

    bool convertToWav(const std::string& source, const std::string& target) override
    {
        if (!running())
            return fail(kErrorInit) != 0;
        // The chunk is decoded to the output's format, so the header names m_freq and
        // m_channelsOut; the file is then written atomically.
        Mix_Chunk* chunk = Mix_LoadWAV(localFile(source).c_str());
        if (!chunk)
            return fail(kErrorFileForm) != 0;
        std::string wav = wavHeader(chunk->alen, m_freq, m_channelsOut);
        wav.append(reinterpret_cast<const char*>(chunk->abuf), chunk->alen);
        Mix_FreeChunk(chunk);
        if (!platform::writeFileAtomically(std::filesystem::u8path(target), wav))
            return fail(kErrorFileOpen) != 0;
        return ok(true);
    }

    int playSamples(std::vector<std::int16_t> samples, int rate, const PlayOptions& options) override
    {
        if (!running())
            return fail(kErrorInit);
        // Build a WAV in memory and let SDL convert it to the output's format.
        std::string wav = wavHeader(static_cast<std::uint32_t>(samples.size() * 2), rate, 1);
        wav.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
        // freesrc is 1, so SDL closes the memory RWops after loading.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk)
            return fail(kErrorFileForm);
        Channel ch;
        ch.chunk = chunk;
        ch.loop = options.loop;
        ch.volume = std::clamp(options.volume, 0, 100);
        ch.pan = std::clamp(options.pan, -100, 100);
        const int handle = m_next++;
        auto& c = m_channels.emplace(handle, std::move(ch)).first->second;
        if (!start(c, c.chunk, c.loop ? -1 : 0)) {
            release(c);
            m_channels.erase(handle);
            return fail(kErrorUnknown);
        }
        return handle;
    }

    std::vector<std::string> deviceNames() override
    {
        std::vector<std::string> out;
        if (!running())
            return out;
        // Output devices only; the name at SDL index i belongs to device number i + 1 in
        // openOutput.
        const int n = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < n; ++i)
            if (const char* name = SDL_GetAudioDeviceName(i, 0))
                out.emplace_back(name);
        return out;
    }

    double cpuUsage() override
    {
        // std::clock measures the whole process's CPU time; the share is that time over the wall
        // time since the previous call: 50 ms of CPU in 1000 ms gives 5%. The first call has no
        // interval and gives 0, as does any call with nothing Playing.
        const std::clock_t now = std::clock();
        const qint64 wall = m_cpuClock.isValid() ? m_cpuClock.restart() : 0;
        if (!m_cpuClock.isValid())
            m_cpuClock.start();
        const double used =
            wall > 0 ? (now - m_cpuLast) * 1000.0 / CLOCKS_PER_SEC / static_cast<double>(wall) : 0;
        m_cpuLast = now;
        bool playing = false;
        for (auto& [h, c] : m_channels)
            playing = playing || c.state == ChannelState::Playing;
        return playing ? std::clamp(used * 100.0, 0.0, 100.0) : 0.0;
    }

    // ---- AudioConfig
    int option(int id) const override
    {
        switch (id) {
        case platform::kAudioBuffer:
            return m_bufferMs;
        case platform::kAudioNetTimeout:
            return m_netTimeout;
        case platform::kAudioNetBuffer:
            return m_netBuffer;
        default:
            return 0;
        }
    }
    void setOption(int id, int value) override
    {
        switch (id) {
        case platform::kAudioBuffer:
            // Clamped to 10–5000 ms; it takes effect when the output next opens, through
            // startDevice.
            m_bufferMs = std::clamp(value, 10, 5000);
            break;
        case platform::kAudioNetTimeout:
            // The network values are only stored and reported here.
            m_netTimeout = std::max(0, value);
            break;
        case platform::kAudioNetBuffer:
            m_netBuffer = std::max(0, value);
            break;
        default:
            break;
        }
    }
    int device() const override { return m_device; }
    bool startDevice(int device) override
    {
        // Needs SDL started; closing the output stops and drops every channel, so all earlier
        // handles become invalid before the new device opens.
        if (!m_sdlStarted)
            return false;
        closeOutput();
        m_device = device;
        return openOutput();
    }

    // ---- the ends SDL reports, on the UI thread
    void channelEnded(int mixChannel, std::uint32_t play)
    {
        // A report matches by mixer channel and play number; a halted (Stopped) channel or an
        // older play number is skipped, so a stale report changes nothing. Only the first match is
        // ended.
        for (auto& [h, c] : m_channels) {
            if (c.music || c.mixChannel != mixChannel || c.play != play || c.state == ChannelState::Stopped)
                continue;
            ended(h, c);
            return;
        }
    }
    void musicEnded(std::uint32_t play)
    {
        // Music reports match by play number alone, since there is one stream.
        for (auto& [h, c] : m_channels) {
            if (!c.music || c.play != play || c.state == ChannelState::Stopped)
                continue;
            ended(h, c);
            return;
        }
    }

private:
    // One handle's sound: either chunk or music is set; view exists only for a chunk played from a
    // position; mixChannel is -1 while on no mixer channel.
    struct Channel {
        std::string file;
        std::string bytes; // the file itself when it came from the network
        Mix_Chunk* chunk = nullptr;
        Mix_Chunk* view = nullptr; // a position inside chunk (samples not owned)
        Mix_Music* music = nullptr;
        int mixChannel = -1;
        // The play number of this channel's latest start, compared with the reports.
        std::uint32_t play = 0;
        bool loop = false;
        int volume = 100, pan = 0;
        ChannelState state = ChannelState::Stopped;
        QElapsedTimer clock;
        // base is the position in seconds when the clock last restarted; pausedAt is the position
        // frozen by a pause or an end.
        double base = 0, pausedAt = 0;
    };

    // Returns 0 so play-style methods can return it as the failed handle.
    int fail(int code)
    {
        m_error = code;
        return 0;
    }
    bool ok(bool result)
    {
        m_error = kErrorOk;
        return result;
    }
    // Sets kErrorHandle on a miss but leaves the error untouched on a hit; callers set it through
    // ok().
    Channel* find(int handle)
    {
        auto it = m_channels.find(handle);
        if (it == m_channels.end()) {
            m_error = kErrorHandle;
            return nullptr;
        }
        return &it->second;
    }
    static double elapsed(const Channel& c)
    {
        // A clock never started adds nothing, leaving just base.
        return c.base + (c.clock.isValid() ? c.clock.elapsed() / 1000.0 : 0.0);
    }
    int bytesPerSample() const { return SDL_AUDIO_BITSIZE(m_format) / 8; }
    // For 16-bit stereo at 44100 Hz: 44100 × 2 × 2 = 176400.
    double bytesPerSecond() const { return static_cast<double>(m_freq) * m_channelsOut * bytesPerSample(); }

    bool start(Channel& c, Mix_Chunk* chunk, int loops)
    {
        if (c.music) {
            // The counter is raised even if Mix_PlayMusic then fails.
            const std::uint32_t play = ++g_musicPlay;
            if (Mix_PlayMusic(c.music, loops) != 0)
                return false;
            // The one music stream now plays this channel: an earlier music channel has stopped.
            for (auto& [h, other] : m_channels)
                if (&other != &c && other.music && other.state != ChannelState::Stopped)
                    other.state = ChannelState::Stopped;
            c.play = play;
        } else {
            // -1 lets SDL pick a free channel; one outside the counter array is halted and
            // refused.
            const int mix = Mix_PlayChannel(-1, chunk, loops);
            if (mix < 0 || mix >= kMixChannels) {
                if (mix >= 0)
                    Mix_HaltChannel(mix);
                return false;
            }
            c.mixChannel = mix;
            // Reports from the sound that played on this mixer channel before carry an older
            // number and match nothing.
            c.play = ++g_channelPlay[static_cast<std::size_t>(mix)];
            applyPan(c);
        }
        c.state = ChannelState::Playing;
        c.base = 0;
        c.pausedAt = 0;
        c.clock.restart();
        // Applied after the state becomes Playing, because music volume is set only for a channel
        // that is not Stopped.
        applyVolume(c);
        return true;
    }

    void halt(Channel& c)
    {
        const ChannelState was = c.state;
        c.state = ChannelState::Stopped; // the end report that the halt causes finds nothing
        if (c.music) {
            // The stream is halted only if this channel still owns it, so halting a superseded
            // music channel leaves the newer one playing.
            if (was != ChannelState::Stopped && c.play == g_musicPlay.load())
                Mix_HaltMusic();
        } else if (c.mixChannel >= 0) {
            if (was != ChannelState::Stopped)
                Mix_HaltChannel(c.mixChannel);
            c.mixChannel = -1;
        }
    }

    void freeView(Channel& c)
    {
        if (c.view) {
            Mix_FreeChunk(c.view); // a view does not own its samples
            c.view = nullptr;
        }
    }

    void release(Channel& c)
    {
        // The view goes before the chunk it points into; release does not halt, so callers halt
        // first.
        freeView(c);
        if (c.chunk)
            Mix_FreeChunk(c.chunk);
        if (c.music)
            Mix_FreeMusic(c.music);
        c.chunk = nullptr;
        c.music = nullptr;
    }

    void ended(int handle, Channel& c)
    {
        // The view was played once, so a looping channel restarts its whole chunk endlessly, and
        // the listener is not called.
        if (c.view && c.loop) {
            // A looping channel that was played from a position goes on from its start.
            freeView(c);
            c.mixChannel = -1;
            start(c, c.chunk, -1);
            return;
        }
        // A finished channel reports its full length as position until it is played again.
        c.pausedAt = length(handle);
        c.state = ChannelState::Stopped;
        c.mixChannel = -1;
        if (m_endListener)
            m_endListener(handle);
    }

    void applyVolume(Channel& c)
    {
        // Scaled to MIX_MAX_VOLUME: 50 × 100 × 128 / 10000 = 64. Music volume is set only while
        // not Stopped, since the stream may belong to another channel.
        const int v = c.volume * m_master * MIX_MAX_VOLUME / 10000;
        if (c.music) {
            if (c.state != ChannelState::Stopped)
                Mix_VolumeMusic(v);
        } else if (c.mixChannel >= 0) {
            Mix_Volume(c.mixChannel, v);
        }
    }
    void applyPan(Channel& c)
    {
        if (c.music || c.mixChannel < 0)
            return;
        // Pan 0 gives right 127 and left 128; pan 100 gives right 255 and left 0; pan -100 gives
        // -1, clamped to 0, so left is 255.
        const int right = std::clamp(127 + c.pan * 128 / 100, 0, 255);
        Mix_SetPanning(c.mixChannel, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
    }

    bool openOutput()
    {
        const char* name = nullptr;
        std::string deviceName;
        // Device numbers from 1 name SDL's device at index n - 1; 0, -1 or an unknown number leave
        // the name null, the default device, which is also tried if the named device fails.
        if (m_device >= 1) {
            const int n = SDL_GetNumAudioDevices(0);
            if (m_device <= n)
                if (const char* d = SDL_GetAudioDeviceName(m_device - 1, 0))
                    deviceName = d;
            if (!deviceName.empty())
                name = deviceName.c_str();
        }
        // The buffer length in milliseconds as a power-of-two number of sample frames.
        int frames = 256;
        // The smallest power of two of at least 256 whose frames × 1000 reach bufferMs × 44100 /
        // 4, capped at 8192: 100 ms needs 1 102 500, giving 2048; the default 500 ms reaches the
        // cap of 8192.
        while (frames < 8192 && frames * 1000 < m_bufferMs * kRate / 4)
            frames *= 2;
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, frames, name, SDL_AUDIO_ALLOW_ANY_CHANGE) != 0 &&
            (name == nullptr ||
             Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, frames, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE) != 0))
            return m_open = false;
        // The format SDL granted is read back for the length, seek and WAV code.
        Mix_QuerySpec(&m_freq, &m_format, &m_channelsOut);
        Mix_AllocateChannels(kMixChannels);
        // The hooks are installed on every open and removed in closeOutput.
        Mix_ChannelFinished(channelFinished);
        Mix_HookMusicFinished(musicFinished);
        return m_open = true;
    }

    void closeOutput()
    {
        if (!m_open)
            return;
        // Each channel is halted (marked Stopped first, so its end report finds nothing), freed,
        // and then the map is cleared.
        for (auto& [h, c] : m_channels) {
            halt(c);
            release(c);
        }
        m_channels.clear();
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        m_open = false;
    }

    // A 44-byte PCM header with 16-bit samples: RIFF size is 36 + data; mono at 22050 Hz gives
    // byte rate 44100 and block align 2.
    static std::string wavHeader(std::uint32_t dataBytes, int rate, int channels)
    {
        std::string h;
        auto u32 = [&h](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&h](std::uint32_t v) {
            h.push_back(static_cast<char>(v & 0xFF));
            h.push_back(static_cast<char>((v >> 8) & 0xFF));
        };
        h += "RIFF";
        u32(36 + dataBytes);
        h += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(static_cast<std::uint32_t>(channels));
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate * channels * 2));
        u16(static_cast<std::uint32_t>(channels * 2));
        u16(16);
        h += "data";
        u32(dataBytes);
        return h;
    }

    // m_tried: start was attempted; m_sdlStarted: the audio subsystem is up; m_open: the mixer
    // output is open.
    bool m_tried = false, m_sdlStarted = false, m_open = false;
    int m_error = kErrorOk;
    int m_next = 1;
    int m_master = 100;
    // m_device -1 selects the default device.
    int m_bufferMs = 500, m_netTimeout = 5000, m_netBuffer = 5000, m_device = -1;
    // Overwritten by Mix_QuerySpec after each successful open.
    int m_freq = kRate, m_channelsOut = 2;
    Uint16 m_format = AUDIO_S16SYS;
    std::map<int, Channel> m_channels;
    std::function<void(int)> m_endListener;
    // The interval state kept between cpuUsage calls.
    QElapsedTimer m_cpuClock;
    std::clock_t m_cpuLast = 0;
};

// SDL's reports: only post to the UI thread.
void channelFinished(int channel)
{
    // Runs on SDL's thread, or the caller's during a halt: it only reads the play counter and
    // posts. Without an application instance nothing can be posted, so the report is dropped.
    if (channel < 0 || channel >= kMixChannels || !QCoreApplication::instance())
        return;
    const std::uint32_t play = g_channelPlay[static_cast<std::size_t>(channel)].load();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [channel, play] {
            // Checked on the UI thread at delivery, so a report queued before the engine was
            // destroyed is dropped.
            if (g_engine)
                g_engine->channelEnded(channel, play);
        },
        Qt::QueuedConnection);
}

void musicFinished()
{
    if (!QCoreApplication::instance())
        return;
    // The music counter is read at report time and compared on the UI thread.
    const std::uint32_t play = g_musicPlay.load();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [play] {
            if (g_engine)
                g_engine->musicEnded(play);
        },
        Qt::QueuedConnection);
}

} // namespace

// SDL is not touched until the engine's first running() call.
std::unique_ptr<AudioEngine> createAudioEngine()
{
    return std::make_unique<SdlEngine>();
}

} // namespace player::audio
