// The system: its name and version, memory, processors, keyboard locks and the mouse, screens,
// language and user-interface text, error texts, and the routines for things only Windows has.
//
// The version family answers for Linux as the declared types allow: the Win*Version numbers are the
// kernel's (6.1.0 gives WinMajorVersion 6, WinMinorVersion 1, WinBuildNumber 0), GetOSName is the
// distribution's PRETTY_NAME from os-release, GetOS, GetSuiteType and GetProductType are their
// UNKNOWN elements, every Is<Windows version> and IsNTMachine is false (as UsingWinNT), service
// packs are 0 and "". Memory figures are in bytes.
#include "pascal/runtime_error.h"
#include "platform/system_info.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDevice>
#include <QLocale>
#include <QPalette>
#include <QPointingDevice>
#include <QScreen>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// ---- the system's version

constexpr int kOsUnknown = 14;          // OS_UNKNOWN of TOSType
constexpr int kSuiteUnknown = 7;        // OSST_UNKNOWN
constexpr int kProductUnknown = 3;      // OSPT_UNKNOWN
// Written into the record's first field as a fixed number; it is not computed from the fields the
// routine builds below.
constexpr int kOsVersionInfoSize = 156; // the size of the record the routine fills

// One handler serves every routine in the table that always answers false: the Is* version tests,
// IsNTMachine and ActiveDesktopEnabled.
void no(Runtime&, HostCall& c)
{
    c.result = Value::boolean(false);
}
// Serves both service pack version routines.
void zero(Runtime&, HostCall& c)
{
    c.result = Value::integer(0);
}
void emptyText(Runtime&, HostCall& c)
{
    c.result = Value::string("");
}
// A template so that each fixed ordinal gets its own plain function for the table, as GetOS,
// GetSuiteType and GetProductType need.
template <int N> void ordinal(Runtime&, HostCall& c)
{
    c.result = Value::integer(N);
}
// The kernel is asked again on each call. For kernel 6.1.0 this gives 6, WinMinorVersion gives 1
// and WinBuildNumber gives 0.
void winMajor(Runtime&, HostCall& c)
{
    c.result = Value::integer(platform::kernelInfo().major);
}
void winMinor(Runtime&, HostCall& c)
{
    c.result = Value::integer(platform::kernelInfo().minor);
}
void winBuild(Runtime&, HostCall& c)
{
    c.result = Value::integer(platform::kernelInfo().patch);
}
void osName(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::osRelease().prettyName);
}
// TOSVersionInfoEx: the kernel's version, dwPlatformId 0 (no Windows platform), szCSDVersion the
// distribution's name.
void getWindowsVersionEx(Runtime&, HostCall& c)
{
    // The kernel is read once here so that the major, minor and build fields all come from the
    // same reading.
    const platform::KernelInfo k = platform::kernelInfo();
    const std::string csd = platform::osRelease().prettyName;
    // The CSD text is a fixed array of 128 characters. At most 127 characters of the name are
    // copied and the rest are padded with '\0', so the last element is always '\0'. A 20-character
    // name fills elements 0 to 19, and elements 20 to 127 are '\0'.
    pascal::ArrRep* chars = pascal::rep::newArr(128);
    for (std::size_t i = 0; i < 128; ++i)
        chars->elems()[i] = Value::character(i < csd.size() && i < 127 ? csd[i] : '\0');
    Value csdValue;
    csdValue.adoptArr(chars);
    // The order must match the declared record: size, major, minor, build, platform id 0, the CSD
    // text, then five zeros.
    const Value fields[] = {
        Value::integer(kOsVersionInfoSize),
        Value::integer(k.major),
        Value::integer(k.minor),
        Value::integer(k.patch),
        Value::integer(0),
        csdValue,
        Value::integer(0),
        Value::integer(0),
        Value::integer(0),
        Value::integer(0),
        Value::integer(0),
    };
    // The record gets exactly as many fields as the list above and is filled in the same order.
    pascal::RecRep* r = pascal::rep::newRec(std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i)
        r->fields()[i] = fields[i];
    Value rec;
    rec.adoptRec(r);
    // The record goes out through the first var parameter; the call sets no result.
    c.var(0) = rec;
}
// A 32-bit program on a 64-bit system.
void wow64IsRunning(Runtime&, HostCall& c)
{
    const std::string machine = platform::kernelInfo().machine;
    // A 4-byte pointer means this process is 32-bit, and the kernel's machine names a 64-bit
    // system. A 64-bit build always answers false.
    c.result = Value::boolean(sizeof(void*) == 4 && (machine == "x86_64" || machine == "aarch64"));
}
void isPowerUser(Runtime&, HostCall& c)
{
    c.result = Value::boolean(platform::userMayAdminister());
}

