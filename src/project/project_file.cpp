// Project file save and load; see project_file.h.
#include "project/project_file.h"

#include "platform/lang.h"
#include "platform/path_macros.h"
#include "platform/text_encoding.h"
#include "platform/unique_name.h"
#include "platform/whole_file.h"
#include "project/password.h"

#include <cerrno>

namespace project {

namespace fs = std::filesystem;

namespace {

// The first parse reads up to 1 MiB, or the whole file if it is smaller.
constexpr size_t kFirstPrefix = 1 << 20;

std::string lang(std::string_view key)
{
    return platform::GetLangString(key);
}

std::string withPath(std::string_view key, const fs::path& path)
{
    // The path is the only argument put into the message text.
    return platform::formatMessage(lang(key), {path.string()});
}

// The start of a file, read in growing prefixes: the value section's length is only known once it
// has been read, and it is usually a small part of a file that carries embedded files.
class FilePrefix {
public:
    // The file's bytes from `start` on (a project appended to an executable starts there).
    explicit FilePrefix(const fs::path& path, uint64_t start = 0) : m_start(start)
    {
        try {
            m_file = platform::File::openForReading(path);
            const platform::FileInfo info = m_file.info();
            // This ProjectLoadError is not a FileError, so the catch below lets it pass unchanged.
            if (!info.isRegular())
                throw ProjectLoadError(LoadFailure::BadFormat, "cannot open \"" + path.string() + "\"");
            // A start past the end leaves a size of 0, so a parse sees an empty, whole input.
            m_size = info.size > start ? info.size - start : 0;
        } catch (const platform::FileError& e) {
            throw ProjectLoadError(e.code() == ENOENT ? LoadFailure::Missing : LoadFailure::BadFormat,
                                   "cannot open \"" + path.string() + "\"");
        }
    }

    template <typename Fn>
    auto parse(LoadFailure onReadError, Fn fn) -> decltype(fn(std::string_view(), true))
    {
        // A later parse on the same prefix starts from the bytes already held. This lets
        // LoadProject's header parse and full parse share one read.
        uint64_t want = std::min<uint64_t>(m_size, std::max<uint64_t>(kFirstPrefix, m_bytes.size()));
        for (;;) {
            fill(want, onReadError);
            const bool whole = m_bytes.size() == m_size;
            try {
                // `fn` is told whether it sees the whole file. It throws NeedMoreBytes to ask for
                // more, and each retry quadruples the request: a 10 MiB file is tried at 1, 4,
                // then 10 MiB. If more is asked for when the whole file is already held, that is a
                // load error of the given kind.
                return fn(std::string_view(m_bytes), whole);
            } catch (const NeedMoreBytes&) {
                if (whole)
                    throw ProjectLoadError(onReadError, "unexpected end of file");
                want = std::min<uint64_t>(m_size, want * 4);
            }
        }
    }

private:
    void fill(uint64_t want, LoadFailure onReadError)
    {
        // Only the missing range is read, at m_start + at, so bytes already held are never read
        // again.
        if (m_bytes.size() >= want)
            return;
        const size_t at = m_bytes.size();
        m_bytes.resize(static_cast<size_t>(want));
        size_t got = 0;
        try {
            got = m_file.readAt(m_bytes.data() + at, m_bytes.size() - at, m_start + at);
        } catch (const platform::FileError&) {
            // On a read error the buffer goes back to the bytes it held before.
            m_bytes.resize(at);
            throw ProjectLoadError(onReadError, "read error");
        }
        m_bytes.resize(at + got);
        // The file shrank: what is there is all there is.
        if (m_bytes.size() < want)
            m_size = m_bytes.size();
    }

