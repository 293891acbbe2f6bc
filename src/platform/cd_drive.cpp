// CD drives on the kernel's CD-ROM ioctls; see cd_drive.h.
#include "platform/cd_drive.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/cdrom.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

// An open descriptor for one call; O_NONBLOCK opens a drive without a disc.
class Drive {
public:
    // Each public call opens its own descriptor and closes it on return; ok() is false when the
    // open failed, and callers then report failure.
    explicit Drive(const std::string& device)
        : m_fd(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~Drive()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;
    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Returns the first line with trailing spaces removed; a missing or unreadable file gives an empty
// string.
std::string readLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// Guards g_locked, which holds the last successful lock request per device path. The key is the
// exact string passed in, so /dev/cdrom and /dev/sr0 are kept apart.
std::mutex g_lockMutex;
std::map<std::string, bool> g_locked;

} // namespace

std::vector<std::string> cdDrives()
{
    std::vector<std::string> out;
    std::error_code ec;
    // An error opening or stepping through /sys/block ends the scan quietly with what was found so
    // far.
    for (auto it = std::filesystem::directory_iterator("/sys/block", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("sr", 0) == 0)
            out.push_back("/dev/" + name);
    }
    // The sort is by text, so /dev/sr10 comes before /dev/sr2.
    std::sort(out.begin(), out.end());
    if (out.empty() && std::filesystem::exists("/dev/cdrom", ec))
        out.emplace_back("/dev/cdrom");
    return out;
}

std::string cdDriveDescription(const std::string& device)
{
    std::error_code ec;
    // Resolving links such as /dev/cdrom to /dev/sr0 gives the name that /sys/block uses; a device
    // that does not exist yields an empty result.
    std::filesystem::path dev = std::filesystem::canonical(device, ec);
    if (ec)
        return {};
    const std::filesystem::path sys = std::filesystem::path("/sys/block") / dev.filename() / "device";
    std::string vendor = readLine(sys / "vendor");
    const std::string model = readLine(sys / "model");
    // The space goes in only when both parts are present, so "ACME" and "DVD" give "ACME DVD", and
    // a lone model gives just the model.
    if (!vendor.empty() && !model.empty())
        vendor += ' ';
    return vendor + model;
}

int cdTrackCount(const std::string& device)
{
    Drive d(device);
    cdrom_tochdr toc{};
    if (!d.ok() || ::ioctl(d.fd(), CDROMREADTOCHDR, &toc) != 0)
        return -1;
    // The header gives the first and last track numbers; first 1 and last 12 give 12 tracks, and
    // an inverted pair gives 0.
    return toc.cdth_trk1 >= toc.cdth_trk0 ? toc.cdth_trk1 - toc.cdth_trk0 + 1 : 0;
}

CdTray cdTrayState(const std::string& device)
{
    Drive d(device);
    if (!d.ok())
        return CdTray::Unknown;
    const int s = ::ioctl(d.fd(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (s == CDS_TRAY_OPEN)
        return CdTray::Open;
    // A drive that is not ready is reported as closed; other statuses, including an ioctl error,
    // are Unknown.
    if (s == CDS_NO_DISC || s == CDS_DISC_OK || s == CDS_DRIVE_NOT_READY)
        return CdTray::Closed;
    return CdTray::Unknown;
}

bool cdOpenTray(const std::string& device)
{
    Drive d(device);
    return d.ok() && ::ioctl(d.fd(), CDROMEJECT, 0) == 0;
}

bool cdCloseTray(const std::string& device)
{
    Drive d(device);
    return d.ok() && ::ioctl(d.fd(), CDROMCLOSETRAY, 0) == 0;
}

bool cdLockTray(const std::string& device, bool lock)
{
    Drive d(device);
    if (!d.ok() || ::ioctl(d.fd(), CDROM_LOCKDOOR, lock ? 1 : 0) != 0)
        return false;
    // The state is stored only after the drive accepted the request, so a failed request leaves
    // the previous answer in place.
    std::lock_guard guard(g_lockMutex);
    g_locked[device] = lock;
    return true;
}

bool cdTrayLocked(const std::string& device)
{
    std::lock_guard guard(g_lockMutex);
    auto it = g_locked.find(device);
    // A device never locked by this process reads as unlocked.
    return it != g_locked.end() && it->second;
}

bool cdPlayTrack(const std::string& device, int track)
{
    Drive d(device);
    // The device is opened before the range check, so an invalid track still costs one open.
    if (!d.ok() || track < 1 || track > 99)
        return false;
    // Start and end are both index 1 of the same track.
    cdrom_ti ti{};
    ti.cdti_trk0 = static_cast<__u8>(track);
    ti.cdti_ind0 = 1;
    ti.cdti_trk1 = static_cast<__u8>(track);
    ti.cdti_ind1 = 1;
    return ::ioctl(d.fd(), CDROMPLAYTRKIND, &ti) == 0;
}

bool cdStop(const std::string& device)
{
    Drive d(device);
    return d.ok() && ::ioctl(d.fd(), CDROMSTOP, 0) == 0;
}

bool cdPlaying(const std::string& device)
{
    Drive d(device);
    cdrom_subchnl sc{};
    // The subchannel request needs an address format set before the call; only the audio status is
    // read back.
    sc.cdsc_format = CDROM_MSF;
    return d.ok() && ::ioctl(d.fd(), CDROMSUBCHNL, &sc) == 0 && sc.cdsc_audiostatus == CDROM_AUDIO_PLAY;
}

} // namespace platform
