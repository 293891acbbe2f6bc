// Whole files: replacing one safely, and reading one with a bound.
//
// A replacement writes the new bytes to a new file beside the target that has no name yet (or a
// temporary one where the file system cannot do without), flushes it to the disk, puts it at the
// target's name in one step and flushes the folder. On any failure the old file stays as it was
// and nothing is left beside it, so a crash, a full disk or a failed write never puts a
// half-written file in place of the old one; a process killed while writing leaves at most a
// temporary that the next replacement in that folder removes (PendingFile). A target reached
// through a symbolic link is replaced where the link points, and a replaced file keeps its
// permissions.
#pragma once

#include "platform/file_handle.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The streaming form: `write` puts the new content into the file it is given. Whatever `write`
// throws is passed on unchanged (after the new file is removed); the steps of the replacement itself
// throw FileError.
void replaceFile(const std::filesystem::path& target, const std::function<void(File&)>& write);
// The file `name` directly inside `folder`, which is never followed through a symbolic link: a
// link of that name is itself replaced (for writing inside a folder whose content is not trusted).
void replaceFileIn(Folder& folder, const std::string& name, const std::function<void(File&)>& write);
// The same with the bytes at hand.
void replaceFile(const std::filesystem::path& target, std::string_view bytes);

// Copies the regular file `from` to `to` as replaceFile writes (a failure leaves `to` as it was),
// with the modification time of `from`. Throws FileError.
void copyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to);

// As replaceFile, reporting instead of throwing: false on any failure, and `error` then says why.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

// The whole file, or nothing when it is missing, unreadable, not a regular file or larger than
// `maxBytes`.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);
// The same, throwing platform::Error ("Cannot read file "NAME": why") instead of giving nothing.
std::string readWholeFileOrThrow(const std::filesystem::path& file, std::size_t maxBytes);
// For an input that may be left out: nothing when there is no such file; any other failure throws
// as readWholeFileOrThrow does, so an input that exists is never skipped for a failed read.
std::optional<std::string> readFileIfPresent(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace platform
