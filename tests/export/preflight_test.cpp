// The export's pre-flight check and the runtime's library bundle plan.
#include "export/preflight.h"
#include "export/runtime_bundle.h"
#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace exporting;

namespace {

// Keeps only the Warning texts, in the order preflightFindings gives them, and drops Information
// lines such as the closing total.
std::vector<std::string> warnings(const PreflightInput& in)
{
    std::vector<std::string> out;
    for (const auto& [kind, text] : preflightFindings(in)) {
        if (kind == LogKind::Warning)
            out.push_back(text);
    }
    return out;
}

} // namespace

TEST(Preflight, NamesAndSizes)
{
    struct Row {
        const char* what;
        std::vector<PlannedFile> files;
        std::vector<std::string> expected;
    };
    // 65 characters, one over the limit; a later row checks that 64 pass.
    const std::string longName(65, 'n');
    // The expected texts show sizes in whole MB: one byte over kCdBytes already reads 701 MB, and
    // kDvdBytes plus one byte reads 4483 MB.
    const Row rows[] = {
        {"nothing to say", {{"Menu.exe", 100}, {"media/intro.avi", 100}}, {}},
        {"case clash",
         {{"Media/Intro.avi", 1}, {"media/intro.avi", 1}},
         {"\"Media/Intro.avi\" and \"media/intro.avi\" are one name on a medium that ignores case."}},
        {"a name too long once, however many files lie in it",
         {{longName + "/a", 1}, {longName + "/b", 1}},
         {"The name \"" + longName + "\" is longer than the 64 characters a CD allows."}},
        {"64 characters are fine", {{std::string(64, 'n'), 1}}, {}},
        {"too deep",
         {{"1/2/3/4/5/6/7/8/f", 1}},
         {"\"1/2/3/4/5/6/7/8/f\" lies deeper than the 8 folder levels a CD allows."}},
        {"seven folders are fine", {{"1/2/3/4/5/6/7/f", 1}}, {}},
        {"bad character",
         {{"what?.txt", 1}},
         {"The name \"what?.txt\" holds a character a CD does not allow (* : ; ? \\)."}},
        {"beyond a CD", {{"big.avi", kCdBytes + 1}}, {"The export (701 MB) does not fit on a 700 MB CD."}},
        {"beyond a DVD",
         {{"a.avi", kDvdBytes}, {"b.avi", 1}},
         {"The export (4483 MB) does not fit on a 4.7 GB DVD."}},
    };
    for (const Row& row : rows) {
        PreflightInput in;
        in.files = row.files;
        EXPECT_EQ(warnings(in), row.expected) << row.what;
    }
    PreflightInput in;
    // 1 byte plus 3 << 20 = 3145728 bytes comes to just over 3 MiB and is reported as 4 MB, so the
    // total is rounded up; here it is the last finding, of kind Information.
    in.files = {{"a", 1}, {"b", 3u << 20}};
    const auto findings = preflightFindings(in);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.back().first, LogKind::Information);
    EXPECT_EQ(findings.back().second, "The export will hold 2 files, 4 MB.");
}

// absolutePathStrings returns pairs of a line number, counted from 1, and the quoted string that
// names an absolute path.
TEST(Preflight, AbsolutePathsOfThisMachineInScriptStrings)
{
    lmbtest::TempHome home;
    const std::string h = home.root().string();
    const std::vector<std::string> lines = {
        "begin",
        "  PlayFile('" + h + "/movies/intro.avi');",    // the home folder
        "  ShellExec('C:\\Program Files\\x.exe', '');", // a drive of a Windows machine
        "  Run('/ABOUT'); Open('/usr/share/x.txt');",   // a switch is no path; /usr exists here
        "  X := 'it''s /nowhere/at/all';",
        "  { Open('/usr/commented/out.txt'); }",
        "  // Open('/usr/line/comment.txt');",
        "  (* '/usr/old'",
        "     style *) Y := '%SRCDIR%\\media\\a.avi';",
    };
    const auto found = absolutePathStrings(lines, h);
    const std::vector<std::pair<int, std::string>> expected = {
        {2, h + "/movies/intro.avi"}, {3, "C:\\Program Files\\x.exe"}, {4, "/usr/share/x.txt"}};
    EXPECT_EQ(found, expected);

    PreflightInput in;
    in.scriptLines = {lines[1]};
    in.homeFolder = h;
    in.missingLinkedFiles = {"media\\gone.avi"};
    EXPECT_EQ(warnings(in),
              (std::vector<std::string>{
                  "The linked file \"media\\gone.avi\" does not exist.",
                  "Line 1 of the script names \"" + h +
                      "/movies/intro.avi\", a path of this machine that others will not have."}));
}

