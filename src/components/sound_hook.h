// The sounds of views (the hover label's PlayMusicOnMouseEnter and PlayMusicOnClick): the views name
// the file, the runtime installs the player. Without one (the designer) nothing plays.
#pragma once

#include <string>

namespace components {

using SoundPlayer = void (*)(const std::string& file);

void setHoverSoundPlayer(SoundPlayer player);
// Plays the file once (path macros allowed); silent without a player, file or sound output.
void playHoverSound(const std::string& file);

} // namespace components
