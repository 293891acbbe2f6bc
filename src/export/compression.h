// The compression step of the export: the runtime copy is packed in place by the executable packer,
// %SRCDIR%/UPX/upx when it ships beside the studio, else `upx` on the PATH. The packer gets the
// file as its only argument and rewrites it; its exit status is not read, only the file's size: a
// packer that is missing, fails or refuses the file leaves the size as it was and the log reports
// a reduction of 0 bytes.
#pragma once

#include "export/export_log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exporting {

// How the packer is run and waited for. The studio shows its compression window and keeps its
// windows painted meanwhile; lmbtool simply waits.
class PackerRunner {
public:
    virtual ~PackerRunner() = default;
    // Runs the program and returns when it has ended (or could not start).
    virtual void run(const std::vector<std::string>& argv) = 0;
};

// Runs the packer without a window (lmbtool, tests).
class PlainPackerRunner : public PackerRunner {
public:
    void run(const std::vector<std::string>& argv) override;
};

// The packer to use, or nothing when there is none.
std::optional<std::filesystem::path> findPacker();

// "Compressing with UPX...", the packer, then "Size reduced by D bytes (D/1024 KB)". Returns the
// reduction (negative when the packer made the file larger).
std::int64_t compressExecutable(const std::filesystem::path& exe, ExportLog& log, PackerRunner& runner);

} // namespace exporting
