// The machine's CD drives through the kernel's CD-ROM interface: which drives there are, what they
// are, the tracks of the disc inside, the tray and its lock, and the drive's own audio playback.
// Every call answers by its result (false, -1, empty); none throws.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The drives' device files: /dev/sr0, /dev/sr1 ... (as the kernel lists them), else /dev/cdrom.
std::vector<std::string> cdDrives();

// "Vendor Model" as the drive reports itself, empty when unknown.
std::string cdDriveDescription(const std::string& device);

// The number of tracks on the disc, -1 when there is no readable disc.
int cdTrackCount(const std::string& device);

enum class CdTray { Unknown, Open, Closed };
CdTray cdTrayState(const std::string& device);

bool cdOpenTray(const std::string& device);
bool cdCloseTray(const std::string& device);
// Locks or unlocks the tray; the drive cannot be asked whether it is locked, so the last lock
// request this process made for the device is kept and answered by cdTrayLocked().
bool cdLockTray(const std::string& device, bool lock);
bool cdTrayLocked(const std::string& device);

// Starts the drive's own playback of one audio track (to its analogue output), or stops it.
bool cdPlayTrack(const std::string& device, int track);
bool cdStop(const std::string& device);
// Whether the drive is playing audio now (a paused or finished play is not).
bool cdPlaying(const std::string& device);

} // namespace platform
