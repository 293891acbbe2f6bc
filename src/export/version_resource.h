// Where an executable keeps its version information block, and reading and rewriting it there.
//
// Our runtimes (ELF) carry the block as the content of the section ".lmb.version"; a Windows program
// (PE) carries it as its version resource (the first name and language of resource type 16). The
// block is rewritten in place: the file keeps its size and every other byte.
//
// A single executable overwrites bytes 46..53 of the runtime image (single_executable.h), which in a
// 64-bit ELF header are the top of the section header offset, the flags and the header size. When
// those bytes carry the single-executable marker, the section header offset is read from its low
// six bytes only, so the block is still found.
#pragma once

#include "export/version_block.h"
#include "platform/errors.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {
class File;
}

namespace exporting {

inline constexpr const char* kVersionSectionName = ".lmb.version";

// The block's place in a file.
struct VersionBlockSpan {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The block's place in an ELF or PE file, or nothing when the file carries none. Damaged headers
// never make it read outside the file; a failing read throws platform::FileError.
std::optional<VersionBlockSpan> findVersionBlock(platform::File& file);

// The version information of a file, or nothing when it carries none (or is not a file).
std::optional<VersionInfo> readVersionInfo(const std::filesystem::path& file);

// A version update that could not be made.
class VersionUpdateError : public platform::Error {
public:
    using platform::Error::Error;
};

// Rewrites the block of `executable` in place. Throws VersionUpdateError when the file carries no
// block, cannot be read or written, or a text does not fit its room (the texts that fit and the
// fixed version are written all the same).
void updateVersionInfo(const std::filesystem::path& executable, const VersionUpdate& update);

} // namespace exporting
