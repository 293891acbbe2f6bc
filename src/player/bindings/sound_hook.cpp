// The installed sound player; see sound_hook.h.
#include "player/bindings/sound_hook.h"

namespace player {
namespace {

SoundPlayer& installed()
{
    static SoundPlayer player;
    return player;
}

} // namespace

void setSoundPlayer(SoundPlayer player)
{
    installed() = std::move(player);
}

bool playSoundOnce(const std::string& file)
{
    if (!installed())
        return false;
    installed()(file);
    return true;
}

} // namespace player
