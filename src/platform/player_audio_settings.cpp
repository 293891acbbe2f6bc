// The audio settings in the runtime's section; see player_audio_settings.h.
#include "platform/player_audio_settings.h"

#include "platform/reg_values.h"
#include "platform/registry.h"

namespace platform {

std::string audioSettingsKey(const std::filesystem::path& executable)
{
    // The path goes in as it is; key paths split only at backslashes, so the slashes of a Unix
    // path stay inside one key name.
    return "Software\\Orvane\\Lumeni Player\\" + executable.string();
}

void loadAudioSettings(Registry& reg, const std::filesystem::path& executable, AudioConfig* audio)
{
    if (!audio)
        return;
    const std::string key = audioSettingsKey(executable);
    // Without BASS_STORED set to true, nothing is loaded and the backend keeps its own values.
    if (!readRegKeyValue(reg, key, "BASS_STORED", false))
        return;
    // Each read takes the backend's current value as its default, so a missing entry leaves that
    // option unchanged.
    audio->setOption(kAudioNetTimeout,
                     readRegKeyValue(reg, key, "BASS_CONFIG_NET_TIMEOUT", audio->option(kAudioNetTimeout)));
    audio->setOption(kAudioBuffer,
                     readRegKeyValue(reg, key, "BASS_CONFIG_BUFFER", audio->option(kAudioBuffer)));
    audio->setOption(kAudioNetBuffer,
                     readRegKeyValue(reg, key, "BASS_CONFIG_NET_BUFFER", audio->option(kAudioNetBuffer)));
    audio->startDevice(readRegKeyValue(reg, key, "BASS_Device", audio->device()));
}

void storeAudioSettings(Registry& reg, const std::filesystem::path& executable, AudioConfig* audio)
{
    if (!audio)
        return;
    const std::string key = audioSettingsKey(executable);
    // The Batch holds the settings lock across the five writes and saves the file once, when it
    // ends, instead of once per value.
    Registry::Batch batch(reg);
    writeRegKeyValue(reg, key, "BASS_STORED", true);
    writeRegKeyValue(reg, key, "BASS_CONFIG_NET_TIMEOUT", audio->option(kAudioNetTimeout));
    writeRegKeyValue(reg, key, "BASS_CONFIG_BUFFER", audio->option(kAudioBuffer));
    writeRegKeyValue(reg, key, "BASS_CONFIG_NET_BUFFER", audio->option(kAudioNetBuffer));
    writeRegKeyValue(reg, key, "BASS_Device", audio->device());
}

} // namespace platform
