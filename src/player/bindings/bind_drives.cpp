// Drives and volumes, and the file routines that look past a file's content: times, whether it is
// open, its version, whole folders.
//
// A drive here is a mounted volume. Routines that take a drive letter see the root file system as
// C and the other volumes as D, E ... in the order of the mount table (A and B stay unused, as
// scripts written for floppy drives expect); '/' also names the root. Routines that list drives give
// the volumes' mount points with a final separator ("/", "/media/user/STICK/"), which are paths a
// script can use at once.
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/system_folders.h"
#include "platform/system_info.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/model_values.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"
#include "player/bindings/stream_objects.h"
#include "player/bindings/strings_object.h"

#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace player {

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

char upper(std::int64_t ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : static_cast<char>(ch);
}

std::string withSeparator(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// The volume a drive letter stands for.
std::optional<platform::Volume> volumeOf(std::int64_t letter)
{
    const char ch = upper(letter);
    const auto volumes = platform::mountedVolumes();
    if (ch == '/')
        return volumes.front();
    if (ch < 'C' || ch > 'Z')
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(ch - 'C');
    if (index >= volumes.size())
        return std::nullopt;
    return volumes[index];
}

void availableDrives(Runtime& rt, HostCall& c)
{
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    const auto volumes = platform::mountedVolumes();
    for (std::size_t i = 0; i < volumes.size() && i < 24; ++i)
        list->add(withSeparator(volumes[i].mountPoint));
}
void hardDrives(Runtime& rt, HostCall& c)
{
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    const auto volumes = platform::mountedVolumes();
    for (std::size_t i = 0; i < volumes.size() && i < 24; ++i)
        if (!volumes[i].removable && volumes[i].device.starts_with("/dev/"))
            list->add(withSeparator(volumes[i].mountPoint));
    if (list->count() == 0)
        list->add("/");
}
void drivesCount(Runtime&, HostCall& c)
{
    c.result = Value::integer(
        static_cast<std::int64_t>(std::min<std::size_t>(platform::mountedVolumes().size(), 24)));
}
void validDriveLetter(Runtime&, HostCall& c)
{
    c.result = Value::boolean(volumeOf(c.arg(0).asInt()).has_value());
}
void diskInDrive(Runtime&, HostCall& c)
{
    const auto v = volumeOf(c.arg(0).asInt());
    std::error_code ec;
    c.result =
        Value::boolean(v && fs::is_directory(v->mountPoint, ec) && platform::userMayRead(v->mountPoint));
}
void diskWriteProtected(Runtime&, HostCall& c)
{
    const auto v = volumeOf(c.arg(0).asInt());
    c.result = Value::boolean(v && (v->readOnly || !platform::userMayWrite(v->mountPoint)));
}
// A = 0, B = 1, C = 2 ... as the letters' places in the alphabet.
void driveLetterToIndex(Runtime&, HostCall& c)
{
    const char ch = upper(c.arg(0).asInt());
    c.result = Value::integer(ch >= 'A' && ch <= 'Z' ? ch - 'A' : 0);
}
void driveIndexToLetter(Runtime&, HostCall& c)
{
    const std::int64_t i = c.arg(0).asInt();
    c.result = Value::character(i >= 0 && i < 26 ? static_cast<char>('A' + i) : '\0');
}
// TDWDriveShellInfo: Icon, Image, DisplayName, TypeName.
void getDriveShellInfo(Runtime&, HostCall& c)
{
    const auto v = volumeOf(c.arg(0).asInt());
    std::string display, type;
    if (v) {
        const char letter = upper(c.arg(0).asInt()) == '/' ? 'C' : upper(c.arg(0).asInt());
        const std::string name = !v->label.empty()      ? v->label
                                 : v->mountPoint == "/" ? std::string("File System")
                                                        : fs::path(v->mountPoint).filename().string();
        display = name + " (" + std::string(1, letter) + ":)";
        type = v->optical                                               ? "CD Drive"
               : v->removable                                           ? "Removable Disk"
               : v->device.starts_with("/dev/") || v->mountPoint == "/" ? "Local Disk"
                                                                        : "Network Drive";
    }
    pascal::RecRep* r = pascal::rep::newRec(4);
    r->fields()[0] = Value::integer(0);
    r->fields()[1] = Value::integer(0);
    r->fields()[2] = Value::string(display);
    r->fields()[3] = Value::string(type);
    Value rec;
    rec.adoptRec(r);
    c.result = rec;
}

// ---- files

// Local TDateTime <-> seconds since 1970.
double toDateTime(std::time_t t)
{
    const auto local = platform::localTime(t);
    const long offset = local ? local->utcOffsetSeconds : 0;
    return static_cast<double>(t + offset) / 86400.0 + 25569.0;
}
std::time_t fromDateTime(double dt)
{
    const auto guess = static_cast<std::time_t>(std::llround((dt - 25569.0) * 86400.0));
    const auto local = platform::localTime(guess);
    return guess - (local ? local->utcOffsetSeconds : 0);
}

void fileIsOpen(Runtime&, HostCall& c)
{
    c.result = Value::boolean(platform::fileIsOpenAnywhere(nativePath(str(c, 0))));
}
// TFileDateTimeStamp: Creation, LastAccess, LastWrite. A file system that keeps no creation time
// gives the last write there.
void getFileDateTimeStamp(Runtime&, HostCall& c)
{
    const auto times = platform::fileTimes(nativePath(str(c, 0)));
    if (!times) {
        c.result = Value::boolean(false);
        return;
    }
    pascal::RecRep* r = pascal::rep::newRec(3);
    r->fields()[0] = Value::real(toDateTime(times->creation.value_or(times->lastWrite)));
    r->fields()[1] = Value::real(toDateTime(times->lastAccess));
    r->fields()[2] = Value::real(toDateTime(times->lastWrite));
    Value rec;
    rec.adoptRec(r);
    c.var(1) = rec;
    c.result = Value::boolean(true);
}
// The creation time cannot be set on this system; the access and write times are.
void setFileDateTimeStamp(Runtime&, HostCall& c)
{
    const Value& rec = c.var(1);
    if (rec.tag() != pascal::Tag::Record || rec.length() < 3) {
        c.result = Value::boolean(false);
        return;
    }
    c.result =
        Value::boolean(platform::setFileTimes(nativePath(str(c, 0)), fromDateTime(rec.element(1).asFloat()),
                                              fromDateTime(rec.element(2).asFloat())));
}

// CopyDirectory(Directory, DestinationFolder, GUI, SimpleGUI, CopyConfirmation, MkDirConfirmation,
// ErrorGUI, var UserHasCancelled): the folder with everything in it goes into DestinationFolder,
// made when missing. There is no progress window to cancel.
void copyDirectory(Runtime&, HostCall& c)
{
    c.var(7) = Value::boolean(false);
    std::string fromText = str(c, 0);
    while (fromText.size() > 1 && (fromText.back() == '/' || fromText.back() == '\\'))
        fromText.pop_back();
    const fs::path from = nativePath(fromText);
    const fs::path to = nativePath(str(c, 1));
    std::error_code ec;
    if (from.empty() || to.empty() || !fs::is_directory(from, ec)) {
        c.result = Value::boolean(false);
        return;
    }
    const fs::path target = to / from.filename();
    // A folder copied into itself would never end.
    const fs::path canonFrom = fs::weakly_canonical(from, ec), canonTarget = fs::weakly_canonical(target, ec);
    const auto rel = canonTarget.lexically_relative(canonFrom);
    if (!rel.empty() && *rel.begin() != "..") {
        c.result = Value::boolean(false);
        return;
    }
    fs::create_directories(target, ec);
    // Links are copied as links, so one that points elsewhere does not pull its target in.
    fs::copy(from, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::copy_symlinks,
             ec);
    c.result = Value::boolean(!ec);
}

// SaveStreamToTempFile(Strm, Filename): the stream's whole content into the file (a bare name goes
// to the temporary folder), replacing it at once.
void saveStreamToTempFile(Runtime&, HostCall& c)
{
    auto* stream = c.arg(0).objectAs<StreamObject>();
    if (!stream)
        throw RuntimeError("Invalid stream");
    fs::path file = nativePath(str(c, 1));
    if (!file.has_parent_path())
        file = platform::systemTempDir() / file;
    if (!platform::writeFileAtomically(file, stream->contents()))
        throw RuntimeError("Cannot create file \"" + file.string() + "\"");
}

// The version of a program file: the fixed file information of its version resource
// ("1.2.3.4"), found by its signature. Files without one give "".
void readFileVersion(Runtime&, HostCall& c)
{
    const auto bytes = platform::readWholeFile(nativePath(str(c, 0)), kMaxFileBytes);
    std::string version;
    if (bytes && bytes->size() >= 16) {
        const unsigned char sig[4] = {0xBD, 0x04, 0xEF, 0xFE};
        const std::string_view data(*bytes);
        for (std::size_t at = data.find(reinterpret_cast<const char*>(sig), 0, 4);
             at != std::string_view::npos; at = data.find(reinterpret_cast<const char*>(sig), at + 1, 4)) {
            if (at % 4 != 0 || at + 16 > data.size())
                continue;
            auto dword = [&](std::size_t off) {
                std::uint32_t v = 0;
                std::memcpy(&v, data.data() + off, 4); // little-endian in the file, as on this machine
                return v;
            };
            const std::uint32_t ms = dword(at + 8), ls = dword(at + 12);
            version = std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
                      std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
            break;
        }
    }
    c.result = Value::string(version);
}

constexpr BindingRow kRows[] = {
    routine("AvailableDrives", availableDrives),
    routine("HardDrives", hardDrives),
    routine("DrivesCount", drivesCount),
    routine("ValidDriveLetter", validDriveLetter),
    routine("DiskInDrive", diskInDrive),
    routine("DiskWriteProtected", diskWriteProtected),
    routine("DriveLetterToIndex", driveLetterToIndex),
    routine("DriveIndexToLetter", driveIndexToLetter),
    routine("GetDriveShellInfo", getDriveShellInfo),
    routine("FileIsOpen", fileIsOpen),
    routine("GetFileDateTimeStamp", getFileDateTimeStamp),
    routine("SetFileDateTimeStamp", setFileDateTimeStamp),
    routine("NTFSCompressFile", notAvailable<"NTFSCompressFile">),
    routine("NTFSUncompressFile", notAvailable<"NTFSUncompressFile">),
    routine("CopyDirectory", copyDirectory),
    routine("SaveStreamToTempFile", saveStreamToTempFile),
    routine("ReadFileVersion", readFileVersion),
};

} // namespace

std::span<const BindingRow> driveBindings()
{
    return kRows;
}

} // namespace player