// parseLddOutput keeps a (name, path) pair only for lines with "=>": the vdso and the loader line
// are dropped, and "not found" gives an empty path, which leaves three entries.
TEST(RuntimeBundle, LddListingAndSystemLibraries)
{
    const std::string listing =
        "\tlinux-vdso.so.1 (0x00007ffd3c5f2000)\n"
        "\tlibQt6Core.so.6 => /lib/x86_64-linux-gnu/libQt6Core.so.6 (0x00007f0a1c000000)\n"
        "\tlibc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f0a1be00000)\n"
        "\tlibgone.so.2 => not found\n"
        "\t/lib64/ld-linux-x86-64.so.2 (0x00007f0a1d000000)\n";
    const auto libs = parseLddOutput(listing);
    ASSERT_EQ(libs.size(), 3u);
    EXPECT_EQ(libs[0].first, "libQt6Core.so.6");
    EXPECT_EQ(libs[0].second, "/lib/x86_64-linux-gnu/libQt6Core.so.6");
    EXPECT_EQ(libs[2].first, "libgone.so.2");
    EXPECT_TRUE(libs[2].second.empty());

    // The C library, the loader and the graphics and driver libraries count as system libraries;
    // Qt, SDL, zlib, libstdc++ and the other listed ones are bundled.
    for (const char* system : {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2", "libGL.so.1", "libEGL.so.1",
                               "libGLX.so.0", "libdrm.so.2", "libgbm.so.1", "libvulkan.so.1"})
        EXPECT_TRUE(isSystemLibrary(system)) << system;
    for (const char* bundled : {"libQt6Core.so.6", "libSDL2-2.0.so.0", "libz.so.1", "libstdc++.so.6",
                                "libcom_err.so.2", "libmd.so.0", "libdouble-conversion.so.3"})
        EXPECT_FALSE(isSystemLibrary(bundled)) << bundled;
}

TEST(RuntimeBundle, PlanOfTheRuntime)
{
    // Plans against the built player in the distribution folder, so the result follows that
    // build's libraries; libraries go under lib/, Qt platform plugins under lib/plugins/platforms.
    const auto runtime = lmbtest::distDir() / "player";
    const BundlePlan plan = planRuntimeBundle(runtime);
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    auto has = [&](const std::string& relative) {
        return std::any_of(plan.files.begin(), plan.files.end(),
                           [&](const BundleFile& f) { return f.relative == relative; });
    };
    EXPECT_TRUE(has("lib/libQt6Core.so.6"));
    EXPECT_TRUE(has("lib/libz.so.1"));
    EXPECT_TRUE(has("lib/plugins/platforms/libqoffscreen.so"));
    EXPECT_TRUE(has("lib/plugins/platforms/libqxcb.so"));
    // Plugins' own dependencies are followed, not just the runtime's.
    EXPECT_TRUE(has("lib/libQt6XcbQpa.so.6")); // needed by a plugin only
    EXPECT_FALSE(has("lib/libc.so.6"));
    EXPECT_FALSE(has("lib/libGLX.so.0"));

    // A missing runtime gives an error text and an empty plan instead of an exception.
    const BundlePlan none = planRuntimeBundle(lmbtest::distDir() / "no-such-runtime");
    EXPECT_FALSE(none.error.empty());
    EXPECT_TRUE(none.files.empty());
}