// ---- memory

std::int64_t bytes(std::uint64_t v)
{
    // Unsigned figures above INT64_MAX are capped so that the cast cannot turn them negative.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(v, INT64_MAX));
}
void totalPhysical(Runtime&, HostCall& c)
{
    c.result = Value::integer(bytes(platform::memoryInfo().totalPhysical));
}
void availablePhysical(Runtime&, HostCall& c)
{
    c.result = Value::integer(bytes(platform::memoryInfo().availablePhysical));
}
// The page file is the swap space.
void totalPage(Runtime&, HostCall& c)
{
    c.result = Value::integer(bytes(platform::memoryInfo().totalSwap));
}
void availablePage(Runtime&, HostCall& c)
{
    c.result = Value::integer(bytes(platform::memoryInfo().freeSwap));
}
// Virtual memory is the address space of this program.
void totalVirtual(Runtime&, HostCall& c)
{
    c.result = Value::integer(bytes(platform::totalAddressSpace()));
}
void availableVirtual(Runtime&, HostCall& c)
{
    // Subtracting only when total exceeds used keeps the unsigned result from wrapping; otherwise
    // the answer is 0.
    const std::uint64_t total = platform::totalAddressSpace(), used = platform::usedAddressSpace();
    c.result = Value::integer(bytes(total > used ? total - used : 0));
}
void memoryUsedPercentage(Runtime&, HostCall& c)
{
    const platform::MemoryInfo m = platform::memoryInfo();
    // Available memory is capped at total before subtracting, and a total of 0 gives 0%. For 8 GiB
    // total with 2 GiB available the result is 75.0, which rounds to 75; lround turns 62.5 into
    // 63.
    const double used =
        m.totalPhysical
            ? 100.0 * static_cast<double>(m.totalPhysical - std::min(m.availablePhysical, m.totalPhysical)) /
                  static_cast<double>(m.totalPhysical)
            : 0.0;
    c.result = Value::integer(std::lround(used));
}

// ---- processors (index from 0; an index past the last gives "")

