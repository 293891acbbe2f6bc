// The audio settings move between the backend and the runtime's settings section of one program path.
#include "platform/player_audio_settings.h"
#include "platform/registry.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <map>

using namespace platform;

namespace {

// An in-memory backend that starts with buffer 500, both network values 5000 and device 1;
// option() uses at(), so asking for an id it does not hold throws.
struct FakeAudio : AudioConfig {
    std::map<int, int> options{{kAudioBuffer, 500}, {kAudioNetTimeout, 5000}, {kAudioNetBuffer, 5000}};
    int current = 1;
    int option(int id) const override { return options.at(id); }
    void setOption(int id, int value) override { options[id] = value; }
    int device() const override { return current; }
    bool startDevice(int d) override
    {
        current = d;
        return true;
    }
};

TEST(AudioSettings, StoredPerProgramPathAndOnlyWithABackend)
{
    lmbtest::TempHome home;
    Registry reg(home.registryFile());
    FakeAudio before;
    // With nothing stored for this path, loading leaves every backend value as it was.
    loadAudioSettings(reg, "/opt/a/LMB", &before); // nothing stored yet: the backend's values stay
    EXPECT_EQ(before.option(kAudioBuffer), 500);

    before.options = {{kAudioBuffer, 250}, {kAudioNetTimeout, 7000}, {kAudioNetBuffer, 9000}};
    before.current = 3;
    storeAudioSettings(reg, "/opt/a/LMB", &before);
    // A null backend stores nothing, so the later load for /opt/b keeps the defaults 5000 and
    // device 1.
    storeAudioSettings(reg, "/opt/b/LMB", nullptr); // no backend: nothing written
    // The device is stored as a DWORD in a key whose last part is the program path itself.
    EXPECT_EQ(reg.value("Software\\Orvane\\Lumeni Player\\/opt/a/LMB", "BASS_Device")->dword, 3u);

    FakeAudio after;
    loadAudioSettings(reg, "/opt/a/LMB", &after);
    EXPECT_EQ(after.options, before.options);
    EXPECT_EQ(after.device(), 3);

    FakeAudio moved;
    loadAudioSettings(reg, "/opt/b/LMB", &moved);
    EXPECT_EQ(moved.option(kAudioNetBuffer), 5000);
    EXPECT_EQ(moved.device(), 1);
}

} // namespace
