// CD audio and the drives' trays. Drives are numbered from 0 in the order the system lists them; a
// track plays through the drive's own audio output. PlayCDTrack answers a handle from a range of its
// own (StopMusic and MusicStatus know it), or 0 when the drive cannot play the track; GetTracks
// answers -1 without a readable disc. Tray actions answer whether the drive did what was asked.
#include "platform/cd_drive.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/media_files.h"
#include "player/bindings/runtime.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <map>

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

constexpr int kCdHandleBase = 0x7E000000; // + drive * 256 + track

std::string drive(const HostCall& c)
{
    const auto drives = platform::cdDrives();
    const auto index = c.arg(0).asInt();
    if (index < 0 || index >= static_cast<std::int64_t>(drives.size()))
        return {};
    return drives[static_cast<std::size_t>(index)];
}

// The loops: a timer per looping handle that starts the track again when the drive has finished it.
std::map<int, QPointer<QTimer>>& loops()
{
    static std::map<int, QPointer<QTimer>> m;
    return m;
}

void playTrack(HostCall& c, bool loop)
{
    const std::string dev = drive(c);
    const auto track = c.arg(1).asInt();
    if (dev.empty() || track < 1 || track > 99 || !platform::cdPlayTrack(dev, static_cast<int>(track))) {
        c.result = Value::integer(0);
        return;
    }
    const int handle = kCdHandleBase + static_cast<int>(c.arg(0).asInt()) * 256 + static_cast<int>(track);
    if (auto it = loops().find(handle); it != loops().end() && it->second)
        it->second->deleteLater();
    loops().erase(handle);
    if (loop) {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, timer, [dev, track] {
            if (!platform::cdPlaying(dev))
                platform::cdPlayTrack(dev, static_cast<int>(track));
        });
        timer->start();
        loops()[handle] = timer;
    }
    c.result = Value::integer(handle);
}

void playCdTrack(Runtime&, HostCall& c)
{
    playTrack(c, false);
}
void playCdTrackLoop(Runtime&, HostCall& c)
{
    playTrack(c, true);
}
void tracks(Runtime&, HostCall& c)
{
    const std::string dev = drive(c);
    c.result = Value::integer(dev.empty() ? -1 : platform::cdTrackCount(dev));
}
void description(Runtime&, HostCall& c)
{
    const std::string dev = drive(c);
    c.result = Value::string(dev.empty() ? std::string() : platform::cdDriveDescription(dev));
}
void letter(Runtime&, HostCall& c)
{
    c.result = Value::string(drive(c));
}
void doorIsOpen(Runtime&, HostCall& c)
{
    const std::string dev = drive(c);
    c.result = Value::boolean(!dev.empty() && platform::cdTrayState(dev) == platform::CdTray::Open);
}
void doorIsLocked(Runtime&, HostCall& c)
{
    const std::string dev = drive(c);
    c.result = Value::boolean(!dev.empty() && platform::cdTrayLocked(dev));
}
// CD_Door(Drive, Action): CD_DOOR_CLOSE 0, CD_DOOR_OPEN 1, CD_DOOR_LOCK 2, CD_DOOR_UNLOCK 3.
void door(Runtime&, HostCall& c)
{
    const std::string dev = drive(c);
    bool ok = false;
    if (!dev.empty()) {
        switch (c.arg(1).asInt()) {
        case 0:
            ok = platform::cdCloseTray(dev);
            break;
        case 1:
            ok = platform::cdOpenTray(dev);
            break;
        case 2:
            ok = platform::cdLockTray(dev, true);
            break;
        case 3:
            ok = platform::cdLockTray(dev, false);
            break;
        default:
            break;
        }
    }
    c.result = Value::boolean(ok);
}

constexpr BindingRow kRows[] = {
    routine("PlayCDTrack", playCdTrack),
    routine("PlayCDTrackLoop", playCdTrackLoop),
    routine("GetTracks", tracks),
    routine("GetCDDriveDescription", description),
    routine("GetCDDriveLetter", letter),
    routine("CD_DoorIsOpen", doorIsOpen),
    routine("CD_DoorIsLocked", doorIsLocked),
    routine("CD_Door", door),
};

} // namespace

bool isCdHandle(int handle)
{
    return handle >= kCdHandleBase && handle < kCdHandleBase + 64 * 256;
}

bool cdHandlePlaying(int handle)
{
    const auto drives = platform::cdDrives();
    const auto index = static_cast<std::size_t>((handle - kCdHandleBase) / 256);
    return index < drives.size() && platform::cdPlaying(drives[index]);
}

void stopCdHandle(int handle)
{
    if (auto it = loops().find(handle); it != loops().end()) {
        if (it->second)
            it->second->deleteLater();
        loops().erase(it);
    }
    const auto drives = platform::cdDrives();
    const auto index = static_cast<std::size_t>((handle - kCdHandleBase) / 256);
    if (index < drives.size())
        platform::cdStop(drives[index]);
}

std::span<const BindingRow> cdBindings()
{
    return kRows;
}

} // namespace player
