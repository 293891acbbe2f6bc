// The start-up pieces that run before any window: command line, %TMPAPPDIR% and its removal, the
// file association, the single-instance channel.
#include "platform/command_line.h"
#include "platform/file_association.h"
#include "platform/ini_file.h"
#include "platform/path_macros.h"
#include "platform/single_instance.h"
#include "platform/temp_files.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

// ASSOC, UNASSOC and the help switches count only as the first argument, and ASSOC and UNASSOC
// only in upper case; anything else there is a file name and leads to Run. NEW is matched in any
// case and at any position, and it only sets newInstance.
TEST(CommandLine, SwitchesOnlyFirstAndExact)
{
    struct Row {
        std::vector<std::string> args;
        StartAction action;
        bool newInstance;
    } rows[] = {
        {{}, StartAction::Run, false},
        {{"/?"}, StartAction::ShowUsage, false},
        {{"--help"}, StartAction::ShowUsage, false},
        {{"-h"}, StartAction::ShowUsage, false},
        {{"/ASSOC"}, StartAction::Associate, false},
        {{"/UNASSOC"}, StartAction::Unassociate, false},
        {{"/assoc"}, StartAction::Run, false}, // a file name
        {{"/Unassoc"}, StartAction::Run, false},
        {{"x.lmb", "/ASSOC"}, StartAction::Run, false},
        {{"x.lmb", "/new"}, StartAction::Run, true},
        {{"/NeW"}, StartAction::Run, true},
        {{"/ASSOC", "/NEW"}, StartAction::Associate, true},
    };
    for (const Row& r : rows) {
        const CommandLine c = parseCommandLine(r.args);
        EXPECT_EQ(c.action, r.action) << (r.args.empty() ? "" : r.args[0]);
        EXPECT_EQ(c.newInstance, r.newInstance);
        // firstArgument is always the raw first argument, even when that argument is a switch, and
        // it is empty when there are no arguments.
        EXPECT_EQ(c.firstArgument, r.args.empty() ? "" : r.args[0]);
    }
}

TEST(CommandLine, UsageText)
{
    EXPECT_EQ(usageText(), "Lumeni Zarerud\n"
                           "version  2.0\n"
                           "Copyright (C) Orvane. All rights reserved.\n\n"
                           "Run \"lmb.exe /ASSOC\" to associate the .lmb files with this compiler.\n"
                           "Run \"lmb.exe /UNASSOC\" to uninstall shell extensions.\n"
                           "Run \"lmb.exe filename.lmb\" to open a file.\n"
                           "Run \"lmb.exe /?\" to display this message.\n");
}

TEST(TemporaryFiles, AppDirAndShutdownRemoval)
{
    lmbtest::TempHome home;
    TemporaryFiles& t = TemporaryFiles::instance();
    // The folder is created directly in the home's tmp folder, and %TMPAPPDIR% expands to it from
    // then on.
    const fs::path dir = t.createAppDir();
    EXPECT_EQ(dir.parent_path(), home.tmp());
    EXPECT_EQ(ExpandPathMacros("%TMPAPPDIR%"), dir.string());
    EXPECT_TRUE(fs::is_directory(dir));

    const fs::path outside = home.writeFile("keep.txt", "x");
    t.add(outside); // never removed: it is not in %TMPAPPDIR%
    t.add(dir / "listed.dll");
    // Both files inside the folder go, whether or not they were added to the list.
    home.writeFile(dir.lexically_relative(home.root()) / "listed.dll", "x");
    home.writeFile(dir.lexically_relative(home.root()) / "unlisted.tmp", "x");
    const fs::path locked = dir / "lmb-00001Embedded" / "sub";
    fs::create_directories(locked);
    home.writeFile(locked.lexically_relative(home.root()) / "f", "x");
    // The link points back at the home, so the removal has to delete the link rather than follow
    // it.
    fs::create_symlink(home.root(), dir / "link-to-home");
    // A folder its owner may not enter: the removal opens it up first. Done as an ordinary user, for
    // whom the lock holds (root would pass through it and prove nothing).
    lmbtest::handToUnprivileged(home.root());
    // Owner read only, without execute, means the owner cannot enter the folder or remove what is
    // inside it without first changing its mode.
    fs::permissions(locked, fs::perms::owner_read, fs::perm_options::replace);

    // Each nonzero return names the check that failed, and 0 means all of them passed.
    const int failed = lmbtest::runUnprivileged([&] {
        std::error_code ec;
        // The user should get an error here; if the check succeeds, or reports no error, the lock
        // is not in effect.
        if (fs::exists(locked / "f", ec) || !ec)
            return 1; // the folder is not locked for this user
        t.removeAll();
        // symlink_status checks the folder path itself and does not follow a link.
        if (fs::exists(fs::symlink_status(dir, ec)))
            return 2;
        if (!fs::exists(outside) || !fs::exists(home.root() / "keep.txt"))
            return 3; // the link was followed
        if (ExpandPathMacros("%TMPAPPDIR%") != "")
            return 4;
        t.removeAll(); // a second call does nothing
        return 0;
    });
    EXPECT_EQ(failed, 0);
    // The removal above ran for the unprivileged user; this call clears this process's record of
    // the folder and, as the next check shows, leaves no folder behind.
    t.removeAll(); // this process's own record of the folder
    EXPECT_FALSE(fs::exists(dir));
}

