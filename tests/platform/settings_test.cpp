/*
 * Checks the settings layer against a throwaway home folder: the values a fresh profile reads, how
 * a value stored with the wrong type is treated, that catalogue names are unique, how the
 * recent-files list loads, adds and saves, and how tool entries and dock layouts round-trip. Each
 * test first creates a lmbtest::TempHome, and its registry file is where the reads and writes
 * land. Some tests then open that file with Registry directly to check what was or was not
 * written.
 */
#include "platform/path_macros.h"
#include "platform/reg_values.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace platform::settings;
namespace fs = std::filesystem;

TEST(Settings, FreshProfileDefaults)
{
    // The home has to exist before the first read, because these reads create section keys in its
    // registry file, as the checks at the end show.
    lmbtest::TempHome home;
    EXPECT_TRUE(general::ShowGrid.read());
    EXPECT_TRUE(general::SnapToGrid.read());
    EXPECT_EQ(general::GridX.read(), 8);
    EXPECT_EQ(general::GridY.read(), 8);
    EXPECT_EQ(general::Skin.read(), "OfficeXP");
    EXPECT_TRUE(general::ShowTips.read());
    EXPECT_TRUE(general::ShowWelcome.read());
    EXPECT_EQ(general::Language.read(), "English");
    EXPECT_TRUE(general::LangWarn.read());
    EXPECT_EQ(general::EmbeddedCompression.read(), 1);
    EXPECT_EQ(inspector::SyncSplitters.read(), true);
    // Width takes the caller's current value, 640, as its default, and with nothing stored that
    // value comes back unchanged.
    EXPECT_EQ(position::Width.read(640), 640); // "current" defaults come from the window
    RecentFiles mru;
    mru.load();
    EXPECT_TRUE(mru.items().empty());
    // Reading created the section keys, and nothing else was written.
    Registry reg(home.registryFile());
    // The keys exist although only reads ran, and the empty value list shows that reading never
    // writes defaults back.
    EXPECT_TRUE(reg.keyExists(studioKey("General")));
    EXPECT_TRUE(reg.keyExists(studioKey("MRU")));
    EXPECT_TRUE(reg.valueNames(studioKey("General")).empty());
}

TEST(Settings, GridStoredAsStringIsIgnored)
{
    lmbtest::TempHome home;
    // Grid.X is stored as the string "16" rather than a number, so the read ignores it and returns
    // the default 8; the write then stores a number that the read accepts.
    Registry(home.registryFile()).setValue(studioKey("General"), "Grid.X", RegValue::string("16"));
    EXPECT_EQ(general::GridX.read(), 8);
    general::GridX.write(12);
    EXPECT_EQ(general::GridX.read(), 12);
}

TEST(Settings, CatalogueNamesAreUniquePerSection)
{
    std::set<std::string> seen;
    // The key is section, backslash, name, so one name may appear in two sections but not twice in
    // one; a failure prints the repeated name.
    for (const SettingInfo& s : catalogue())
        EXPECT_TRUE(seen.insert(std::string(s.section) + "\\" + std::string(s.name)).second) << s.name;
    // Requiring at least 50 entries keeps an empty catalogue from passing the loop above with
    // nothing checked.
    EXPECT_GE(seen.size(), 50u);
}

