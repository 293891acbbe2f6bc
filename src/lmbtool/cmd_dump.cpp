// lmbtool dump FILE.lmb: the whole project file as one JSON object on standard output.
//
// The JSON goes out as the file is read: the value section's rows first, each embedded file's row
// once its entry is read, script.txt last. Memory stays that of the value section and of
// script.txt, which is capped (project::kMaxScriptTxt); embedded files are never kept.
#include "lmbtool/command.h"
#include "lmbtool/project_json.h"
#include "platform/text_encoding.h"
#include "project/project_file.h"

#include <algorithm>
#include <cstdio>

namespace lmbtool {
namespace {

constexpr size_t kFlushAt = 64 * 1024;

// The JSON text so far, handed to standard output whenever enough of it has gathered.
class Output {
    std::string m_text; // first: the writer below appends to it
    bool m_failed = false;

public:
    JsonWriter json{m_text};

    void line() { m_text += '\n'; }
    void flushIfFull()
    {
        if (m_text.size() >= kFlushAt)
            flush();
    }
    void flush()
    {
        if (!m_text.empty() && std::fwrite(m_text.data(), 1, m_text.size(), stdout) != m_text.size())
            m_failed = true;
        m_text.clear();
    }
    bool finish()
    {
        flush();
        return std::fflush(stdout) == 0 && !m_failed && !std::ferror(stdout);
    }
};

// Writes each entry of block 1 as it is read; the content itself is dropped.
class EntryRows final : public project::ArchiveSink {
public:
    explicit EntryRows(Output& out) : m_out(out) {}
    Open open(const project::ArchiveEntry&) override { return Open::Accept; }
    void write(const void*, size_t) override {}
    void close(const project::ArchiveEntry& e) override
    {
        JsonWriter& j = m_out.json;
        j.beginObject();
        j.key("name");
        j.value(platform::ansiToUtf8(e.name));
        j.key("size");
        j.value(int64_t(e.size));
        j.key("time");
        j.value(int64_t(e.dosTime));
        j.key("crc");
        j.value(int64_t(e.storedCheck));
        j.key("crc_ok");
        j.value(e.checkOk());
        j.endObject();
        m_out.flushIfFull();
    }

private:
    Output& m_out;
};

void writeValues(JsonWriter& j, const project::ValueSection& v, const std::string& formText)
{
    j.key("tag");
    j.value(v.tag);
    j.key("protected");
    j.value(v.isProtected);
    j.key("check");
    j.value(int64_t(v.check));
    if (v.extended) {
        j.key("version");
        j.value(int64_t(v.version));
        j.key("version2");
        j.value(int64_t(v.version2));
    }
    j.key("banner");
    j.value(v.banner);
    j.key("creator");
    j.value(v.creator);
    j.key("saved");
    j.value(v.saved);
    j.key("saved_date");
    j.value(v.savedDate);
    j.key("form");
    j.value(formText);
    j.key("lines");
    j.beginArray();
    for (const auto& line : v.lines)
        j.value(line);
    j.endArray();
    j.key("bookmarks");
    j.beginArray();
    for (const auto& b : v.bookmarks) {
        j.beginArray();
        j.value(int64_t(b.x));
        j.value(int64_t(b.y));
        j.endArray();
    }
    j.endArray();
    j.key("archives");
    j.value(v.archivesFollow);
}

int dump(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lmbtool dump FILE.lmb\n");
        return kUsageError;
    }
    const std::filesystem::path path = args[0];
    Output out;
    JsonWriter& j = out.json;
    EntryRows entries(out);
    project::ScriptTxtSink script;
    project::ProjectFileContents c;
    try {
        c = project::readProjectFile(path, &entries, &script, 0, [&](const project::ValueSection& v) {
            // Converted before anything is written, so that a form that cannot be shown refuses the
            // file as a whole.
            const std::string formText = formStreamToText(v.formStream);
            j.beginObject();
            writeValues(j, v, formText);
            j.key("embedded");
            j.beginArray();
            out.flush();
        });
    } catch (const project::ProjectLoadError& e) {
        std::fprintf(stderr, "%s\n", loadFailureText(e.failure(), path).c_str());
        return 1;
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", loadFailureText(project::LoadFailure::Damaged, path).c_str());
        return 1;
    }
    j.endArray();
    j.key("script_txt");
    if (c.block2 && script.text) {
        const std::string utf8 = platform::ansiToUtf8(*script.text);
        script.text.reset();
        j.beginText();
        for (size_t at = 0; at < utf8.size();) {
            // Pieces end between characters: never before a continuation byte.
            size_t end = std::min(utf8.size(), at + kFlushAt);
            while (end < utf8.size() && end > at + 1 &&
                   (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
                --end;
            j.textPiece(std::string_view(utf8).substr(at, end - at));
            out.flushIfFull();
            at = end;
        }
        j.endText();
    } else {
        j.null();
    }
    j.endObject();
    out.line();
    if (!out.finish()) {
        std::fprintf(stderr, "lmbtool: cannot write the output\n");
        return 1;
    }
    if (script.tooLarge) {
        std::fprintf(stderr,
                     "lmbtool: script.txt in \"%s\" is larger than %llu MiB, the most a script can be; "
                     "it is left out\n",
                     path.c_str(), static_cast<unsigned long long>(project::kMaxScriptTxt >> 20));
        return 1;
    }
    return 0;
}

} // namespace
} // namespace lmbtool

LMBTOOL_COMMAND("dump", "FILE.lmb  print the project file as one JSON object", lmbtool::dump);
