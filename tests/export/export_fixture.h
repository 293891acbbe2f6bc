// What the export tests share: a throw-away studio folder with a stand-in runtime, a saved project
// beside a few media files, and a log that records every entry.
#pragma once

#include "export/export_command.h"
#include "fake_images.h"
#include "platform/file_handle.h"
#include "platform/path_macros.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace exporttest {

namespace fs = std::filesystem;
using exporting::LogKind;

// One message as handed to the log: its kind and its text, stored in the order the export sends
// them.
struct LogEntry {
    LogKind kind;
    std::string text;
};

// Keeps every entry in memory so a test can inspect it after the export; the summary's caption and
// text are stored apart, and each call to setSummary replaces the previous pair.
class RecordingLog : public exporting::ExportLog {
public:
    std::vector<LogEntry> entries;
    std::string caption, summary;

    // Appends without filtering, so repeated messages stay as duplicates and entries keeps call
    // order.
    void add(LogKind kind, const std::string& text) override { entries.push_back({kind, text}); }
    void setSummary(const std::string& c, const std::string& t) override
    {
        caption = c;
        summary = t;
    }
    // The texts alone, in the order they were added; the kinds are dropped.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.text);
        return out;
    }
    // An exact, case-sensitive match on a whole text, whatever the entry's kind.
    bool has(const std::string& text) const
    {
        for (const auto& e : entries) {
            if (e.text == text)
                return true;
        }
        return false;
    }
    // The comparison adds 0 or 1, so the result is the number of entries of that kind.
    int count(LogKind kind) const
    {
        int n = 0;
        for (const auto& e : entries)
            n += e.kind == kind;
        return n;
    }
};

// Records the packer's command lines and runs them as the plain runner does.
class RecordingPacker : public exporting::PlainPackerRunner {
public:
    // The argv is pushed before the plain runner runs, so a run that throws is still recorded.
    std::vector<std::vector<std::string>> runs;
    void run(const std::vector<std::string>& argv) override
    {
        runs.push_back(argv);
        PlainPackerRunner::run(argv);
    }
};

// Member initialisers run in declaration order: home must come first because every path below is
// built from its root, and options.folder points at root/out, which the constructor does not
// create.
struct ExportFixture {
    lmbtest::TempHome home;
    fs::path install = home.root() / "install";
    fs::path runtime = install / "player";
    fs::path projectDir = home.root() / "proj";
    fs::path projectFile = projectDir / "Demo.lmb";
    // "LMB project " is 12 bytes, so the saved project is 3012 bytes long.
    std::string projectBytes = std::string("LMB project ") + std::string(3000, 'p');
    RecordingLog log;
    RecordingPacker packer;
    exporting::ExportProject project;
    exporting::ExportOptions options;

    ExportFixture()
    {
        // An ELF runtime with 4096 filler code bytes before its version block; the owner gets
        // every permission, so it can be executed.
        home.writeFile("install/player", elfWithBlock(runtimeBlock(), 4096));
        fs::permissions(runtime, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        home.writeFile("proj/Demo.lmb", projectBytes);
        platform::setSourceDir(install);
        platform::setPlayerDir(install);
        project.file = projectFile;
        options.prefix = "Demo";
        options.folder = (home.root() / "out").string();
        // Defaults are a folder export with the full runtime and an autorun.inf, without packing,
        // a single executable or bundled libraries; each test changes only what it checks.
        options.runtimePath = exporting::runtimePathFor(exporting::RuntimeChoice::Full);
        options.createAutorunInf = true;
        options.singleExe = false;
        options.compress = false;
        options.bundleLibraries = false;
    }
    // PATH is put back before the platform folders are cleared, so a changed PATH does not carry
    // over into the next test.
    ~ExportFixture()
    {
        restorePath();
        platform::setSourceDir({});
        platform::setPlayerDir({});
    }

    // An empty argument gives the output folder itself; out("Autorun.inf") gives
    // root/out/Autorun.inf.
    fs::path out(const std::string& relative = {}) const
    {
        return relative.empty() ? fs::path(options.folder) : fs::path(options.folder) / relative;
    }
    exporting::ExportResult run() { return exporting::exportProject(project, options, log, packer); }
    // A stand-in packer named `upx` in a folder put first on the PATH.
    void packerScript(const std::string& body)
    {
        // bin is put in front of the old PATH with ':', so this script is found before any other
        // upx; if PATH is unset, the result is "root/bin:".
        const fs::path bin = home.root() / "bin";
        home.writeFile("bin/upx", "#!/bin/sh\n" + body + "\n");
        fs::permissions(bin / "upx", fs::perms::owner_all);
        setPath(bin.string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
    }
    // A PATH where no packer can be found.
    void hidePacker() { setPath((home.root() / "empty").string()); }
    // Writes PATH only when setPath saved it, and clears the flag, so a second call, such as the
    // one from the destructor, does nothing.
    void restorePath()
    {
        if (m_pathSet)
            ::setenv("PATH", m_savedPath.c_str(), 1);
        m_pathSet = false;
    }

private:
    // Saves the old PATH only on the first change, so several calls to packerScript or hidePacker
    // still restore the value from before the test; an unset PATH is restored as an empty one.
    void setPath(const std::string& path)
    {
        if (!m_pathSet) {
            const char* old = std::getenv("PATH");
            m_savedPath = old ? old : "";
        }
        ::setenv("PATH", path.c_str(), 1);
        m_pathSet = true;
    }

    std::string m_savedPath;
    bool m_pathSet = false;
};

} // namespace exporttest
