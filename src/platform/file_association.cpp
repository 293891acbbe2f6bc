// The freedesktop file association; see file_association.h.
#include "platform/file_association.h"

#include "platform/lang.h"
#include "platform/process.h"
#include "platform/system_folders.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// A menu text without its accelerator marks ("&&" is a literal "&").
std::string withoutAccelerator(std::string_view text)
{
    // Walks the text once: a lone '&' is dropped, and a doubled one gives one '&' and skips its
    // partner. For example "&Edit" gives "Edit", "R&&D" gives "R&D", and a lone '&' at the end
    // disappears.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// One value of a desktop entry: a single line, backslashes escaped.
std::string desktopValue(std::string_view text)
{
    // Only the backslash and the three control characters are escaped, which keeps the value on
    // one line of the entry; for example a tab becomes the two characters backslash and t, and a
    // backslash becomes two.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out;
}

// A program path as an Exec argument: quoted, with the characters that are special inside quotes
// escaped, and percent signs doubled (the field codes use them).
std::string execArgument(const fs::path& path)
{
    // For example /opt/a$b/100%/x becomes "/opt/a\$b/100%%/x", quotes included. desktopEntryText
    // passes this result through desktopValue, which doubles each backslash again, so the two
    // escapings must stay in that order.
    std::string out = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out.push_back('\\');
        if (c == '%')
            out.push_back('%');
        out.push_back(c);
    }
    out += '"';
    return out;
}

std::string xmlEscape(std::string_view text)
{
    // Escapes the characters that would end the comment element or an attribute value of the
    // package text; only the description goes through it.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

void refreshDatabases()
{
    // Each tool runs only when it is found on the search path. Neither its absence nor its outcome
    // changes what the callers return.
    if (findProgram("update-mime-database"))
        runProgram({"update-mime-database", (dataHome() / "mime").string()});
    if (findProgram("update-desktop-database"))
        runProgram({"update-desktop-database", (dataHome() / "applications").string()});
}

} // namespace

AssociationTarget defaultAssociationTarget()
{
    // The player and the ShellNew.dat template are looked for beside the studio's own executable;
    // the two verb names come from the language table.
    const fs::path dir = executableDir();
    return {executableFile(), dir / "player", dir / "data" / "ShellNew.dat", GetLangString("SEDIT"),
            GetLangString("SPLAY")};
}

fs::path mimePackageFile() { return dataHome() / "mime" / "packages" / "lumeni-zarerud-project.xml"; }
fs::path desktopEntryFile() { return dataHome() / "applications" / "lumeni-zarerud.desktop"; }

std::string mimePackageText()
{
    // The package declares one MIME type for the *.lmb glob. Only the description is escaped; the
    // type name is inserted as it stands.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kProjectMimeType) + "\">\n    <comment>" + xmlEscape(kProjectDescription) +
           "</comment>\n    <glob pattern=\"*.lmb\"/>\n  </mime-type>\n</mime-info>\n";
}

std::string desktopEntryText(const AssociationTarget& t)
{
    // Open and Edit share this command. %f is the desktop field code for one file path, which is
    // why execArgument doubles each percent sign of the path itself.
    const std::string open = execArgument(t.studio) + " %f";
    std::string s = "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Name=Lumeni Zarerud\n"
                    "Comment=Autorun menus and multimedia applications for CDs\n"
                    "Exec=" +
                    desktopValue(open) +
                    "\n"
                    "Terminal=false\n"
                    "Categories=Development;\n"
                    "MimeType=" +
                    std::string(kProjectMimeType) +
                    ";\n"
                    "Actions=Open;Edit;Play;\n";
    // The X- key is written only when a template path is known.
    if (!t.shellNew.empty())
        s += "X-Lumeni-ShellNew=" + desktopValue(t.shellNew.string()) + "\n";
    s += "\n[Desktop Action Open]\nName=Open\nExec=" + desktopValue(open) + "\n";
    // The verbs from the language table may carry menu accelerator marks, and an action name shows
    // plain text.
    s += "\n[Desktop Action Edit]\nName=" + desktopValue(withoutAccelerator(t.editVerb)) +
         "\nExec=" + desktopValue(open) + "\n";
    s += "\n[Desktop Action Play]\nName=" + desktopValue(withoutAccelerator(t.playVerb)) +
         "\nExec=" + desktopValue(execArgument(t.player) + " %f") + "\n";
    return s;
}

bool registerFileAssociation(const AssociationTarget& target)
{
    std::error_code ec;
    fs::create_directories(mimePackageFile().parent_path(), ec);
    fs::create_directories(desktopEntryFile().parent_path(), ec);
    // The error codes of create_directories are not checked: only the two writes decide ok. The
    // desktop entry is written only after the package was written, through short-circuit
    // evaluation.
    const bool ok = writeFileAtomically(mimePackageFile(), mimePackageText()) &&
                    writeFileAtomically(desktopEntryFile(), desktopEntryText(target));
    // The databases are refreshed even after a failed write, so any file that did get written is
    // still indexed.
    refreshDatabases();
    return ok;
}

bool unregisterFileAssociation()
{
    bool ok = true;
    // Both removals are tried even when the first fails. A missing file is not an error, because
    // fs::remove with an error_code sets ec only on a real failure.
    for (const fs::path& f : {mimePackageFile(), desktopEntryFile()}) {
        std::error_code ec;
        fs::remove(f, ec);
        if (ec)
            ok = false;
    }
    refreshDatabases();
    return ok;
}

} // namespace platform
