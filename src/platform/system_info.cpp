// Facts about the machine from /proc, /sys and /etc; see system_info.h.
#include "platform/system_info.h"

#include "platform/system_folders.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The files read here are small; a larger one is not what it should be.
constexpr std::size_t kMaxProcFile = 4u << 20;

// Whenever readWholeFile gives no value under the 4 MiB limit, the text is empty, so every parser
// below treats that case like an empty file.
std::string readText(const fs::path& file)
{
    return readWholeFile(file, kMaxProcFile).value_or(std::string());
}

// Splits on '\n' only. A final newline adds no empty last line, and '\r' stays in the line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Trims spaces, tabs, CR and LF at both ends; all-blank input gives an empty string.
std::string trim(std::string s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The mount table escapes blanks and a few other characters as \ooo.
std::string unescapeMountField(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Three digits after a backslash are read as octal: "/mnt/my\040disk" becomes "/mnt/my
        // disk" (0*64+4*8+0 = 32, a blank).
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The /dev/disk/by-label name is escaped as \xHH.
std::string unescapeLabel(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Two hex digits after "\x" become one character: "My\x20Stick" becomes "My Stick".
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Decides whether a mount is listed. The root is always listed. A virtual type is never listed,
// even under /run/media. Mounts under /proc, /sys, /dev or /run are listed only under /run/media/.
// Anything else needs a device path or an NFS, CIFS, SMB3 or FUSE type. So tmpfs on /tmp is
// dropped, and /dev/sda2 on /home is kept.
bool holdsFiles(const std::string& device, const std::string& fsType, const std::string& mountPoint)
{
    static const char* const kVirtual[] = {
        "proc",     "sysfs",    "devtmpfs", "devpts",      "tmpfs",           "cgroup",     "cgroup2",
        "pstore",   "bpf",      "debugfs",  "tracefs",     "securityfs",      "mqueue",     "hugetlbfs",
        "configfs", "fusectl",  "autofs",   "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",
        "ramfs",    "squashfs", "overlay",  "fuse.portal", "fuse.gvfsd-fuse",
    };
    if (mountPoint == "/")
        return true;
    for (const char* v : kVirtual)
        if (fsType == v)
            return false;
    if (mountPoint.starts_with("/proc") || mountPoint.starts_with("/sys") || mountPoint.starts_with("/dev") ||
        mountPoint.starts_with("/run/") || mountPoint == "/run")
        return mountPoint.starts_with("/run/media/");
    return device.starts_with("/") || fsType.starts_with("nfs") || fsType == "cifs" || fsType == "smb3" ||
           fsType.starts_with("fuse.");
}

// The block device's base name without its partition number ("sda1" -> "sda", "mmcblk0p1" ->
// "mmcblk0"), as /sys/block names it.
std::string blockDeviceOf(const std::string& device)
{
    // Trace: /dev/sda1 resolves to itself and gives the name sda1. /sys/block/sda1 is absent, so
    // /sys/class/block/sda1/.. resolves to the disk's folder, sda, which exists under /sys/block,
    // giving "sda". Whole disks return at once; unresolved names come back unchanged.
    std::error_code ec;
    fs::path real = fs::canonical(device, ec);
    if (ec)
        real = device;
    const std::string name = real.filename().string();
    if (fs::exists("/sys/block/" + name, ec))
        return name;
    // A partition: /sys/class/block/<name>/.. is the disk.
    const fs::path disk = fs::canonical("/sys/class/block/" + name + "/..", ec);
    if (!ec && fs::exists("/sys/block" / disk.filename(), ec))
        return disk.filename().string();
    return name;
}

} // namespace

// Gives one entry per mount point with the root first. Labels are matched by canonical device
// path.
std::vector<Volume> mountedVolumes()
{
    std::map<std::string, std::string> labels; // canonical device -> label
    std::error_code ec;
    // A missing label folder leaves the map empty. Keys are link targets, so a device named in the
    // mount table matches once it is canonicalised too.
    for (fs::directory_iterator it("/dev/disk/by-label", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        const fs::path dev = fs::canonical(it->path(), e2);
        if (!e2)
            labels[dev.string()] = unescapeLabel(it->path().filename().string());
    }
    std::vector<Volume> out;
    for (const std::string& line : lines(readText("/proc/self/mounts"))) {
        std::istringstream fields(line);
        std::string device, mountPoint, fsType, options;
        if (!(fields >> device >> mountPoint >> fsType >> options))
            continue;
        mountPoint = unescapeMountField(mountPoint);
        device = unescapeMountField(device);
        if (!holdsFiles(device, fsType, mountPoint))
            continue;
        // The first line for a mount point wins; later lines for it are skipped.
        if (std::any_of(out.begin(), out.end(), [&](const Volume& v) { return v.mountPoint == mountPoint; }))
            continue;
        Volume v;
        v.mountPoint = mountPoint;
        v.device = device;
        v.fsType = fsType;
        // Commas around the options make "ro" match only a whole option, not the tail of
        // "errors=remount-ro".
        v.readOnly = ("," + options + ",").find(",ro,") != std::string::npos;
        if (device.starts_with("/dev/")) {
            std::error_code e2;
            const fs::path dev = fs::canonical(device, e2);
            // If canonicalisation fails, the raw device name is looked up instead.
            if (auto it = labels.find(e2 ? device : dev.string()); it != labels.end())
                v.label = it->second;
            const std::string block = blockDeviceOf(device);
            v.removable = trim(readText("/sys/block/" + block + "/removable")) == "1";
            v.optical = block.starts_with("sr") || fsType == "iso9660" || fsType == "udf";
        }
        // Mounts under /media or /run/media, and optical ones, count as removable whatever sysfs
        // says.
        if (mountPoint.starts_with("/media/") || mountPoint.starts_with("/run/media/") || v.optical)
            v.removable = true;
        if (mountPoint == "/")
            out.insert(out.begin(), v);
        else
            out.push_back(v);
    }
    // Ensures a root entry comes first even when the mount table is unreadable or lists no "/".
    // That entry carries only the mount point, with every flag false.
    if (out.empty() || out.front().mountPoint != "/")
        out.insert(out.begin(), Volume{"/", {}, {}, {}, false, false, false});
    return out;
}

// Tries /etc first, then /usr/lib. Matching outer quotes are stripped but escapes inside are kept,
// and a later duplicate key overrides an earlier one. With no PRETTY_NAME, NAME="Debian" and
// VERSION_ID="12" give "Debian 12".
OsRelease osRelease()
{
    std::string text = readText("/etc/os-release");
    if (text.empty())
        text = readText("/usr/lib/os-release");
    OsRelease r;
    for (const std::string& line : lines(text)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "ID")
            r.id = value;
        else if (key == "NAME")
            r.name = value;
        else if (key == "PRETTY_NAME")
            r.prettyName = value;
        else if (key == "VERSION_ID")
            r.versionId = value;
    }
    if (r.name.empty())
        r.name = "Linux";
    if (r.prettyName.empty())
        r.prettyName = r.versionId.empty() ? r.name : r.name + " " + r.versionId;
    return r;
}

KernelInfo kernelInfo()
{
    KernelInfo k;
    utsname u{};
    if (::uname(&u) != 0)
        return k;
    k.sysName = u.sysname;
    k.release = u.release;
    k.machine = u.machine;
    // Fields that do not parse keep their defaults: "6.1-rc3" sets major 6 and minor 1 but leaves
    // patch untouched.
    std::sscanf(u.release, "%d.%d.%d", &k.major, &k.minor, &k.patch);
    return k;
}

MemoryInfo memoryInfo()
{
    MemoryInfo m;
    std::uint64_t free = 0, buffers = 0, cached = 0;
    bool haveAvailable = false;
    for (const std::string& line : lines(readText("/proc/meminfo"))) {
        char key[64] = {};
        unsigned long long kb = 0;
        // The key is capped at 63 characters, and lines without a number after the colon are
        // skipped. Values are kB, turned into bytes by multiplying by 1024.
        if (std::sscanf(line.c_str(), "%63[^:]: %llu", key, &kb) != 2)
            continue;
        const std::uint64_t bytes = static_cast<std::uint64_t>(kb) * 1024;
        const std::string k = key;
        if (k == "MemTotal")
            m.totalPhysical = bytes;
        else if (k == "MemAvailable") {
            m.availablePhysical = bytes;
            haveAvailable = true;
        } else if (k == "MemFree")
            free = bytes;
        else if (k == "Buffers")
            buffers = bytes;
        else if (k == "Cached")
            cached = bytes;
        else if (k == "SwapTotal")
            m.totalSwap = bytes;
        else if (k == "SwapFree")
            m.freeSwap = bytes;
    }
    // When MemAvailable is absent, the estimate is free + buffers + cached; for example 100 + 20 +
    // 300 MiB gives 420 MiB.
    if (!haveAvailable)
        m.availablePhysical = free + buffers + cached;
    return m;
}

std::uint64_t totalAddressSpace()
{
    rlimit lim{};
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        return lim.rlim_cur;
    // With no finite RLIMIT_AS, the size is fixed by pointer width: 2^47 bytes on 64-bit builds, 3
    // GiB otherwise.
    return sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{3} << 30);
}

std::uint64_t usedAddressSpace()
{
    // VmSize is in kB; a missing line gives 0.
    for (const std::string& line : lines(readText("/proc/self/status"))) {
        unsigned long long kb = 0;
        if (std::sscanf(line.c_str(), "VmSize: %llu", &kb) == 1)
            return static_cast<std::uint64_t>(kb) * 1024;
    }
    return 0;
}

// A block ends at a blank line or at the next "processor" key. The other keys cover several
// cpuinfo spellings and are matched case-sensitively, so "Model" and "model" fill different
// fields. A later key in a block overwrites an earlier one.
std::vector<ProcessorInfo> processors()
{
    std::vector<ProcessorInfo> out;
    ProcessorInfo cur;
    bool any = false;
    auto flush = [&] {
        if (any)
            out.push_back(cur);
        cur = {};
        any = false;
    };
    for (const std::string& line : lines(readText("/proc/cpuinfo"))) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (trim(line).empty())
                flush();
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        if (key == "processor") {
            if (any)
                flush();
            any = true;
        } else if (key == "model name" || key == "Model" || key == "cpu model") {
            cur.modelName = value;
        } else if (key == "vendor_id" || key == "CPU implementer" || key == "vendor") {
            cur.vendor = value;
        } else if (key == "cpu MHz" || key == "clock") {
            cur.mhz = std::atof(value.c_str());
        } else if (key == "cpu family") {
            cur.family = std::atoi(value.c_str());
        } else if (key == "model") {
            cur.model = std::atoi(value.c_str());
        } else if (key == "stepping") {
            cur.stepping = std::atoi(value.c_str());
        }
    }
    flush();
    return out;
}