std::optional<platform::ProcessorInfo> processor(const HostCall& c)
{
    const std::int64_t i = c.arg(0).asInt();
    // The processor list is read again on every call. An index outside it gives nullopt, which
    // callers turn into "".
    const auto all = platform::processors();
    if (i < 0 || i >= static_cast<std::int64_t>(all.size()))
        return std::nullopt;
    return all[static_cast<std::size_t>(i)];
}
std::string signature(const platform::ProcessorInfo& p)
{
    // Family 6, model 158, stepping 10 gives "Family 6 Model 158 Stepping 10".
    return "Family " + std::to_string(p.family) + " Model " + std::to_string(p.model) + " Stepping " +
           std::to_string(p.stepping);
}
void processorName(Runtime&, HostCall& c)
{
    const auto p = processor(c);
    c.result = Value::string(p ? p->modelName : std::string());
}
void processorSpeedMhz(Runtime&, HostCall& c)
{
    const auto p = processor(c);
    // Rounded to whole MHz: 2399.9 gives "2400".
    c.result = Value::string(p ? std::to_string(std::lround(p->mhz)) : std::string());
}
void processorSpeed(Runtime&, HostCall& c)
{
    const auto p = processor(c);
    std::string text;
    if (p) {
        char buf[32];
        // From 1000 MHz up the speed is shown in GHz with two decimals, so 3600 gives "3.60 GHz".
        // Below that it is whole MHz, so 800 gives "800 MHz".
        if (p->mhz >= 1000)
            std::snprintf(buf, sizeof buf, "%.2f GHz", p->mhz / 1000.0);
        else
            std::snprintf(buf, sizeof buf, "%ld MHz", std::lround(p->mhz));
        text = buf;
    }
    c.result = Value::string(text);
}
void processorVendor(Runtime&, HostCall& c)
{
    const auto p = processor(c);
    // ProcessorVendor answers through var parameters 1 and 2, the vendor and the signature; there
    // is no function result.
    c.var(1) = Value::string(p ? p->vendor : std::string());
    c.var(2) = Value::string(p ? signature(*p) : std::string());
}
void processorSignature(Runtime&, HostCall& c)
{
    const auto p = processor(c);
    c.result = Value::string(p ? signature(*p) : std::string());
}
// The share of time the processor was busy since the last call for it (over a tenth of a second
// at the first call), as "NN%".
void processorUsage(Runtime&, HostCall& c)
{
    // Keeps the last sample for each processor index for the rest of the run, so each answer
    // covers the time since the previous call.
    static std::map<int, platform::CpuTimes> last;
    const int index = static_cast<int>(c.arg(0).asInt());
    std::optional<platform::CpuTimes> now = platform::cpuTimes(index);
    if (!now) {
        c.result = Value::string("");
        return;
    }
    auto it = last.find(index);
    // On the first call for an index, or when the counters have not moved forward, a baseline is
    // taken. The calling thread then sleeps 100 ms and samples again, so the call blocks for a
    // tenth of a second.
    if (it == last.end() || now->total <= it->second.total) {
        last[index] = *now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        now = platform::cpuTimes(index);
        if (!now) {
            c.result = Value::string("");
            return;
        }
        // The lookup is repeated because the earlier iterator was end() before the baseline was
        // inserted.
        it = last.find(index);
    }
    const double total = static_cast<double>(now->total - it->second.total);
    // Busy time is clamped so that a counter going backwards counts as 0. If total advanced 1000
    // ticks and busy advanced 250, the answer is "25%".
    const double busy = static_cast<double>(now->busy - std::min(now->busy, it->second.busy));
    // The new sample becomes the baseline for the next call on this index.
    it->second = *now;
    // A total of zero elapsed ticks gives 0%, and the share is clamped to 0–100.
    const long percent = total > 0 ? std::lround(std::clamp(100.0 * busy / total, 0.0, 100.0)) : 0;
    c.result = Value::string(std::to_string(percent) + "%");
}

// ---- keyboard locks and the mouse

template <platform::LockKey Key> void lockState(Runtime&, HostCall& c)
{
    // When the platform cannot tell the state of the lock key, the answer is false.
    c.result = Value::boolean(platform::lockKeyState(Key).value_or(false));
}
const QPointingDevice* mouse()
{
    // The first device whose type is Mouse is preferred. Otherwise the primary pointing device is
    // used, which may be of another type or null.
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::Mouse)
            return static_cast<const QPointingDevice*>(d);
    return QPointingDevice::primaryPointingDevice();
}
void getMouseButtons(Runtime&, HostCall& c)
{
    const QPointingDevice* m = mouse();
    const int n = m ? m->buttonCount() : 0;
    // When there is no device or its button count is unknown (0 or less), 3 is reported.
    c.result = Value::integer(n > 0 ? n : 3);
}
void mouseHasWheel(Runtime&, HostCall& c)
{
    const QPointingDevice* m = mouse();
    // The answer is false only for a known mouse that has fewer than 3 buttons and no Scroll
    // capability. No device, or a device of another type, counts as having a wheel.
    c.result =
        Value::boolean(!m || m->type() != QInputDevice::DeviceType::Mouse ||
                       m->capabilities().testFlag(QInputDevice::Capability::Scroll) || m->buttonCount() >= 3);
}
// Programs see the buttons after the desktop's left-handed setting is applied: never swapped.
void mouseButtonsSwapped(Runtime&, HostCall& c)
{
    c.result = Value::boolean(false);
}
// The colour of hot-tracked items: the style's link colour.
void hotLightColor(Runtime&, HostCall& c)
{
    const QColor col = QApplication::palette().color(QPalette::Link);
    // The colour is packed with red in the low byte, green next and blue in bits 16–23. Pure blue
    // (0,0,255) gives 0xFF0000.
    c.result = Value::integer(col.red() | (col.green() << 8) | (col.blue() << 16));
}

