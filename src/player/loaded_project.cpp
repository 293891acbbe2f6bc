// Reading a project for running; see loaded_project.h.
#include "player/loaded_project.h"

#include "platform/path_macros.h"
#include "project/project_file.h"
#include "script/include_files.h"

namespace player {
namespace {

// Keeps script.txt of archive block 2 in memory.
class ScriptCapture final : public project::ArchiveSink {
public:
    Open open(const project::ArchiveEntry& entry) override
    {
        m_taking = entry.name == "script.txt" && m_bytes.empty();
        return m_taking ? Open::Accept : Open::Skip;
    }
    void write(const void* data, size_t n) override
    {
        if (m_taking)
            m_bytes.append(static_cast<const char*>(data), n);
    }
    void close(const project::ArchiveEntry&) override { m_taking = false; }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    bool m_taking = false;
};

} // namespace

LoadedProject loadProjectForRun(const ProjectLocation& where, const std::filesystem::path& tmpAppDir)
{
    LoadedProject out;
    out.embeddedDir = project::makeEmbeddedDir(tmpAppDir);
    platform::setEmbeddedDir(out.embeddedDir);
    std::unique_ptr<project::ArchiveSink> files = project::makeFolderSink(out.embeddedDir);
    ScriptCapture script;
    project::ProjectFileContents c = project::readProjectFile(where.file, files.get(), &script, where.offset);
    out.formStream = std::move(c.values.formStream);
    out.lines = std::move(c.values.lines);
    if (!script.bytes().empty())
        out.scriptText = script::decodeScriptFile(script.bytes());
    return out;
}

} // namespace player
