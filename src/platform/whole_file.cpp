// Safe replacement and bounded reading of whole files; see whole_file.h.
#include "platform/whole_file.h"

#include "platform/unique_name.h"

#include <cerrno>
#include <random>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Where the new content really goes: through a symbolic link to the file it names.
fs::path resolvedTarget(const fs::path& target)
{
    std::error_code ec;
    if (!fs::is_symlink(target, ec))
        return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    if (ec || real.empty())
        throwFileError("cannot resolve \"" + target.string() + "\"", ec ? ec.value() : ENOENT);
    return real;
}

// A new, exclusively created file beside `target`, named the way the studio names its temporary
// files (lmb-<five digits><the target's name>).
File createBeside(const fs::path& target, fs::path& created)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    thread_local std::mt19937 rng(std::random_device{}());
    const std::uint32_t start = std::uniform_int_distribution<std::uint32_t>(0, (1u << 25) - 1)(rng);
    File file;
    created = makeUniqueNameFrom(dir, target.filename().string(), start, [&](const std::string& name) {
        try {
            file = File::createExclusive(name);
            return false;
        } catch (const FileError& e) {
            if (e.code() == EEXIST)
                return true;
            throw;
        }
    });
    return file;
}

} // namespace

void replaceFile(const fs::path& given, const std::function<void(File&)>& write)
{
    const fs::path target = resolvedTarget(given);
    const std::optional<FileInfo> old = fileInfo(target);
    fs::path temp;
    File file = createBeside(target, temp);
    try {
        write(file);
        if (old && old->isRegular())
            file.setPermissions(old->permissions);
        file.sync();
        file.close();
        renameFile(temp, target);
    } catch (...) {
        file = File();
        removeFileQuietly(temp);
        throw;
    }
    syncFolderOf(target);
}

void replaceFile(const fs::path& target, std::string_view bytes)
{
    replaceFile(target, [bytes](File& file) { file.write(bytes); });
}

void copyWholeFile(const fs::path& from, const fs::path& to)
{
    File in = File::openForReading(from);
    const FileInfo info = in.info();
    if (!info.isRegular())
        throwFileError("\"" + from.string() + "\" is not a file", EISDIR);
    replaceFile(to, [&](File& out) {
        copyFileRange(in, 0, out, 0, info.size);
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

std::optional<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes)
{
    try {
        File file = File::openForReading(path);
        const FileInfo info = file.info();
        if (!info.isRegular() || info.size > maxBytes)
            return std::nullopt;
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
                return std::nullopt;
            out.append(buf, n);
        }
        return out;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string readWholeFileOrThrow(const fs::path& path, std::size_t maxBytes)
{
    std::optional<std::string> bytes = readWholeFile(path, maxBytes);
    if (!bytes)
        throw Error("Cannot read file \"" + path.string() + "\"");
    return std::move(*bytes);
}

} // namespace platform
