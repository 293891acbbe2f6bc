// The export, step by step; see export_command.h.
#include "export/export_command.h"

#include "export/autorun_files.h"
#include "export/file_copy.h"
#include "export/file_version_text.h"
#include "export/linked_files.h"
#include "export/preflight.h"
#include "export/runtime_bundle.h"
#include "export/single_executable.h"
#include "export/version_resource.h"
#include "platform/file_handle.h"
#include "platform/lang.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"

#include <cstdlib>

namespace exporting {
namespace {

namespace fs = std::filesystem;

std::string lang(const char* key, std::initializer_list<std::string_view> args = {})
{
    // Looks up the message for `key` and fills its placeholders from `args`.
    return platform::formatMessage(platform::GetLangString(key), args);
}

std::string quoted(const fs::path& p)
{
    // Wraps the path's text in double quotes for the failure report; quotes inside the path are
    // left as they are.
    std::string out(1, '"');
    out += platform::pathText(p);
    out += '"';
    return out;
}

bool isFile(const fs::path& p)
{
    // The error_code overload makes a missing or unreachable path give false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string homeFolder()
{
    // An unset or empty HOME gives an empty string, which the preflight receives as the home
    // folder.
    const char* home = std::getenv("HOME");
    return home && *home ? home : "";
}

// One run of the export; the members are the paths every step shares.
class Export {
public:
    Export(const ExportProject& project, const ExportOptions& options, ExportLog& log, PackerRunner& packer)
        : m_project(project), m_options(options), m_log(log), m_packer(packer)
    {
        std::error_code ec;
        m_folder = fs::absolute(platform::pathFromText(options.folder), ec).lexically_normal();
        // With a trailing separator, e.g. "/media/cd/", the normalized path has no file name; its
        // parent "/media/cd" is used so later joins and messages see the folder itself. A root
        // such as "/" is kept.
        if (m_folder.has_filename() == false && m_folder.has_parent_path() &&
            m_folder != m_folder.root_path())
            m_folder = m_folder.parent_path();
        m_runtime = expandedPath(options.runtimePath);
        // Both outputs share the prefix: prefix "game" gives game.exe and game.lmb in the folder.
        m_exe = m_folder / platform::pathFromText(options.prefix + ".exe");
        m_copy = m_folder / platform::pathFromText(options.prefix + ".lmb");
        m_projectFolder = project.file.parent_path();
    }

    ExportResult run()
    {
        // Set first so that a failed run still reports where the runtime copy was meant to go.
        m_result.exe = m_exe;
        m_log.add(LogKind::Information, lang("BUILDINGSTARTED"));
        // Planned before the preflight, which lists every bundled file with its size.
        if (m_options.bundleLibraries)
            m_bundle = planRuntimeBundle(m_runtime);
        // The preflight only logs its findings; the export goes on whatever they say.
        preflight();
        if (m_options.storeSettings)
            storeExportSettings(m_options);

        std::error_code ec;
        fs::create_directories(m_folder, ec);
        // Stale outputs are deleted so an old file cannot pass the existence checks below; a
        // target that is also the source, the runtime or the project file itself, is kept.
        const bool runtimeIsExe = samePath(m_runtime, m_exe);
        if (!runtimeIsExe)
            fs::remove(m_exe, ec);
        if (!samePath(m_copy, m_project.file))
            fs::remove(m_copy, ec);

        // When the runtime already is the target nothing is copied and this counts as done.
        bool copied = runtimeIsExe;
        if (!runtimeIsExe) {
            // A failed copy is not reported here; the flag carries it to the check after the
            // version update and packing.
            try {
                copyFile(m_runtime, m_exe);
                copied = true;
            } catch (const std::exception&) {
            }
        }
        updateVersion();
        if (m_options.compress)
            compressExecutable(m_exe, m_log, m_packer);
        // Also catches a runtime that is the target but does not exist as a regular file.
        if (!copied || !isFile(m_exe)) {
            m_log.add(LogKind::Error, lang("SUNABLETOCOPYPLAYER"));
            return failure();
        }
        if (!placeProject())
            return failure();
        // Read after placing, so with a single executable the appended project is counted:
        // 1,536,000 bytes are reported as 1500 KB.
        const std::uint64_t size = fileSize(m_exe);
        m_log.add(LogKind::Information,
                  lang("FINALEXESIZE", {std::to_string(size), std::to_string(size / 1024)}));

        // Autorun files and bundling only log warnings; nothing after this point returns
        // failure().
        autorunFiles();
        bundleLibraries();
        flashWarnings();
        // The number of linked files copied is added to the report's count.
        const int linked = copyLinkedFiles(m_project.scriptLines, m_projectFolder, m_folder, m_log);
        return success(linked);
    }

private:
    // Builds the list of files the export will write with their expected sizes, plus the linked
    // files that cannot be found, and logs what preflightFindings makes of them.
    void preflight()
    {
        PreflightInput in;
        in.scriptLines = m_project.scriptLines;
        in.homeFolder = homeFolder();
        const std::string prefix = m_options.prefix;
        // With a single executable the project is appended to the runtime, so the expected size is
        // their sum, e.g. 2,000,000 + 50,000 = 2,050,000 bytes, and no .lmb is listed.
        in.files.push_back(
            {prefix + ".exe", fileSize(m_runtime) + (m_options.singleExe ? fileSize(m_project.file) : 0)});
        if (!m_options.singleExe)
            in.files.push_back({prefix + ".lmb", fileSize(m_project.file)});
        // Listed under the same conditions autorunFiles writes them; the text files go in with
        // size 0.
        if (m_options.createAutorunInf) {
            in.files.push_back({"Autorun.inf", 0});
            in.files.push_back({"autorun.sh", 0});
            if (m_options.appendFlashCommandLine)
                in.files.push_back({prefix + ".ini", 0});
            if (m_options.includeFlash)
                in.files.push_back({"bin/swflash.cab", fileSize(flashCabinet())});
        }
        if (m_options.bundleLibraries) {
            for (const auto& f : m_bundle.files)
                in.files.push_back({f.relative, fileSize(f.source)});
        }
        // Each linked file is planned as copyLinkedFiles plans it: refused names are skipped,
        // names with no source are reported missing, and every source is listed by its target path
        // relative to the export folder.
        for (const auto& line : m_project.scriptLines) {
            const auto name = linkedFileName(line);
            if (!name)
                continue;
            const LinkedFilePlan plan = planLinkedFile(m_projectFolder, m_folder, *name);
            if (plan.refused)
                continue;
            if (plan.sources.empty())
                in.missingLinkedFiles.push_back(*name);
            for (const auto& source : plan.sources)
                in.files.push_back({platform::pathText(plan.targetOf(source).lexically_relative(m_folder)),
                                    fileSize(source)});
        }
        for (const auto& [kind, text] : preflightFindings(in))
            m_log.add(kind, text);
    }

    void updateVersion()
    {
        m_log.add(LogKind::Information, lang("UPDATEVERINFO"));
        VersionUpdate update;
        // An empty company name or description falls back to a fixed default.
        update.companyName = m_options.companyName.empty() ? "Orvane" : m_options.companyName;
        update.fileDescription =
            m_options.fileDescription.empty() ? "Lumeni Player" : m_options.fileDescription;
        update.fileVersion = m_options.fileVersion;
        // The four numbers come from the version text, which checkExportOptions has completed to
        // four parts; a failed update below is logged as an error and the export carries on.
        update.numbers = versionQuadOf(m_options.fileVersion);
        try {
            updateVersionInfo(m_exe, update);
        } catch (const std::exception&) {
            m_log.add(LogKind::Error, lang("SFAILED1"));
        }
        // The icon of a runtime can only be replaced on the Windows NT family.
    }

    // Appends the project to the runtime, or copies it beside it.
    bool placeProject()
    {
        // The appended project needs no .lmb, so m_copyMade stays false and the report lists only
        // the executable.
        if (m_options.singleExe) {
            m_log.add(LogKind::Information, lang("APPENDINGTOEXE"));
            try {
                AppendProjectToExe(m_exe, m_project.file);
                return true;
            } catch (const std::exception&) {
                m_log.add(LogKind::Error, lang("SUNABLETOAPPENDPROJ2"));
                return false;
            }
        }
        m_log.add(LogKind::Information, lang("COPYINGTODEST"));
        bool ok = true;
        // When the copy would be the project file itself nothing is copied; the file still passes
        // the check below but is not listed in the report.
        if (!samePath(m_copy, m_project.file)) {
            try {
                copyFile(m_project.file, m_copy);
                m_copyMade = true;
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok || !isFile(m_copy)) {
            m_log.add(LogKind::Error, lang("SUNABLETOAPPENDPROJ1"));
            return false;
        }
        return true;
    }

    void autorunFiles()
    {
        if (!m_options.createAutorunInf)
            return;
        m_log.add(LogKind::Information, lang("UPDATINGAUTOINF"));
        const fs::path inf = m_folder / "Autorun.inf";
        // The Flash command line goes into Autorun.inf only with appendFlashCommandLine, which
        // also decides whether the backup .ini is written.
        const std::optional<std::string> flash = m_options.appendFlashCommandLine
                                                     ? std::optional<std::string>(m_options.flashCommandLine)
                                                     : std::nullopt;
        // The flags record what was written so success() can list it.
        m_infWritten = writeAutorunInf(inf, m_options.prefix, flash);
        if (!m_infWritten)
            m_log.add(LogKind::Warning, lang("SUNABLETOWRITE", {platform::pathText(inf)}));
        if (m_options.appendFlashCommandLine) {
            const fs::path ini = m_folder / platform::pathFromText(m_options.prefix + ".ini");
            m_iniWritten = writeBackupIni(ini, m_options.flashCommandLine);
            if (!m_iniWritten)
                m_log.add(LogKind::Warning, lang("SUNABLETOWRITE", {platform::pathText(ini)}));
        }
        const fs::path script = m_folder / "autorun.sh";
        try {
            writeAutorunScript(script, m_options.prefix + ".exe");
        } catch (const std::exception&) {
            m_log.add(LogKind::Warning, lang("SUNABLETOWRITE", {platform::pathText(script)}));
        }
        if (m_options.includeFlash) {
            m_cabinetCopied = true;
            try {
                copyTree(flashCabinet(), m_folder / "bin" / "swflash.cab");
            } catch (const std::exception&) {
            }
        }
    }

    void bundleLibraries()
    {
        if (!m_options.bundleLibraries)
            return;
        m_log.add(LogKind::Information, lang("SBUNDLINGLIBS"));
        // A plan that failed writes nothing and is reported as a warning.
        if (!m_bundle.error.empty()) {
            m_log.add(LogKind::Warning, lang("SBUNDLEFAILED", {m_bundle.error}));
            return;
        }
        try {
            writeRuntimeBundle(m_bundle, m_folder);
            // Only after the whole bundle is written are its files recorded in the result.
            for (const auto& f : m_bundle.files)
                m_result.bundled.push_back(f.relative);
        } catch (const std::exception& e) {
            m_log.add(LogKind::Warning, lang("SBUNDLEFAILED", {e.what()}));
        }
    }

    void flashWarnings()
    {
        // Warns about a mismatch either way: Flash used but not included, or included but not
        // used.
        if (m_project.usesFlash && !m_options.includeFlash)
            m_log.add(LogKind::Warning, lang("SWARNFLASH"));
        else if (!m_project.usesFlash && m_options.includeFlash)
            m_log.add(LogKind::Warning, lang("SWARNFLASH2"));
    }

    ExportResult success(int linked)
    {
        auto& files = m_result.files;
        files.push_back(platform::pathText(m_exe));
        if (m_copyMade)
            files.push_back(platform::pathText(m_copy));
        if (m_infWritten)
            files.push_back(platform::pathText(m_folder / "Autorun.inf"));
        if (m_cabinetCopied)
            files.push_back(platform::pathText(m_folder / "bin" / "swflash.cab"));
        if (m_iniWritten)
            files.push_back(platform::pathText(m_folder / platform::pathFromText(m_options.prefix + ".ini")));
        // Counted before "..." is added: with the executable, the copy, Autorun.inf and 2 linked
        // files the count is 5 and the list has four lines.
        m_result.count = static_cast<int>(files.size()) + linked;
        if (linked > 0)
            files.push_back("...");
        std::string list;
        // Entries are joined with CR LF, with no separator before the first.
        for (const auto& f : files)
            list += (list.empty() ? "" : "\r\n") + f;
        m_log.setSummary(lang("_ELSSTATUS"), lang("ExpSuc", {std::to_string(m_result.count), list}));
        m_result.succeeded = true;
        return m_result;
    }

    ExportResult failure()
    {
        // The summary names both copy pairs whichever step failed.
        const std::string runtimePair = quoted(m_runtime) + " to " + quoted(m_exe);
        const std::string projectPair = quoted(m_project.file) + " to " + quoted(m_copy);
        m_log.setSummary(lang("_ELSSTATUS"), lang("UnableToExport", {runtimePair, projectPair}));
        m_log.add(LogKind::Error, lang("SEXPERROR"));
        m_result.succeeded = false;
        return m_result;
    }

    const ExportProject& m_project;
    const ExportOptions& m_options;
    ExportLog& m_log;
    PackerRunner& m_packer;
    fs::path m_folder, m_runtime, m_exe, m_copy, m_projectFolder;
    BundlePlan m_bundle;
    bool m_copyMade = false, m_infWritten = false, m_iniWritten = false, m_cabinetCopied = false;
    ExportResult m_result;
};

} // namespace

ExportResult exportProject(const ExportProject& project, const ExportOptions& options, ExportLog& log,
                           PackerRunner& packer)
{
    // The Export object lives only for this call, so it can hold references to the caller's
    // arguments.
    return Export(project, options, log, packer).run();
}

std::optional<OptionProblem> checkExportOptions(ExportOptions& options)
{
    // Checks run in order and the first problem is returned; a bad version gives a warning box,
    // the other two an error box.
    const auto version = completeFileVersion(options.fileVersion);
    if (!version)
        return OptionProblem{lang("BADFILEVERSION"), false};
    // Written back before the remaining checks, so it stays completed even when they fail.
    options.fileVersion = *version;
    if (!isFile(expandedPath(options.runtimePath)))
        return OptionProblem{lang("SPLAYERDOESNOTEXISTS"), true};
    if (!isValidPrefix(options.prefix))
        return OptionProblem{lang("SBADEXPORTPREFIX"), true};
    return std::nullopt;
}

bool usesFlash(const std::vector<std::string>& classNames)
{
    for (const auto& name : classNames) {
        if (platform::equalsNoCase(name, "TShockwaveFlash"))
            return true;
    }
    return false;
}

std::optional<ExportResult> runExportCommand(ExportPrompter& prompter, ExportLog& log, PackerRunner& packer)
{
    if (prompter.projectModified()) {
        if (prompter.askSave(lang("SNOTSAVED2"), lang("Snost")))
            prompter.save();
    }
    // Checked again after the question: answering No leaves the project modified and stops here,
    // as does a project that was never saved.
    if (prompter.projectModified() || prompter.projectFile().empty()) {
        prompter.warning(lang("MustSaveBefexp"), lang("SWarning"));
        return std::nullopt;
    }
    const ExportProject project = prompter.project();
    ExportOptions options = defaultExportOptions(project.file, project.usesFlash);
    if (!prompter.chooseOptions(options))
        return std::nullopt;
    // The command always stores the chosen settings; exportProject does so before the folder is
    // created.
    options.storeSettings = true;
    return exportProject(project, options, log, packer);
}

} // namespace exporting
