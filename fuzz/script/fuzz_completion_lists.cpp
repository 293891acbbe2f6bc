// The completion lists (funcs.lst, code/<Class>.lst, ParamCompletion.lst) as a user or an older
// studio may have edited them: records are read, shown as the pop-up shows them, written back and
// read again to the same records; the parameter hints are looked up for every name they hold.
#include "script/list_files.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = script::splitListLines(bytes);
    const auto records = script::readCompletionRecords(lines);
    for (const auto& r : records)
        (void)script::completionDisplayRow(r);
    const auto written = script::completionRecordLines(records);
    const auto again = script::readCompletionRecords(written);
    if (again.size() != records.size())
        __builtin_trap();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].kind != records[i].kind || again[i].name != records[i].name ||
            again[i].remainder != records[i].remainder)
            __builtin_trap();
    if (script::splitListLines(script::joinListLines(written)) != written)
        __builtin_trap();

    const script::ParamCompletionList hints(lines);
    for (const auto& name : hints.names()) {
        if (!hints.knows(name))
            __builtin_trap();
        (void)hints.hintFor(name);
    }
    return 0;
}
