// The views' sound player; see sound_hook.h.
#include "components/sound_hook.h"

#include <atomic>

namespace components {
namespace {

std::atomic<SoundPlayer> g_player{nullptr};

} // namespace

void setHoverSoundPlayer(SoundPlayer player)
{
    g_player = player;
}

void playHoverSound(const std::string& file)
{
    if (SoundPlayer p = g_player.load(); p && !file.empty())
        p(file);
}

} // namespace components
