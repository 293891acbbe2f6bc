// The names scripts give for sounds and media: a URL stays as it is; a path may use '\' and path
// macros ("%SRCDIR%\intro.wav"), which are expanded when the name is not an existing file as written.
#pragma once

#include "player/audio/audio_engine.h"

#include <string>

namespace player {

std::string resolveMediaFile(const std::string& name);

// Plays a file, or a sound on the network: SDL plays no network streams, so an http, https or ftp
// URL is fetched whole first (at most 64 MB, within the network time-out of the audio settings) with
// the event loop running. The channel's handle, 0 when nothing could be played.
int playMedia(const std::string& name, const audio::PlayOptions& options);

// Plays a sound once when the name resolves to an existing file (the hover label's sounds); silent
// without sound output or file.
void playMediaSoundOnce(const std::string& name);

// Handles of CD tracks that play through the drive (PlayCDTrack) come from a range of their own.
bool isCdHandle(int handle);
bool cdHandlePlaying(int handle);
void stopCdHandle(int handle);

} // namespace player