// ---- screens

QScreen* screenAt(std::int64_t index)
{
    const auto screens = QGuiApplication::screens();
    // An index outside the screen list gives null, which the callers turn into "" or 0.
    if (index < 0 || index >= screens.size())
        return nullptr;
    return screens[static_cast<int>(index)];
}
void screenDeviceName(Runtime&, HostCall& c)
{
    const QScreen* s = screenAt(c.arg(0).asInt());
    c.result = Value::string(s ? s->name().toStdString() : std::string());
}
std::string monitorText(const QScreen* s)
{
    if (!s)
        return {};
    // The text is trimmed so that a missing manufacturer or model leaves no stray space. When both
    // are empty, the screen's name is used instead.
    const QString text = (s->manufacturer() + " " + s->model()).trimmed();
    return (text.isEmpty() ? s->name() : text).toStdString();
}
void screenDeviceString(Runtime&, HostCall& c)
{
    c.result = Value::string(monitorText(screenAt(c.arg(0).asInt())));
}
void screenMonitorName(Runtime&, HostCall& c)
{
    const QScreen* s = screenAt(c.arg(0).asInt());
    // The model is used when the screen has one; otherwise the screen's name.
    c.result =
        Value::string(s ? (s->model().isEmpty() ? s->name() : s->model()).toStdString() : std::string());
}
void screenMonitorString(Runtime&, HostCall& c)
{
    c.result = Value::string(monitorText(screenAt(c.arg(0).asInt())));
}
void screenFrequency(Runtime&, HostCall& c)
{
    const QScreen* s = screenAt(c.arg(0).asInt());
    // The refresh rate is rounded, so 59.94 Hz gives 60.
    c.result = Value::integer(s ? std::lround(s->refreshRate()) : 0);
}

// ---- language and user-interface text

