// The audio settings of a program with the audio backend (the studio, the runtime): the network
// time-out, the playback buffer, the network buffer and the output device, kept in the runtime's
// settings section keyed by the program's own path, so a program moved to another folder starts
// with none:
//
//   HKEY_CURRENT_USER\Software\Orvane\Lumeni Player\<executable path>
//     BASS_STORED (bool), BASS_CONFIG_NET_TIMEOUT, BASS_CONFIG_BUFFER, BASS_CONFIG_NET_BUFFER,
//     BASS_Device (integers)
//
// The backend is reached through AudioConfig; a program whose backend did not start has none, and
// then nothing is read or written.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class Registry;

class AudioConfig {
public:
    virtual ~AudioConfig() = default;
    // Configuration options by their numbers: 0 the playback buffer, 11 the network time-out, 12 the
    // network buffer.
    virtual int option(int id) const = 0;
    virtual void setOption(int id, int value) = 0;
    virtual int device() const = 0;
    // Starts the output on a device (44100 Hz) and makes it the current one.
    virtual bool startDevice(int device) = 0;
};

inline constexpr int kAudioBuffer = 0;
inline constexpr int kAudioNetTimeout = 11;
inline constexpr int kAudioNetBuffer = 12;

// "Software\Orvane\Lumeni Player\" + the program's path.
std::string audioSettingsKey(const std::filesystem::path& executable);

// At start-up, once the backend runs: the stored options and device, when some were stored.
void loadAudioSettings(Registry& reg, const std::filesystem::path& executable, AudioConfig* audio);
// At shutdown, before the backend stops.
void storeAudioSettings(Registry& reg, const std::filesystem::path& executable, AudioConfig* audio);

} // namespace platform
