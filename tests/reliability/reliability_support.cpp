/*
 * Builds the fixtures that the reliability tests save and compare: a small streamed form, a sample
 * project saved through the project writer with embedded files of a chosen size, and a reader that
 * turns a project file into one comparable string. saveSampleProject fails the running test
 * through gtest if the save shows a message or returns false. projectContent turns every read
 * error and every incomplete block into an empty string, which callers take as "not complete".
 */
#include "reliability_support.h"

#include "vcl/typed_value_stream.h"

#include <gtest/gtest.h>

namespace reliability {

std::string smallForm()
{
    std::string out;
    vcl::TypedValueWriter w(out);
    w.writeSignature();
    w.writeShortString("TForm");
    w.writeShortString("Form1");
    w.writeShortString("Caption");
    w.writeString("Menu");
    // Ends Form1's own properties so the TButton that follows is read as its child; the three ends
    // after Button1's caption close its properties, Button1 and then Form1.
    w.writeListEnd();
    w.writeShortString("TButton");
    w.writeShortString("Button1");
    w.writeShortString("Caption");
    w.writeString("Play");
    w.writeListEnd();
    w.writeListEnd();
    w.writeListEnd();
    return out;
}

void saveSampleProject(const lmbtest::TempHome& home, const fs::path& path, size_t embeddedBytes,
                       const std::string& caption)
{
    project::Project p;
    p.formStream = smallForm();
    p.lines = {"program Menu;", "", "begin", "  ShowMessage('" + caption + "');", "end."};
    p.embeddedDir = home.root() / "source-embedded" / caption;
    fs::create_directories(p.embeddedDir);
    std::string text;
    // Half the embedded size goes to repeated text that compresses; the loop stops at the first
    // line that reaches half, so the text may run up to one line past embeddedBytes / 2.
    while (text.size() < embeddedBytes / 2)
        text += "procedure Button" + std::to_string(text.size() % 977) + "Click(Sender: TObject);\r\n";
    home.writeFile((p.embeddedDir / "notes.txt").lexically_relative(home.root()).string(), text);
    // Noise fills what the text left, so the two files together come to embeddedBytes: 20000 gives
    // about 10000 bytes of text and the rest random bytes from seed 3.
    home.writeFile((p.embeddedDir / "Picture.JPG").lexically_relative(home.root()).string(),
                   randomBytes(embeddedBytes - text.size(), 3));
    // A zero-length file is embedded as well, so the archive carries an empty entry.
    home.writeFile((p.embeddedDir / "empty.dat").lexically_relative(home.root()).string(), "");

    // Any message the save shows fails the test with its text; a password prompt is answered with
    // an empty string.
    struct Quiet final : project::Prompter {
        std::string askPassword() override { return ""; }
        void showMessage(const std::string& text, const std::string&, project::MessageIcon) override
        {
            ADD_FAILURE() << text;
        }
    } prompter;
    project::Progress progress;
    project::SaveOptions o;
    o.programVersion = "2.0";
    o.compose = [](const project::Project& project) -> std::optional<std::string> {
        std::string t;
        for (const auto& l : project.lines)
            t += l + "\n";
        return t;
    };
    // On failure ASSERT_TRUE returns only from this helper; the test is marked failed but its
    // caller goes on.
    ASSERT_TRUE(project::SaveProject(p, path, o, prompter, progress));
}

std::string projectContent(const fs::path& path)
{
    // Records each entry as its name in brackets, its bytes, and whether its check held, so two
    // files give equal strings only when every entry's name, bytes and check outcome match.
    struct Keep final : project::ArchiveSink {
        std::string all;
        Open open(const project::ArchiveEntry& e) override
        {
            all += "[" + e.name + "]";
            return Open::Accept;
        }
        void write(const void* d, size_t n) override { all.append(static_cast<const char*>(d), n); }
        void close(const project::ArchiveEntry& e) override { all += e.checkOk() ? "[ok]" : "[bad check]"; }
    } block1, block2;
    try {
        const project::ProjectFileContents c = project::readProjectFile(path, &block1, &block2);
        if (!c.block1.complete || !c.block2 || !c.block2->complete)
            return {};
        std::string lines;
        for (const auto& l : c.values.lines)
            lines += l + "\n";
        // The form stream, the script lines and both blocks' records, joined by '|', so one string
        // comparison covers them all.
        return c.values.formStream + "|" + lines + "|" + block1.all + "|" + block2.all;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace reliability