// The primary language identifiers scripts compare GetUILanguage with (the sublanguage is the
// default one, 1).
int languageId(QLocale::Language lang)
{
    // Languages are searched in order; any language not listed gets 0.
    static const std::pair<QLocale::Language, int> kIds[] = {
        {QLocale::Arabic, 0x01},     {QLocale::Bulgarian, 0x02},
        {QLocale::Catalan, 0x03},    {QLocale::Chinese, 0x04},
        {QLocale::Czech, 0x05},      {QLocale::Danish, 0x06},
        {QLocale::German, 0x07},     {QLocale::Greek, 0x08},
        {QLocale::English, 0x09},    {QLocale::Spanish, 0x0A},
        {QLocale::Finnish, 0x0B},    {QLocale::French, 0x0C},
        {QLocale::Hebrew, 0x0D},     {QLocale::Hungarian, 0x0E},
        {QLocale::Icelandic, 0x0F},  {QLocale::Italian, 0x10},
        {QLocale::Japanese, 0x11},   {QLocale::Korean, 0x12},
        {QLocale::Dutch, 0x13},      {QLocale::NorwegianBokmal, 0x14},
        {QLocale::Polish, 0x15},     {QLocale::Portuguese, 0x16},
        {QLocale::Romanian, 0x18},   {QLocale::Russian, 0x19},
        {QLocale::Croatian, 0x1A},   {QLocale::Slovak, 0x1B},
        {QLocale::Albanian, 0x1C},   {QLocale::Swedish, 0x1D},
        {QLocale::Thai, 0x1E},       {QLocale::Turkish, 0x1F},
        {QLocale::Indonesian, 0x21}, {QLocale::Ukrainian, 0x22},
        {QLocale::Slovenian, 0x24},  {QLocale::Estonian, 0x25},
        {QLocale::Latvian, 0x26},    {QLocale::Lithuanian, 0x27},
        {QLocale::Vietnamese, 0x2A},
    };
    for (const auto& [l, id] : kIds)
        if (l == lang)
            return 0x0400 | id;
    return 0;
}
void getUiLanguage(Runtime&, HostCall& c)
{
    c.result = Value::integer(languageId(QLocale::system().language()));
}
void getWindowsLanguageStr(Runtime&, HostCall& c)
{
    // Qt's name for the system language, not a localized one.
    c.result = Value::string(QLocale::languageToString(QLocale::system().language()).toStdString());
}
void getPreferredUiFont(Runtime&, HostCall& c)
{
    c.result = Value::string(QApplication::font().family().toStdString());
}
// GetTextWidth(DC, S, Prefix): the width of S in the user-interface font; with Prefix an '&' marks
// the next character (and "&&" is one '&'), as in captions.
void getTextWidth(Runtime&, HostCall& c)
{
    std::string s = c.arg(1).asString();
    // Without Prefix the text is measured exactly as given, '&' characters included.
    if (c.arg(2).asBool()) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // An '&' with a character after it is skipped and that next character is kept. "&File"
            // gives "File", "a&&b" gives "a&b", and a trailing '&' is dropped.
            if (s[i] == '&' && i + 1 < s.size())
                ++i;
            else if (s[i] == '&')
                continue;
            out += s[i];
        }
        s = out;
    }
    // Measured in pixels with the application font.
    c.result =
        Value::integer(QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(s)));
}

// ---- error texts

