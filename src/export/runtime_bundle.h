// A portable export folder: the shared libraries the runtime needs, beyond the C library and the
// graphics driver stack, copied into lib/ beside it, with the Qt plugins it loads in lib/plugins/
// and a qt.conf that points Qt there. The runtime is linked with the run path $ORIGIN/lib, so it
// prefers these copies to the system's and runs on machines without Qt, SDL or zlib.
//
// The libraries are found as the dynamic linker resolves them on this machine (`ldd`), for the
// runtime and for each plugin.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exporting {

struct BundleFile {
    std::filesystem::path source;
    std::string relative; // below the export folder: "lib/libQt6Core.so.6", "lib/plugins/platforms/…"
};

struct BundlePlan {
    std::vector<BundleFile> files;
    std::string error; // why the runtime's own libraries cannot all be bundled; empty when they can
    std::uint64_t bytes() const;
};

// The libraries a program or library needs, as `ldd` lists them: soname and resolved path (empty
// when the dynamic linker did not find it). Lines without a library are left out.
std::vector<std::pair<std::string, std::filesystem::path>> parseLddOutput(std::string_view text);

// Whether a library belongs to the C library or to the graphics driver stack, which always come
// from the system the runtime runs on.
bool isSystemLibrary(std::string_view soname);

// What bundling the libraries of `runtime` copies. A plugin whose own libraries cannot all be found
// is left out.
BundlePlan planRuntimeBundle(const std::filesystem::path& runtime);

// Copies the plan below `folder` and writes qt.conf beside the runtime. Throws on the first failure.
void writeRuntimeBundle(const BundlePlan& plan, const std::filesystem::path& folder);

} // namespace exporting