TEST(FileAssociation, RegisterAndUnregister)
{
    lmbtest::TempHome home;
    AssociationTarget t;
    t.studio = "/opt/Lumeni Zarerud/LMB";
    t.player = "/opt/Lumeni Zarerud/player";
    t.shellNew = "/opt/Lumeni Zarerud/data/ShellNew.dat";
    t.editVerb = "&Edit with Lumeni Zarerud";
    // The mnemonic &, a percent sign, quotes and a doubled & test how the Name values are written.
    t.playVerb = "&Play with 100% \"Lumeni\" && more";
    ASSERT_TRUE(registerFileAssociation(t));
    // The MIME package goes under share/mime/packages in the home, and it registers the *.lmb
    // glob.
    EXPECT_EQ(mimePackageFile(), home.root() / "share/mime/packages/lumeni-zarerud-project.xml");
    EXPECT_NE(lmbtest::readFile(mimePackageFile()).find("<glob pattern=\"*.lmb\"/>"), std::string::npos);

    const IniFile entry = IniFile::fromBytes(lmbtest::readFile(desktopEntryFile()));
    EXPECT_EQ(entry.readString("Desktop Entry", "MimeType", ""), "application/x-lmb-project;");
    // The program path holds a space, so it is quoted; %f passes the file.
    EXPECT_EQ(entry.readString("Desktop Entry", "Exec", ""), "\"/opt/Lumeni Zarerud/LMB\" %f");
    EXPECT_EQ(entry.readString("Desktop Entry", "Actions", ""), "Open;Edit;Play;");
    EXPECT_EQ(entry.readString("Desktop Action Edit", "Name", ""), "Edit with Lumeni Zarerud");
    // The doubled & becomes one &, a single & is dropped, and the percent sign and the quotes stay
    // as they are.
    EXPECT_EQ(entry.readString("Desktop Action Play", "Name", ""), "Play with 100% \"Lumeni\" & more");
    EXPECT_EQ(entry.readString("Desktop Action Play", "Exec", ""), "\"/opt/Lumeni Zarerud/player\" %f");

    // Characters that the Exec rules treat specially are escaped.
    t.studio = "/a$b/100%/x\"y";
    // Under the desktop-entry Exec rules, $ and " inside quotes get a backslash, and string
    // escaping then doubles that backslash, while % is written as %%. So /a$b/100%/x"y becomes
    // "/a\\$b/100%%/x\\"y".
    EXPECT_NE(desktopEntryText(t).find("Exec=\"/a\\\\$b/100%%/x\\\\\"y\" %f"), std::string::npos)
        << desktopEntryText(t);

    // Unregistering deletes both the MIME package and the desktop entry.
    ASSERT_TRUE(unregisterFileAssociation());
    EXPECT_FALSE(fs::exists(mimePackageFile()));
    EXPECT_FALSE(fs::exists(desktopEntryFile()));
}

TEST(SingleInstance, SecondInstanceHandsOverItsArgument)
{
    lmbtest::TempHome home;
    SingleInstance first;
    ASSERT_TRUE(first.becomePrimary());
    EXPECT_EQ(first.channelFolder(), home.root() / "run" / "lumeni-zarerud");
    // The channel folder is under home/run and is open only to its owner.
    EXPECT_EQ(fs::status(first.channelFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> got;
    // Sent before a handler exists: kept and handed over when it is installed.
    {
        // This sender finds the primary before any handler is set; its message is held and
        // delivered first once the handler is installed.
        SingleInstance early;
        EXPECT_FALSE(early.becomePrimary());
        EXPECT_TRUE(early.sendToPrimary("/path/one.lmb"));
    }
    // The handler may run on another thread, so it appends under the mutex and wakes the waiting
    // test.
    first.setHandler([&](const std::string& s) {
        std::lock_guard lock(mutex);
        got.push_back(s);
        cv.notify_all();
    });
    SingleInstance second;
    EXPECT_FALSE(second.becomePrimary());
    // An empty argument is delivered as an empty string, not skipped.
    EXPECT_TRUE(second.sendToPrimary(""));
    // Non-ASCII bytes and spaces pass through unchanged.
    EXPECT_TRUE(second.sendToPrimary("/p\xC3\xA9/two words.lmb"));
    std::unique_lock lock(mutex);
    // The test waits up to five seconds for all three messages, which arrive in the order they
    // were sent.
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return got.size() == 3; });
    EXPECT_EQ(got, (std::vector<std::string>{"/path/one.lmb", "", "/p\xC3\xA9/two words.lmb"}));
}

TEST(SingleInstance, LockIsFreedWhenTheFirstEnds)
{
    lmbtest::TempHome home;
    {
        SingleInstance first;
        // When first goes out of scope at the closing brace, it releases the lock.
        ASSERT_TRUE(first.becomePrimary());
    }
    SingleInstance next;
    EXPECT_TRUE(next.becomePrimary());
    // Another name means another channel with no primary listening, so the send gives up after its
    // 100 ms limit.
    SingleInstance nobody("Another Name");
    EXPECT_FALSE(nobody.sendToPrimary("x", std::chrono::milliseconds(100)));
}