// The system's texts for the error codes scripts meet most; others by number.
std::string errorText(std::int64_t code)
{
    static const std::pair<int, const char*> kTexts[] = {
        {0, "The operation completed successfully."},
        {1, "Incorrect function."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {4, "The system cannot open the file."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {8, "Not enough storage is available to process this command."},
        {14, "Not enough storage is available to complete this operation."},
        {15, "The system cannot find the drive specified."},
        {19, "The media is write protected."},
        {21, "The device is not ready."},
        {32, "The process cannot access the file because it is being used by another process."},
        {39, "The disk is full."},
        {53, "The network path was not found."},
        {80, "The file exists."},
        {87, "The parameter is incorrect."},
        {112, "There is not enough space on the disk."},
        {123, "The filename, directory name, or volume label syntax is incorrect."},
        {145, "The directory is not empty."},
        {183, "Cannot create a file when that file already exists."},
        {1223, "The operation was canceled by the user."},
    };
    // A linear search over the table, which suits a table this small.
    for (const auto& [n, text] : kTexts)
        if (n == code)
            return text;
    // Codes not in the table still get a text: 9999 gives "Unknown error 9999.".
    return "Unknown error " + std::to_string(code) + ".";
}
void win32ErrorString(Runtime&, HostCall& c)
{
    c.result = Value::string(errorText(c.arg(0).asInt()));
}
// Win32ErrorMsg(FunctionName): raises the error of a failed system call by its name.
void win32ErrorMsg(Runtime&, HostCall& c)
{
    // errno is read first, before building any strings, so that later library calls cannot change
    // it. It is the C library's code for this thread, and the call always throws.
    const int code = errno;
    throw RuntimeError(c.arg(0).asString() + " failed; code " + std::to_string(code) + ".\n" +
                       std::string(std::strerror(code)));
}
void internalError(Runtime&, HostCall& c)
{
    // This routine always throws, with the script's text after the prefix.
    throw RuntimeError("Internal error: " + c.arg(0).asString());
}

// Maps each name that scripts call to its handler. The name strings must match the script
// declarations exactly as written.
constexpr BindingRow kRows[] = {
    routine("GetWindowsVersionEx", getWindowsVersionEx),
    routine("IsNTWorkstation", no),
    routine("IsNTServer", no),
    routine("IsDomainController", no),
    routine("IsNTMachine", no),
    routine("IsWin95", no),
    routine("IsWin98", no),
    routine("IsWinME", no),
    routine("IsNT351", no),
    routine("IsNT4", no),
    routine("IsWin2K", no),
    routine("IsWinXP", no),
    routine("IsWin2003", no),
    routine("WinMajorVersion", winMajor),
    routine("WinMinorVersion", winMinor),
    routine("WinBuildNumber", winBuild),
    routine("NTServicePackMajorVersion", zero),
    routine("NTServicePackMinorVersion", zero),
    routine("GetOS", ordinal<kOsUnknown>),
    routine("GetOSName", osName),
    routine("GetSuiteType", ordinal<kSuiteUnknown>),
    routine("GetProductType", ordinal<kProductUnknown>),
    routine("GetNTServicePackName", emptyText),
    routine("Wow64IsRunning", wow64IsRunning),
    routine("IsPowerUserLoggedOn", isPowerUser),
    routine("TotalPhysicalMemory", totalPhysical),
    routine("AvailablePhysicalMemory", availablePhysical),
    routine("TotalPageMemory", totalPage),
    routine("AvailablePageMemory", availablePage),
    routine("TotalVirtualMemory", totalVirtual),
    routine("AvailableVirtualMemory", availableVirtual),
    routine("MemoryUsedPercentage", memoryUsedPercentage),
    routine("ProcessorName", processorName),
    routine("ProcessorSpeedMHZ", processorSpeedMhz),
    routine("ProcessorSpeed", processorSpeed),
    routine("ProcessorVendor", processorVendor),
    routine("ProcessorSignature", processorSignature),
    routine("ProcessorUsage", processorUsage),
    routine("GetCapsLock", lockState<platform::LockKey::Caps>),
    routine("GetNumLock", lockState<platform::LockKey::Num>),
    routine("GetScrollLock", lockState<platform::LockKey::Scroll>),
    routine("SetCapsLock", notAvailable<"SetCapsLock">),
    routine("SetNumLock", notAvailable<"SetNumLock">),
    routine("SetScrollLock", notAvailable<"SetScrollLock">),
    routine("GetMouseButtons", getMouseButtons),
    routine("MouseHasWheel", mouseHasWheel),
    routine("MouseButtonsSwaped", mouseButtonsSwapped),
    routine("HotLightColor", hotLightColor),
    routine("ScreenDeviceName", screenDeviceName),
    routine("ScreenDeviceString", screenDeviceString),
    routine("ScreenMonitorName", screenMonitorName),
    routine("ScreenMonitorString", screenMonitorString),
    routine("ScreenFrequency", screenFrequency),
    routine("GetUILanguage", getUiLanguage),
    routine("GetWindowsLanguageStr", getWindowsLanguageStr),
    routine("GetPreferredUIFont", getPreferredUiFont),
    routine("GetTextWidth", getTextWidth),
    routine("Win32ErrorString", win32ErrorString),
    routine("Win32ErrorMsg", win32ErrorMsg),
    routine("InternalError", internalError),
    routine("SafeLoadLibrary", notAvailable<"SafeLoadLibrary">),
    routine("RegisterServer", notAvailable<"RegisterServer">),
    routine("UnregisterServer", notAvailable<"UnregisterServer">),
    routine("RegisterTypeLibrary", notAvailable<"RegisterTypeLibrary">),
    routine("UnregisterTypeLibrary", notAvailable<"UnregisterTypeLibrary">),
    routine("RestartComputer", notAvailable<"RestartComputer">),
    routine("ShowSpecialDialog", notAvailable<"ShowSpecialDialog">),
    routine("ActiveDesktopEnabled", no),
};

} // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const BindingRow> systemBindings()
{
    return kRows;
}

} // namespace player
