// How the runtime plays a sound once, for the hover label's PlayMusicOnMouseEnter and
// PlayMusicOnClick. The audio backend installs its player at start-up; until one is installed (or in
// the runtime built without audio) sounds are skipped, as for a missing audio library.
#pragma once

#include <functional>
#include <string>

namespace player {

// `file` is an existing file (path macros already expanded).
using SoundPlayer = std::function<void(const std::string& file)>;

void setSoundPlayer(SoundPlayer player);
// Plays `file` once through the installed player; false when no player is installed.
bool playSoundOnce(const std::string& file);

} // namespace player