TEST(RecentFilesList, LoadingRules)
{
    lmbtest::TempHome home;
    // 21 existing files, ITEM_0 .. ITEM_20, with Count = 20.
    for (int i = 0; i <= 20; ++i) {
        // The files are really written so that they survive load's check that each entry still
        // exists.
        const fs::path f = home.writeFile("p/f" + std::to_string(i) + ".lmb", "x");
        WriteRegValue("MRU", mru::itemName(i), f.string());
    }
    // Count holds the highest item index, so 20 covers the 21 entries ITEM_0..ITEM_20; load keeps
    // only the first 15, f0 through f14.
    WriteRegValue("MRU", "Count", 20);
    RecentFiles list;
    list.load();
    ASSERT_EQ(list.items().size(), 15u);
    EXPECT_EQ(list.items().front(), (home.root() / "p/f0.lmb").string());
    EXPECT_EQ(list.items().back(), (home.root() / "p/f14.lmb").string());

    // A file that no longer exists is dropped, macros are expanded, and of two entries that differ
    // only in case the older one stays (the list is read from the oldest entry up).
    fs::remove(home.root() / "p/f1.lmb");
    // With the source dir set, %SRCDIR% in ITEM_2 expands to home/p, giving p/f2.lmb.
    setSourceDir(home.root() / "p");
    WriteRegValue("MRU", mru::itemName(2), "%SRCDIR%/f2.lmb");
    // With Count 3, reading runs from ITEM_3 down: F0.LMB is kept, f2 is kept, f1 is missing and
    // dropped, and f0 matches F0.LMB ignoring case, so it is dropped.
    WriteRegValue("MRU", mru::itemName(3), (home.root() / "P/F0.LMB").string());
    // F0.LMB has to exist on disk, or ITEM_3 would be dropped as missing too.
    home.writeFile("P/F0.LMB", "x");
    WriteRegValue("MRU", "Count", 3);
    list.load();
    setSourceDir({});
    EXPECT_EQ(list.items(), (std::vector<std::string>{(home.root() / "p/f2.lmb").string(),
                                                      (home.root() / "P/F0.LMB").string()}));
    // Written back in list order, without the dropped entries.
    list.save();
    // The default 9 tells a missing value apart from a stored one; two items give the highest
    // index, 1.
    EXPECT_EQ(ReadRegValue("MRU", "Count", 9), 1);
    EXPECT_EQ(ReadRegValue("MRU", "ITEM_0", ""), (home.root() / "p/f2.lmb").string());
    list.clear();
    list.save();
    // An empty list stores -1 as its highest index.
    EXPECT_EQ(ReadRegValue("MRU", "Count", 9), -1);
}

TEST(RecentFilesList, AddRecentFile)
{
    lmbtest::TempHome home;
    RecentFiles list;
    // A new path goes to the front and returns true.
    EXPECT_TRUE(list.AddRecentFile("/a/One.lmb"));
    EXPECT_TRUE(list.AddRecentFile("/a/two.lmb"));
    // Paths are compared ignoring case.
    EXPECT_FALSE(list.AddRecentFile("/A/ONE.LMB")); // already there: the list stays as it is
    EXPECT_EQ(list.items(), (std::vector<std::string>{"/a/two.lmb", "/a/One.lmb"}));
    setSourceDir("/src");
    // The macro is expanded before the path is stored.
    EXPECT_TRUE(list.AddRecentFile("%SRCDIR%/x.lmb"));
    setSourceDir({});
    EXPECT_EQ(list.items().front(), "/src/x.lmb");
    // Twenty more adds push the list past 15; entries are dropped from the old end, and the newest
    // stays in front.
    for (int i = 0; i < 20; ++i)
        list.AddRecentFile("/many/" + std::to_string(i));
    EXPECT_EQ(list.items().size(), 15u);
    EXPECT_EQ(list.items().front(), "/many/19");
}

TEST(Settings, ToolsAndToolbarLayouts)
{
    lmbtest::TempHome home;
    // This stale subkey shows that writeTools clears whatever Tools held before.
    Registry(home.registryFile()).setValue(studioKey("Tools\\Old"), "x", RegValue::fromDWord(1));
    writeTools({{"%SRCDIR%/tool", "My Tool", "Ctrl+T"}, {"SEPARATOR", "", ""}});
    Registry reg(home.registryFile());
    EXPECT_FALSE(reg.keyExists(studioKey("Tools\\Old")));
    // The Tools key's unnamed value holds the warning text.
    EXPECT_EQ(reg.value(studioKey("Tools"), ""), RegValue::string(tools::KeyWarning));
    const auto read = readTools();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "My Tool"); // NAME_1 is found as Name_1
    EXPECT_EQ(read[0].shortcut, "Ctrl+T");
    EXPECT_TRUE(read[1].isSeparator());
    // The separator, the second entry, stores no NAME_2 value.
    EXPECT_FALSE(reg.value(studioKey("Tools"), "NAME_2"));

    // Width and currentDock are the same in both layouts, while floating and dockedHeight are set
    // only in the stored one.
    DockLayout current;
    current.width = 300;
    current.currentDock = "TBXDock1";
    DockLayout stored = current;
    stored.floating = true;
    stored.dockedHeight = 77;
    writeDockLayout("pnlInspector", true, stored);
    // The panel name is given in upper case, so the lookup ignores case.
    const DockLayout back = readDockLayout("PNLINSPECTOR", true, current);
    EXPECT_TRUE(back.floating);
    EXPECT_EQ(back.dockedHeight, 77);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.currentDock, "TBXDock1");
    // Writing a dock layout leaves the toolbar keys alone.
    EXPECT_FALSE(reg.value(studioKey("Toolbars\\TBXToolbar1"), "Visible"));
}
