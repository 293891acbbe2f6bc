// Reading a project for running; see loaded_project.h.
#include "player/loaded_project.h"

#include "platform/errors.h"
#include "platform/path_macros.h"
#include "project/project_file.h"
#include "script/include_files.h"

namespace player {

LoadedProject loadProjectForRun(const ProjectLocation& where, const std::filesystem::path& tmpAppDir)
{
    LoadedProject out;
    out.embeddedDir = project::makeEmbeddedDir(tmpAppDir);
    platform::setEmbeddedDir(out.embeddedDir);
    std::unique_ptr<project::ArchiveSink> files = project::makeFolderSink(out.embeddedDir);
    // script.txt is kept in memory up to the largest a compiler makes; the embedded files go to disk.
    project::ScriptTxtSink script;
    project::ProjectFileContents c = project::readProjectFile(where.file, files.get(), &script, where.offset);
    if (script.tooLarge)
        throw platform::Error("script.txt is larger than " + std::to_string(project::kMaxScriptTxt >> 20) +
                              " MiB, more than any script");
    out.formStream = std::move(c.values.formStream);
    out.lines = std::move(c.values.lines);
    if (script.text && !script.text->empty())
        out.scriptText = script::decodeScriptFile(*script.text);
    return out;
}

} // namespace player
