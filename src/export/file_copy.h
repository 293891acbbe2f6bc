// Copies made by the export: through the platform's safe replacement, so a failed copy never leaves
// a half-written file where an older one was, and a copy keeps the permission bits of its source
// (a runtime stays executable).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace exporting {

// Copies one regular file. Throws platform::FileError (or platform::Error) on failure.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a regular file, or a folder with every regular file below it (symbolic links are not
// followed); missing folders of `to` are made. Throws on the first failure.
void copyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether two paths lead to the same file: the same file when both exist, else the same path once
// made absolute and normal.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b);

// `relative` below `base`, each name matched without regard to case when the exact name is missing
// (projects made on Windows name their files in any case). Names that match nothing stay as given.
std::filesystem::path resolveNoCase(const std::filesystem::path& base, const std::filesystem::path& relative);

// The size of a file, or 0 when it cannot be read.
std::uint64_t fileSize(const std::filesystem::path& file);

} // namespace exporting
