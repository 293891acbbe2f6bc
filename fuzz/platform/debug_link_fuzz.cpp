// The debugger link's packet reader: any bytes a peer sends decode or are refused, and what decodes
// encodes to a packet that decodes to the same.
#include "platform/debug_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    platform::DebugPacket p;
    if (!platform::decodeDebugPacket(body, p))
        return 0;
    const std::string again = platform::encodeDebugPacket(p);
    platform::DebugPacket q;
    if (!platform::decodeDebugPacket(std::string_view(again).substr(4), q) || q.message != p.message ||
        q.param != p.param || q.texts != p.texts)
        std::abort();
    return 0;
}