// Sums the first eight counters as total, and busy leaves out idle (4th) and iowait (5th).
// Counters 10 0 5 80 5 0 0 0 give total 100 and busy 15. Missing counters stay 0, and a negative
// index or an absent CPU gives nullopt.
std::optional<CpuTimes> cpuTimes(int index)
{
    if (index < 0)
        return std::nullopt;
    const std::string name = "cpu" + std::to_string(index);
    for (const std::string& line : lines(readText("/proc/stat"))) {
        // The trailing blank keeps "cpu1" from matching "cpu10".
        if (!line.starts_with(name + " "))
            continue;
        std::istringstream in(line.substr(name.size()));
        std::uint64_t v[8] = {};
        for (auto& x : v)
            in >> x;
        CpuTimes t;
        for (auto x : v)
            t.total += x;
        t.busy = t.total - v[3] - v[4]; // less idle and iowait
        return t;
    }
    return std::nullopt;
}

// Every LED whose name ends with the suffix counts. The result is true if any readable brightness
// is nonzero, false if all readable ones are zero, and nullopt when none can be read.
std::optional<bool> lockKeyState(LockKey key)
{
    const char* suffix = key == LockKey::Caps  ? "::capslock"
                         : key == LockKey::Num ? "::numlock"
                                               : "::scrolllock";
    std::error_code ec;
    std::optional<bool> state;
    for (fs::directory_iterator it("/sys/class/leds", ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().ends_with(suffix))
            continue;
        const std::string b = trim(readText(it->path() / "brightness"));
        if (b.empty())
            continue;
        state = state.value_or(false) || b != "0";
    }
    return state;
}

