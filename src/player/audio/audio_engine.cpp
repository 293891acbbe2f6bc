// The process's one audio engine: made on first use from the backend the program was linked with,
// given the audio settings stored for this program, and stopped at shutdown after they are stored.
#include "player/audio/audio_engine.h"

#include "platform/registry.h"

#include <QCoreApplication>

namespace player::audio {
namespace {

std::unique_ptr<AudioEngine>& instance()
{
    static std::unique_ptr<AudioEngine> e;
    return e;
}

std::filesystem::path programPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    return {};
}

} // namespace

AudioEngine& engine()
{
    auto& e = instance();
    if (!e) {
        e = createAudioEngine();
        if (e->running()) {
            if (auto reg = platform::Registry::currentUser())
                platform::loadAudioSettings(*reg, programPath(), e.get());
        }
    }
    return *e;
}

void shutdownEngine()
{
    auto& e = instance();
    if (!e)
        return;
    if (e->running()) {
        try {
            if (auto reg = platform::Registry::currentUser())
                platform::storeAudioSettings(*reg, programPath(), e.get());
        } catch (...) {
            // a settings store that cannot be written does not keep the program from ending
        }
    }
    e.reset();
}

} // namespace player::audio
