// Single-executable writer and reader; see single_executable.h.
#include "export/single_executable.h"

#include "platform/file_handle.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>

namespace exporting {
namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::FileError;
using platform::LockMode;

// Every failure leaves through here as a SingleExecutableError whose message ends in the strerror
// text; a code of 0 becomes EIO, so the error never carries 0.
[[noreturn]] void fail(const std::string& what, int code)
{
    if (code == 0)
        code = EIO;
    throw SingleExecutableError(what + ": " + std::strerror(code), code);
}

// Opens `path` for reading or update and takes the lock without waiting; a lock already held
// elsewhere makes tryLock return false, which is reported as EWOULDBLOCK ("is in use").
File openLocked(const fs::path& path, bool forUpdate, LockMode lock)
{
    File file;
    try {
        file = forUpdate ? File::openForUpdate(path) : File::openForReading(path);
    } catch (const FileError& e) {
        fail("cannot open \"" + path.string() + "\"", e.code());
    }
    bool locked = false;
    try {
        locked = file.tryLock(lock);
    } catch (const FileError& e) {
        fail("\"" + path.string() + "\" is in use", e.code());
    }
    if (!locked)
        fail("\"" + path.string() + "\" is in use", EWOULDBLOCK);
    return file;
}

uint64_t sizeOf(const File& file)
{
    platform::FileInfo info;
    try {
        info = file.info();
    } catch (const FileError& e) {
        fail("cannot read \"" + file.path().string() + "\"", e.code());
    }
    // A folder or device is rejected with EISDIR here, so only a regular file's size reaches the
    // offset arithmetic of the callers.
    if (!info.isRegular())
        fail("\"" + file.path().string() + "\" is not a file", EISDIR);
    return info.size;
}

// Reads exactly n bytes at `at`; the error number when that fails (ENODATA: the file ends first).
int readExactAt(File& file, void* buf, size_t n, uint64_t at)
{
    try {
        // A short read is returned as ENODATA instead of being thrown, so each caller can wrap it
        // in its own message.
        return file.readAt(buf, n, at) == n ? 0 : ENODATA;
    } catch (const FileError& e) {
        return e.code();
    }
}

} // namespace

// Appends the project after the runtime's last byte and records, at kEmbeddedProjectOffsetAt, the
// runtime's old length as a little-endian 32-bit offset followed by the 4-byte marker. Both files
// stay exclusively locked for the whole operation.
void AppendProjectToExe(const fs::path& executable, const fs::path& projectFile)
{
    File exe = openLocked(executable, true, LockMode::Exclusive);
    File project = openLocked(projectFile, true, LockMode::Exclusive);
    const uint64_t n = sizeOf(exe);
    const uint64_t payload = sizeOf(project);
    // The header fields written below must lie inside the executable.
    if (n < kEmbeddedProjectMarkerAt + 4)
        fail("\"" + executable.string() + "\" is too short to be a runtime", ENOEXEC);
    // Keeping the sum under the limit is what lets the offset `n` be stored in the four bytes
    // below.
    if (n + payload >= kSingleExecutableLimit)
        fail("the single executable would reach 2 GiB", EFBIG);

    // The eight bytes are saved before they are overwritten, so the rollback below can put them
    // back.
    unsigned char old[8];
    if (const int code = readExactAt(exe, old, sizeof old, kEmbeddedProjectOffsetAt))
        fail("cannot read \"" + executable.string() + "\"", code);
    // Little-endian: n = 0x12345 gives 45 23 01 00, and the marker fills the last four bytes.
    unsigned char fields[8] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                               static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    std::memcpy(fields + 4, kEmbeddedProjectMarker, 4);
    try {
        exe.writeAt(fields, sizeof fields, kEmbeddedProjectOffsetAt);
    } catch (const FileError& e) {
        fail("cannot write \"" + executable.string() + "\"", e.code());
    }
    try {
        platform::copyFileRange(project, 0, exe, n, payload);
    } catch (const FileError& e) {
        // Give the runtime back as it was rather than leave it pointing at a partial project.
        try {
            // Truncating to `n` drops whatever part of the project was already copied; restoring
            // the saved bytes then removes the offset and marker. Errors during this rollback are
            // swallowed, so the copy error is the one reported.
            exe.truncate(n);
            exe.writeAt(old, sizeof old, kEmbeddedProjectOffsetAt);
        } catch (const FileError&) {
        }
        fail("cannot append \"" + projectFile.string() + "\" to \"" + executable.string() + "\"", e.code());
    }
}

namespace {

std::optional<EmbeddedProject> locate(File& file)
{
    const uint64_t size = sizeOf(file);
    unsigned char b[4];
    if (size < kEmbeddedProjectOffsetAt + 4)
        return std::nullopt;
    if (const int code = readExactAt(file, b, 4, kEmbeddedProjectOffsetAt))
        fail("cannot read \"" + file.path().string() + "\"", code);
    // Bytes 00 10 00 00 give offset 0x1000. An offset of 0 means no project. An offset equal to
    // the size gives a project of 0 bytes.
    const uint64_t offset = b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    if (offset == 0)
        return std::nullopt;
    if (offset > size)
        fail("the embedded project of \"" + file.path().string() + "\" lies beyond its end", ENODATA);
    return EmbeddedProject{offset, size - offset};
}

} // namespace

std::optional<EmbeddedProject> findEmbeddedProject(const fs::path& executable)
{
    // A shared lock lets several readers work at once. It conflicts with the exclusive lock that
    // AppendProjectToExe takes.
    File file = openLocked(executable, false, LockMode::Shared);
    return locate(file);
}

std::optional<uint64_t> extractEmbeddedProject(const fs::path& executable, const fs::path& output)
{
    File in = openLocked(executable, false, LockMode::Shared);
    const auto where = locate(in);
    if (!where)
        return std::nullopt;

    // fileInfo follows a symbolic link, as the replacement does.
    if (const auto out = platform::fileInfo(output)) {
        // Comparing file identities catches an output that reaches the executable through another
        // name or a link, not only an identical path.
        if (out->id == in.info().id)
            throw OutputIsInputError("the output file is the input file itself", EINVAL);
        if (out->kind == platform::FileKind::Folder)
            fail("cannot write \"" + output.string() + "\"", EISDIR);
    }
    try {
        // replaceFile hands the lambda the new output file; the project's bytes are copied from
        // their offset in the executable to the start of that file.
        platform::replaceFile(
            output, [&](File& out) { platform::copyFileRange(in, where->offset, out, 0, where->size); });
    } catch (const FileError& e) {
        fail("cannot write \"" + output.string() + "\"", e.code());
    } catch (const platform::Error& e) {
        // Other platform errors carry no error number, so EIO stands in for them.
        fail("cannot write \"" + output.string() + "\"", EIO);
    }
    return where->size;
}

} // namespace exporting
