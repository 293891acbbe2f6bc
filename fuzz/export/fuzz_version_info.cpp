// Feeds arbitrary bytes to the version information readers: as a version block (read, then
// rewritten in place by an export's update, which must stay inside the block), and as a whole
// executable whose ELF section or PE resource is looked for. A good seed is the runtime's own block
// (objcopy -O binary --only-section=.lmb.version player block) and a small ELF file carrying it.
#include "export/version_resource.h"
#include "platform/file_handle.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const unsigned char> bytes(data, size);
    if (const auto info = exporting::parseVersionBlock(bytes)) {
        for (const exporting::VersionText& t : info->texts) {
            if (t.offset > size || t.room > (size - t.offset) / 2)
                __builtin_trap();
        }
        std::vector<unsigned char> block(data, data + size);
        exporting::VersionUpdate update;
        update.companyName = "A company name longer than most of the values a block leaves room for";
        update.fileDescription = "D";
        update.fileVersion = "1.2.3.4";
        update.numbers = {1, 2, 3, 4};
        exporting::applyVersionUpdate(block, update);
        if (!exporting::parseVersionBlock(block))
            __builtin_trap(); // an update keeps the block readable
    }

    static fuzzing::ScratchFile scratch("version-info");
    const std::filesystem::path& scratchFile = scratch.hold(data, size);
    try {
        platform::File file = platform::File::openForReading(scratchFile);
        if (const auto span = exporting::findVersionBlock(file)) {
            if (span->offset > size || span->size > size - span->offset)
                __builtin_trap();
        }
    } catch (const platform::FileError&) {
    }
    try {
        exporting::readVersionInfo(scratchFile);
    } catch (const platform::FileError&) {
    }
    return 0;
}