    platform::File m_file;
    uint64_t m_start = 0;
    uint64_t m_size = 0;
    std::string m_bytes;
};

// Accepts every entry and discards its content, so a block can be read through without keeping
// anything.
struct DropSink final : ArchiveSink {
    Open open(const ArchiveEntry&) override { return Open::Accept; }
    void write(const void*, size_t) override {}
    void close(const ArchiveEntry&) override {}
};

} // namespace

// CR, LF and CR LF each end a line, and the last line gets CR LF even without an ending. For
// example, "a\rb\n" gives "a\r\nb\r\n" and "a\n\n" gives "a\r\n\r\n". Empty text gives an empty
// string.
std::string scriptTxtBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        out.append(text.substr(start, end - start));
        out += "\r\n";
        // A CR directly followed by LF is taken as one line end, not two.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

void writeProjectFile(const fs::path& path, const Project& project, const std::string& scriptText,
                      const SaveOptions& options, Progress& progress, std::string* archiveError)
{
    try {
        platform::replaceFile(path, [&](platform::File& file) {
            FileWriter out(file);
            out.setEarlyWriteback(true);
            progress.setText(lang("SWRITINGCOMPILEDSCRIPT"));
            progress.setText(lang("SPREPTOSAVEFORM"));
            progress.setText(lang("SSAVEOBJ"));
            progress.setText(lang("SSAVECODE"));
            const SaveStamp stamp = makeSaveStamp(options.programVersion, options.when);
            // The value section comes first, and its progress drives the percentage.
            out.write(writeValueSection(
                project, stamp, [&](int pct) { progress.setPercent(pct); }, options.passwordFields));
            progress.setPercent(99);
            progress.setText(lang("SSAVEBOOKMARKS"));
            progress.setText(lang("SSavingEmbeddedFiles"));
            const PercentFn percent = [&](int pct) { progress.setPercent(pct); };
            // Block 1 holds the embedded files at the chosen level, and block 2 only script.txt at
            // level 9. An archive error leaves its own text for SaveProject to show and then
            // passes on.
            try {
                writeArchiveBlock(out, listEmbeddedFiles(project.embeddedDir),
                                  zlibLevelFor(options.compressionIndex), percent);
                ArchiveFile script;
                script.name = "script.txt";
                script.content = scriptTxtBytes(scriptText);
                // The stored time is the save's `when`, not the current time.
                script.dosTime = toDosTime(std::chrono::system_clock::to_time_t(options.when));
                writeArchiveBlock(out, {script}, 9, percent);
            } catch (const ArchiveError& e) {
                if (archiveError)
                    *archiveError = e.what();
                throw;
            }
            out.flush();
        });
    } catch (const SaveError&) {
        throw;
    } catch (const std::exception& e) {
        throw SaveError(e.what());
    }
}

bool SaveProject(Project& project, const fs::path& path, const SaveOptions& options, Prompter& prompter,
                 Progress& progress)
{
    std::string scriptText;
    if (options.compose) {
        auto composed = options.compose(project);
        // When compilation fails, nothing is written and the project stays modified.
        if (!composed) {
            project.modified = true;
            prompter.showMessage(lang("FailedWhenCompiling") + lang("SNOTSAVED"), lang("SERROR"),
                                 MessageIcon::Error);
            return false;
        }
        scriptText = std::move(*composed);
    }
    progress.setText(lang("SCOMPILING"));
    std::string archiveError;
    try {
        writeProjectFile(path, project, scriptText, options, progress, &archiveError);
    } catch (const SaveError&) {
        project.modified = true;
        // The archive writer's own text, if any, is shown before the general ErrorSaving message.
        if (!archiveError.empty())
            prompter.showMessage(archiveError, lang("SERROR"), MessageIcon::Error);
        prompter.showMessage(withPath("ErrorSaving", path), lang("SERROR"), MessageIcon::Error);
        return false;
    }
    // The file name and modified flag change only after a complete write.
    project.modified = false;
    project.fileName = path;
    return true;
}

ArchiveSink::Open ScriptTxtSink::open(const ArchiveEntry& entry)
{
    // Only the first script.txt, matched without regard to case, is captured. Every other entry is
    // accepted, but its bytes are ignored by write.
    if (!text && !m_reading && platform::equalsNoCase(entry.name, "script.txt"))
        m_reading.emplace();
    return Open::Accept;
}

void ScriptTxtSink::write(const void* data, size_t n)
{
    if (!m_reading)
        return;
    // The limit is checked before appending. An entry that would pass 128 MiB is dropped whole,
    // and the throw stops the reading.
    if (m_reading->size() + n > kMaxScriptTxt) {
        tooLarge = true;
        m_reading.reset();
        throw FormatError("script.txt is larger than " + std::to_string(kMaxScriptTxt >> 20) + " MiB");
    }
    m_reading->append(static_cast<const char*>(data), n);
}

void ScriptTxtSink::close(const ArchiveEntry&)
{
    if (m_reading)
        text = std::move(m_reading);
    // After a move the optional still holds a moved-from string, so it is reset for the next
    // entry.
    m_reading.reset();
}

ProjectFileContents readProjectFile(const fs::path& path, ArchiveSink* block1Sink, ArchiveSink* block2Sink,
                                    uint64_t start,
                                    const std::function<void(const ValueSection&)>& valuesRead)
{
    ProjectFileContents c;
    {
        // The prefix and its buffer are released when this scope ends, before the archive blocks
        // are read.
        FilePrefix prefix(path, start);
        c.values = prefix.parse(LoadFailure::Damaged, [](std::string_view bytes, bool whole) {
            return readValueSection(bytes, whole);
        });
    }
    if (valuesRead)
        valuesRead(c.values);
    if (!c.values.archivesFollow)
        return c;
    DropSink drop;
    try {
        // values.end counts from `start`, so the blocks begin at start + end in the file.
        FileReader in(path, start + c.values.end);
        c.block1 = readArchiveBlock(in, block1Sink ? *block1Sink : drop);
        // Block 2 is read only when block 1 completed and bytes remain. Otherwise block2 stays
        // empty.
        if (c.block1.complete && in.remaining() > 0)
            c.block2 = readArchiveBlock(in, block2Sink ? *block2Sink : drop);
    } catch (const IoError&) {
        // A read failure in either block is recorded as block 1's error instead of being thrown.
        c.block1.error = kCannotReadFile;
    }
    return c;
}

std::filesystem::path makeEmbeddedDir(const fs::path& tmpAppDir)
{
    std::error_code ec;
    fs::create_directories(tmpAppDir, ec);
    const fs::path dir = platform::MakeUniqueName(tmpAppDir, "Embedded");
    // The throwing overload is used, so a directory that cannot be made fails the call.
    fs::create_directory(dir);
    return dir;
}

void renewEmbeddedDir(Project& project, const fs::path& tmpAppDir)
{
    std::error_code ec;
    // Errors while deleting the old directory are ignored through `ec`.
    if (!project.embeddedDir.empty())
        fs::remove_all(project.embeddedDir, ec);
    project.embeddedDir = makeEmbeddedDir(tmpAppDir);
    platform::setEmbeddedDir(project.embeddedDir);
}

void adoptProject(Project& current, Project&& loaded)
{
    std::error_code ec;
    // The directory is kept when the loaded project already uses it.
    if (!current.embeddedDir.empty() && current.embeddedDir != loaded.embeddedDir)
        fs::remove_all(current.embeddedDir, ec);
    current = std::move(loaded);
    platform::setEmbeddedDir(current.embeddedDir);
}

std::optional<Project> LoadProject(const fs::path& path, const LoadOptions& options, Prompter& prompter,
                                   Progress& progress)
{
    const std::string errorCaption = lang("SERROR");
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        prompter.showMessage(withPath("SCantOpenInexistentFile", path), errorCaption, MessageIcon::Error);
        return std::nullopt;
    }
    Project loaded;
    fs::path embedded;
    fs::path tmpApp = options.tmpAppDir.empty() ? platform::tmpAppDir() : options.tmpAppDir;
    // If neither the option nor the platform gives a directory, the system temporary directory is
    // used.
    if (tmpApp.empty())
        tmpApp = fs::temp_directory_path(ec);
    try {
        FilePrefix prefix(path);
        // The header is parsed first with BadFormat, so a file that is not a project reports a bad
        // format, and the password check happens before any progress text.
        const ValueSection header = prefix.parse(LoadFailure::BadFormat, [](std::string_view b, bool whole) {
            return readValueSectionHeader(b, whole);
        });
        // The password is asked only for extended headers with a nonzero check value.
        if (header.extended && header.check != 0) {
            const std::string entered = prompter.askPassword();
            if (!passwordAccepted(header.isProtected, header.check, entered))
                throw ProjectLoadError(LoadFailure::BadPassword, "wrong password");
            loaded.password = entered;
        }
        // The progress starts once the file is open to us: a password prompt stands alone.
        progress.setText("Please Wait...");
        progress.setPercent(0);
        progress.setText(lang("LOADINGCODE"));
        // This parse reuses the bytes read for the header. A failure here counts as damage.
        ValueSection values = prefix.parse(LoadFailure::Damaged, [&](std::string_view b, bool whole) {
            return readValueSection(b, whole, [&](int pct) { progress.setPercent(pct); });
        });
        progress.setText(lang("LOADINGFILE"));
        loaded.formStream = std::move(values.formStream);
        loaded.lines = std::move(values.lines);
        loaded.bookmarks = values.bookmarks;

        // The directory is made only after the value section is read, so earlier failures leave
        // nothing to remove.
        embedded = makeEmbeddedDir(tmpApp);
        if (values.archivesFollow) {
            progress.setText(lang("SLoadingEmbeddedFiles"));
            ArchiveResult r;
            try {
                FileReader in(path, values.end);
                r = extractArchiveBlock(in, embedded, [&](int pct) { progress.setPercent(pct); });
            } catch (const IoError&) {
                r.error = kCannotReadFile;
            }
            // Archive troubles are reported and the load goes on, as the embedded files are extras.
            for (const auto& e : r.entries) {
                // A skipped entry is reported as unreadable, and a check mismatch as a warning
                // naming the entry's path.
                if (e.skipped)
                    prompter.showMessage(kCannotReadFile, errorCaption, MessageIcon::Error);
                else if (!e.checkOk())
                    prompter.showMessage(crcFailedText((embedded / platform::ansiToUtf8(e.name)).string(),
                                                       e.storedCheck, e.computedCheck),
                                         lang("SWARNING"), MessageIcon::Warning);
            }
            if (!r.error.empty())
                prompter.showMessage(r.error, errorCaption, MessageIcon::Error);
        }
    } catch (const ProjectLoadError& e) {
        // Every failure removes the new directory, and the caller's project is never touched.
        if (!embedded.empty())
            fs::remove_all(embedded, ec);
        switch (e.failure()) {
        case LoadFailure::Missing:
            prompter.showMessage(withPath("SCantOpenInexistentFile", path), errorCaption, MessageIcon::Error);
            break;
        case LoadFailure::BadFormat:
            prompter.showMessage(withPath("SBADFORMAT", path), errorCaption, MessageIcon::Error);
            break;
        case LoadFailure::BadPassword:
            prompter.showMessage(lang("SBADPASS"), errorCaption, MessageIcon::Error);
            break;
        case LoadFailure::VersionTooNew:
            prompter.showMessage(platform::formatMessage(lang("SFORNEWVERSIONOFEDITOR"),
                                                         {path.string(), std::string(kMakerAddress)}),
                                 lang("SOUTOFDATE"), MessageIcon::Warning);
            // A file made by a newer version shows the warning and then the general loading error.
            [[fallthrough]];
        case LoadFailure::Damaged:
            prompter.showMessage(withPath("SERORLOADINGPROJ", path), errorCaption, MessageIcon::Error);
            break;
        }
        return std::nullopt;
    } catch (const std::exception&) {
        if (!embedded.empty())
            fs::remove_all(embedded, ec);
        prompter.showMessage(withPath("SERORLOADINGPROJ", path), errorCaption, MessageIcon::Error);
        return std::nullopt;
    }
    // The directory, name and modified flag are set only once loading succeeded.
    loaded.embeddedDir = embedded;
    loaded.fileName = path;
    loaded.modified = false;
    return loaded;
}

} // namespace project
