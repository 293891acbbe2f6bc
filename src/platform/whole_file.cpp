// Safe replacement and bounded reading of whole files; see whole_file.h.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Where the new content really goes: through a symbolic link to the file it names.
fs::path resolvedTarget(const fs::path& target)
{
    // is_symlink with an error code answers false when the path cannot be examined, so a target
    // that does not exist yet is used as given and created.
    std::error_code ec;
    if (!fs::is_symlink(target, ec))
        return target;
    // weakly_canonical follows every link on the path and accepts a last part that does not exist
    // yet, so a link to a file not yet made still resolves.
    const fs::path real = fs::weakly_canonical(target, ec);
    if (ec || real.empty())
        throwFileError("cannot resolve \"" + target.string() + "\"", ec ? ec.value() : ENOENT);
    return real;
}

} // namespace

void replaceFileIn(Folder& folder, const std::string& name, const std::function<void(File&)>& write)
{
    folder.removeStaleTemporaries();
    // The old entry is looked up before the new file exists. Its permissions carry over only when
    // it is a regular file, so a link of that name passes on none.
    const std::optional<FileInfo> old = folder.entryInfo(name);
    PendingFile pending(folder, name);
    write(pending.file());
    pending.publish(old && old->isRegular() ? std::optional(old->permissions) : std::nullopt);
    folder.sync();
}

void replaceFile(const fs::path& given, const std::function<void(File&)>& write)
{
    const fs::path target = resolvedTarget(given);
    // A bare name such as "out.txt" has no parent path, so its folder is the current directory.
    Folder folder = Folder::open(target.has_parent_path() ? target.parent_path() : fs::path("."));
    replaceFileIn(folder, target.filename().string(), write);
}

void replaceFile(const fs::path& target, std::string_view bytes)
{
    replaceFile(target, [bytes](File& file) { file.write(bytes); });
}

void copyWholeFile(const fs::path& from, const fs::path& to)
{
    // The source stays open through the copy, so the size and time taken from its info belong to
    // the same file the bytes come from.
    File in = File::openForReading(from);
    const FileInfo info = in.info();
    if (!info.isRegular())
        throwFileError("\"" + from.string() + "\" is not a file", EISDIR);
    replaceFile(to, [&](File& out) {
        copyFileRange(in, 0, out, 0, info.size);
        // The time is set inside the write step, before the new file takes the target's name.
        out.setModified(info.modified);
    });
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error)
{
    try {
        replaceFile(file, bytes);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

namespace {

// The whole file; nothing only when `missingIsNothing` and there is no such file.
std::optional<std::string> readBounded(const fs::path& path, std::size_t maxBytes, bool missingIsNothing)
{
    const auto refuse = [&](const std::string& reason) {
        throw Error("Cannot read file \"" + path.string() + "\": " + reason);
    };
    try {
        File file = File::openForReading(path);
        const FileInfo info = file.info();
        if (!info.isRegular())
            refuse("not a regular file");
        const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
        if (info.size > maxBytes)
            refuse(tooLarge);
        std::string out;
        out.reserve(static_cast<std::size_t>(info.size));
        char buf[65536];
        for (;;) {
            const std::size_t n = file.read(buf, sizeof buf);
            if (n == 0)
                break;
            // The file may grow while it is read: the limit holds for what is read, not only for
            // the size it had when it was opened.
            if (out.size() + n > maxBytes)
                refuse(tooLarge);
            out.append(buf, n);
        }
        return out;
    } catch (const FileError& e) {
        // Any other FileError, including a missing file that must exist, becomes an Error carrying
        // the system's text for its code.
        if (missingIsNothing && e.code() == ENOENT)
            return std::nullopt;
        refuse(std::strerror(e.code()));
    }
    return std::nullopt; // not reached
}

} // namespace

std::string readWholeFileOrThrow(const fs::path& path, std::size_t maxBytes)
{
    // With missingIsNothing false, readBounded either returns a value or throws, so the
    // dereference always has one.
    return *readBounded(path, maxBytes, false);
}

std::optional<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes)
{
    try {
        return readBounded(path, maxBytes, false);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<std::string> readFileIfPresent(const fs::path& path, std::size_t maxBytes)
{
    return readBounded(path, maxBytes, true);
}

} // namespace platform
