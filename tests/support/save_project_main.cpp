// lmb_test_save SOURCE.lmb TARGET.lmb: opens a project and saves it under another name the way the
// studio does (its embedded files unpacked into a per-process temporary folder, then the save),
// for tests that fail the disk under a real save or kill it part-way. Messages go to standard
// error; the exit status is 0 when the project was saved, 1 when the open or the save reported a
// problem.
#include "platform/temp_files.h"
#include "project/project_file.h"

#include <cstdio>
#include <exception>

namespace {

class ConsolePrompter final : public project::Prompter {
public:
    int messages = 0;
    std::string askPassword() override { return ""; }
    void showMessage(const std::string& text, const std::string&, project::MessageIcon) override
    {
        ++messages;
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lmb_test_save SOURCE.lmb TARGET.lmb\n");
        return 2;
    }
    try {
        const auto tmpApp = platform::TemporaryFiles::instance().createAppDir();
        ConsolePrompter prompter;
        project::Progress progress;
        auto loaded = project::LoadProject(argv[1], {tmpApp}, prompter, progress);
        // A load that reported trouble (an embedded file that could not be unpacked) goes no further,
        // as a user who saw the message would not save over the file with what was left.
        if (!loaded || prompter.messages > 0)
            return 1;
        project::SaveOptions options;
        options.compressionIndex = 2;
        options.programVersion = "2.0";
        options.compose = [](const project::Project& p) -> std::optional<std::string> {
            std::string text;
            for (const auto& line : p.lines)
                text += line + "\n";
            return text;
        };
        return project::SaveProject(*loaded, argv[2], options, prompter, progress) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
