// The audio engine of a runtime built without sound output: nothing starts, and every call is
// skipped (it answers 0 or false, and the last error says the output was not started).
#include "player/audio/audio_engine.h"

namespace player::audio {
namespace {

// Every method answers at once without touching any device: queries give 0, false, an empty string
// or list, or Stopped, while stop and the setters do nothing, so a script's audio calls run but
// stay silent.
class SilentEngine final : public AudioEngine {
public:
    bool running() override { return false; }
    // The code is fixed at kErrorInit whatever was called last, so a caller checking it after any
    // call sees the same answer.
    int lastError() const override { return kErrorInit; }
    // Handle 0 is returned for every play, so valid, state and the other per-handle calls never
    // find a channel.
    int play(const std::string&, const PlayOptions&) override { return 0; }
    int playBytes(std::string, const std::string&, const PlayOptions&) override { return 0; }
    void stop(int) override {}
    bool pause(int) override { return false; }
    bool resume(int) override { return false; }
    ChannelState state(int) override { return ChannelState::Stopped; }
    bool valid(int) const override { return false; }
    std::string fileOf(int) const override { return {}; }
    double length(int) override { return 0; }
    double position(int) override { return 0; }
    bool setPosition(int, double) override { return false; }
    bool volume(int, int&) override { return false; }
    bool setVolume(int, int) override { return false; }
    bool panning(int, int&) override { return false; }
    bool setPanning(int, int) override { return false; }
    bool sampleRate(int, int&) override { return false; }
    bool setSampleRate(int, int) override { return false; }
    int masterVolume() override { return 0; }
    bool setMasterVolume(int) override { return false; }
    void setEndListener(std::function<void(int)>) override {}
    bool convertToWav(const std::string&, const std::string&) override { return false; }
    int playSamples(std::vector<std::int16_t>, int, const PlayOptions&) override { return 0; }
    std::vector<std::string> deviceNames() override { return {}; }
    double cpuUsage() override { return 0; }
    int option(int) const override { return 0; }
    void setOption(int, int) override {}
    int device() const override { return 0; }
    bool startDevice(int) override { return false; }
};

} // namespace

// This build's factory hands the caller a new SilentEngine it owns; no audio library is touched.
std::unique_ptr<AudioEngine> createAudioEngine()
{
    return std::make_unique<SilentEngine>();
}

} // namespace player::audio
