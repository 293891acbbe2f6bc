// The Export command: the runtime copied under the chosen name into the export folder, its version
// information rewritten, optionally packed, the project appended to it or copied beside it, then
// Autorun.inf, the backup .ini, autorun.sh, the Flash cabinet, the runtime's libraries and the
// linked files, with every step in the log and a final report.
//
// The studio, lmbtool and the tests drive the same code: the questions of the command go through
// an ExportPrompter, the progress through an ExportLog, the packer through a PackerRunner.
#pragma once

#include "export/compression.h"
#include "export/export_log.h"
#include "export/export_options.h"

#include <filesystem>
#include <string>
#include <vector>

namespace exporting {

// The saved project as the export sees it.
struct ExportProject {
    std::filesystem::path file;           // the project file (saved)
    std::vector<std::string> scriptLines; // the script as the editor holds it
    bool usesFlash = false;               // the form holds a TShockwaveFlash
};

struct ExportResult {
    bool succeeded = false;
    int count = 0;                    // the files the report counts
    std::vector<std::string> files;   // the report's list
    std::filesystem::path exe;        // the runtime copy
    std::vector<std::string> bundled; // files written below lib/ (relative to the folder)
};

// Everything from "Building process started..." to the report; the options are already checked
// (checkExportOptions). Never throws: failures are in the log and the result.
ExportResult exportProject(const ExportProject& project, const ExportOptions& options, ExportLog& log,
                           PackerRunner& packer);

// What makes the dialog's "Export" refuse to close, as the text of its box, or empty when the
// options can be used. `options.fileVersion` is completed to four parts on success.
struct OptionProblem {
    std::string text;
    bool isError = false; // an error box; else a warning
};
std::optional<OptionProblem> checkExportOptions(ExportOptions& options);

// Whether a form whose component classes are `classNames` uses Flash.
bool usesFlash(const std::vector<std::string>& classNames);

// The questions of the studio's command.
class ExportPrompter {
public:
    virtual ~ExportPrompter() = default;
    // The open project: its file (empty when never saved) and whether it has unsaved changes.
    virtual std::filesystem::path projectFile() = 0;
    virtual bool projectModified() = 0;
    // "File is not saved. Save now?" with Yes, No and Cancel: true for Yes.
    virtual bool askSave(const std::string& text, const std::string& caption) = 0;
    // Saves the open project as the Save command does.
    virtual void save() = 0;
    virtual void warning(const std::string& text, const std::string& caption) = 0;
    // The export dialog, opened on `options`: false when it was cancelled.
    virtual bool chooseOptions(ExportOptions& options) = 0;
    // The saved project's script and form, read after the dialog.
    virtual ExportProject project() = 0;
};

// The command: the save question, the stop for an unsaved project, the dialog, then the export.
// Nothing when it stopped before the export began.
std::optional<ExportResult> runExportCommand(ExportPrompter& prompter, ExportLog& log, PackerRunner& packer);

} // namespace exporting
