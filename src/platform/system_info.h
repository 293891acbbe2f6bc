// Facts about the machine the program runs on, read from the kernel's own files: mounted volumes,
// the system's name and version, memory, processors, keyboard lock lights, and whether a file is
// open in some process. Also the named locks that stand for system-wide mutexes. Every reader here
// answers with what it could find and never fails: a missing or odd file gives empty values.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// ---- volumes

struct Volume {
    std::string mountPoint; // "/", "/home", "/media/user/STICK"
    std::string device;     // "/dev/sda1"
    std::string fsType;     // "ext4", "vfat" ...
    std::string label;      // from /dev/disk/by-label, else ""
    bool removable = false; // a medium that can be taken out (USB stick, card, optical disc)
    bool optical = false;   // a CD or DVD drive
    bool readOnly = false;  // mounted read-only
};

// The mounted volumes that hold files (the root first, then in the order of the mount table);
// kernel and memory file systems are left out.
std::vector<Volume> mountedVolumes();

// ---- the system

struct OsRelease {
    std::string id;         // "debian"
    std::string name;       // "Debian GNU/Linux"
    std::string prettyName; // "Debian GNU/Linux 12 (bookworm)"
    std::string versionId;  // "12"
};
// /etc/os-release, else /usr/lib/os-release.
OsRelease osRelease();

struct KernelInfo {
    std::string sysName; // "Linux"
    std::string release; // "6.1.0-18-amd64"
    std::string machine; // "x86_64"
    int major = 0, minor = 0, patch = 0;
};
KernelInfo kernelInfo();

// ---- memory and processors

struct MemoryInfo {
    std::uint64_t totalPhysical = 0, availablePhysical = 0; // bytes
    std::uint64_t totalSwap = 0, freeSwap = 0;
};
MemoryInfo memoryInfo();

// Address space of this process: the limit (RLIMIT_AS, else the architecture's user space) and
// what is not yet mapped.
std::uint64_t totalAddressSpace();
std::uint64_t usedAddressSpace();

struct ProcessorInfo {
    std::string modelName; // "Intel(R) Core(TM) i5 ..."
    std::string vendor;    // "GenuineIntel"
    double mhz = 0;
    int family = 0, model = 0, stepping = 0;
};
std::vector<ProcessorInfo> processors();

// Busy and total jiffies of one processor ("cpuN" of /proc/stat); nothing for an unknown index.
struct CpuTimes {
    std::uint64_t busy = 0, total = 0;
};
std::optional<CpuTimes> cpuTimes(int index);

// ---- keyboard locks, from the keyboard's LED state; nothing when no keyboard shows it.
enum class LockKey { Caps, Num, Scroll };
std::optional<bool> lockKeyState(LockKey key);

// ---- files

// Whether any process this user may look into holds `file` open (scans /proc/*/fd).
bool fileIsOpenAnywhere(const std::filesystem::path& file);

// Whether this user may read, or change, the file or folder.
bool userMayRead(const std::filesystem::path& path);
bool userMayWrite(const std::filesystem::path& path);

struct FileTimes {
    std::optional<std::time_t> creation; // when the file system records it
    std::time_t lastAccess = 0, lastWrite = 0;
};
std::optional<FileTimes> fileTimes(const std::filesystem::path& file);
// Sets the access and modification times (creation cannot be set here).
bool setFileTimes(const std::filesystem::path& file, std::time_t lastAccess, std::time_t lastWrite);

// ---- users and processes

// Whether the user belongs to a group that may administer the machine (sudo, wheel, adm, admin).
bool userMayAdminister();
// The state letter of the first process whose command name is `name` (/proc/N/stat: R, S, D, T, Z
// ...), compared without regard to case; nothing when no such process runs.
std::optional<char> processState(const std::string& name);

// ---- named locks (system-wide mutexes): a lock file in the runtime folder held with flock.

class NamedLock {
public:
    // Takes the lock `name`; nothing when another process holds it or the file cannot be made.
    static std::unique_ptr<NamedLock> acquire(const std::string& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    explicit NamedLock(int fd) : m_fd(fd) {}
    int m_fd;
};
// Whether some process holds the lock `name`.
bool namedLockHeld(const std::string& name);

} // namespace platform