// Compares device and inode of every descriptor target of every process. Processes whose fd folder
// cannot be read are skipped, so the answer is false for files only they hold open. A path that
// cannot be resolved gives false.
bool fileIsOpenAnywhere(const fs::path& file)
{
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    if (ec)
        return false;
    struct stat want {};
    if (::stat(target.c_str(), &want) != 0)
        return false;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        if (pid.empty() ||
            !std::all_of(pid.begin(), pid.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        std::error_code e2;
        for (fs::directory_iterator fd(proc->path() / "fd", e2), fdEnd; !e2 && fd != fdEnd;
             fd.increment(e2)) {
            struct stat st {};
            if (::stat(fd->path().c_str(), &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino)
                return true;
        }
    }
    return false;
}

// access checks with the real user and group IDs, not the effective ones.
bool userMayRead(const fs::path& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

bool userMayWrite(const fs::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

// Uses statx when the headers offer STATX_BTIME, and fills creation only if the file system
// reports it. If statx fails, stat supplies the access and write times without a creation time.
// nullopt comes only from a failed stat.
std::optional<FileTimes> fileTimes(const fs::path& file)
{
    FileTimes t;
#ifdef STATX_BTIME
    struct statx sx {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
        if (sx.stx_mask & STATX_BTIME)
            t.creation = static_cast<std::time_t>(sx.stx_btime.tv_sec);
        t.lastAccess = static_cast<std::time_t>(sx.stx_atime.tv_sec);
        t.lastWrite = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
        return t;
    }
#endif
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    t.lastAccess = st.st_atime;
    t.lastWrite = st.st_mtime;
    return t;
}

// Sub-second parts are zeroed, so both times are stored as whole seconds. A symbolic link is
// followed.
bool setFileTimes(const fs::path& file, std::time_t lastAccess, std::time_t lastWrite)
{
    timespec times[2] = {};
    times[0].tv_sec = lastAccess;
    times[1].tv_sec = lastWrite;
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

// True for the effective root user or for membership, among the groups getgroups lists, in a group
// named sudo, wheel, adm or admin.
bool userMayAdminister()
{
    if (::geteuid() == 0)
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i) {
        const group* g = ::getgrgid(groups[static_cast<std::size_t>(i)]);
        if (!g || !g->gr_name)
            continue;
        const std::string name = g->gr_name;
        if (name == "sudo" || name == "wheel" || name == "adm" || name == "admin")
            return true;
    }
    return false;
}

// Returns the one-letter state of the first process whose command name equals `name` without
// regard to ASCII case. For example, "1234 (my app) S 1 …" gives comm "my app" and state 'S',
// found at close + 2.
std::optional<char> processState(const std::string& name)
{
    auto lower = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    const std::string want = lower(name);
    std::error_code ec;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        if (pid.empty() ||
            !std::all_of(pid.begin(), pid.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        // "pid (comm) S ...": the name may hold blanks and parentheses, so the last ')' ends it.
        const std::string stat = readText(proc->path() / "stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        // The close + 2 check ensures the state character exists.
        if (open == std::string::npos || close == std::string::npos || close < open ||
            close + 2 >= stat.size())
            continue;
        if (lower(stat.substr(open + 1, close - open - 1)) == want)
            return stat[close + 2];
    }
    return std::nullopt;
}

namespace {

fs::path lockFileOf(const std::string& name)
{
    // The name becomes part of a file name: anything but letters, digits and a few marks is
    // written as its code, so no name reaches outside the folder.
    std::string safe;
    for (unsigned char ch : name) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.')
            safe += static_cast<char>(ch);
        else {
            char buf[4];
            // Percent-encodes each other byte, so "a/b" becomes "a%2Fb". The 4-byte buffer holds
            // three characters plus the terminator.
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            safe += buf;
        }
    }
    return runtimeDir() / ("lmb-mutex-" + safe + ".lock");
}

} // namespace

// Returns null when the file cannot be opened or another open description holds the lock. The lock
// lasts as long as the returned object; flock locks also end when the descriptor closes at process
// exit, though the file itself stays.
std::unique_ptr<NamedLock> NamedLock::acquire(const std::string& name)
{
    const fs::path file = lockFileOf(name);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<NamedLock>(new NamedLock(fd));
}

// Unlocks and closes without removing the file, so later acquirers reuse it.
NamedLock::~NamedLock()
{
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

bool namedLockHeld(const std::string& name)
{
    const fs::path file = lockFileOf(name);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EWOULDBLOCK on a shared try means an exclusive holder exists. Because flock locks belong to
    // open descriptions, this also reports true while this same process holds the lock through
    // NamedLock. The brief shared lock ends with close.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace platform
