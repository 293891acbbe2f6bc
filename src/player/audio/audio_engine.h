// The sound output of the runtime behind one small interface, so the same runtime can be built
// without it (PlayerNoBass.bin): channels played from files, each named by a handle; music modules
// and long files streamed; the end of a channel reported on the UI thread.
//
// A handle stays valid until the channel is stopped; calls with a handle that is not (or no longer)
// valid answer false or 0 and set the last error to kErrorHandle. Volumes are 0 to 100, panning -100
// (left) to 100 (right), positions and lengths in seconds. Every call is made on the UI thread.
//
// Which backend a program has is decided when it is linked: createAudioEngine() is defined once by
// audio_sdl.cpp (SDL2_mixer) and once by audio_none.cpp (no sound: nothing starts, every call is
// skipped).
#pragma once

#include "platform/player_audio_settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace player::audio {

// The error numbers scripts read with GetLastBassError (the numbers of the audio library that the
// script interface was made for).
enum ErrorCode : int {
    kErrorOk = 0,
    kErrorFileOpen = 2,
    kErrorHandle = 5,
    kErrorPosition = 7,
    kErrorInit = 8,
    kErrorIllegalParam = 20,
    kErrorNotAvailable = 37,
    kErrorFileForm = 41,
    kErrorUnknown = -1,
};

// MusicStatus: stopped, playing, stalled, paused.
enum class ChannelState : int { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

struct PlayOptions {
    bool loop = false;
    int volume = 100; // 0 to 100
    int pan = 0;      // -100 to 100
};

class AudioEngine : public platform::AudioConfig {
public:
    ~AudioEngine() override = default;

    // Whether the backend started (a sound device, or SDL's dummy output, is open).
    virtual bool running() = 0;
    virtual int lastError() const = 0;

    // Opens a file (or a file: URL) and starts it; 0 when nothing could open it (see lastError()).
    virtual int play(const std::string& file, const PlayOptions& options) = 0;
    // Plays a sound file's bytes (fetched from the network); `name` is what fileOf() answers.
    virtual int playBytes(std::string bytes, const std::string& name, const PlayOptions& options) = 0;
    // Stops the channel and frees it; the handle is invalid afterwards.
    virtual void stop(int handle) = 0;
    virtual bool pause(int handle) = 0;
    virtual bool resume(int handle) = 0;
    virtual ChannelState state(int handle) = 0;
    virtual bool valid(int handle) const = 0;
    virtual std::string fileOf(int handle) const = 0;

    virtual double length(int handle) = 0;   // seconds, 0 when unknown
    virtual double position(int handle) = 0; // seconds
    virtual bool setPosition(int handle, double seconds) = 0;

    virtual bool volume(int handle, int& volume) = 0;
    virtual bool setVolume(int handle, int volume) = 0;
    virtual bool panning(int handle, int& pan) = 0;
    virtual bool setPanning(int handle, int pan) = 0;
    // The sample rate the channel's source has.
    virtual bool sampleRate(int handle, int& rate) = 0;
    virtual bool setSampleRate(int handle, int rate) = 0;

    // The volume of everything (0 to 100).
    virtual int masterVolume() = 0;
    virtual bool setMasterVolume(int volume) = 0;

    // Told on the UI thread when a channel played to its end (not when it was stopped); the handle
    // stays valid and its state is Stopped.
    virtual void setEndListener(std::function<void(int handle)> listener) = 0;

    // Decodes a sound file into a 16-bit PCM WAV file; false (and lastError()) when it cannot.
    virtual bool convertToWav(const std::string& source, const std::string& target) = 0;
    // Plays 16-bit mono samples at `rate` once; the handle, 0 when it cannot.
    virtual int playSamples(std::vector<std::int16_t> samples, int rate, const PlayOptions& options) = 0;

    // The names of the output devices; device numbers count from 1 (0 is "no sound").
    virtual std::vector<std::string> deviceNames() = 0;
    // The share of one core the mixing took lately, in percent.
    virtual double cpuUsage() = 0;
};

// The backend this program was built with.
std::unique_ptr<AudioEngine> createAudioEngine();

// The one engine of the process (started on first use, with the stored audio settings), and its end
// at shutdown (the settings are stored first).
AudioEngine& engine();
void shutdownEngine();

} // namespace player::audio
