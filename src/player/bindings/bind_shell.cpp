// Path macros, the system's folders and environment, and starting programs and documents: a program
// file is started with its parameters, anything else (a document, a web address) is opened with the
// desktop's handler for it (xdg-open).
#include "pascal/runtime_error.h"
#include "platform/path_macros.h"
#include "platform/system_folders.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/runtime.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>
#include <unistd.h>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

void repConst(Runtime&, HostCall& c)
{
    // Path macros in the text are replaced with their folders. DERepConst does the reverse.
    c.result = Value::string(platform::ExpandPathMacros(c.arg(0).str()));
}
void deRepConst(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::CollapsePathMacros(c.arg(0).str()));
}

std::string folderText(const std::filesystem::path& p)
{
    // A trailing separator is stripped, so folders come back without a closing separator.
    return platform::withoutTrailingSeparator(p.string());
}

// The shell folders of TShellFolderID (sfDesktop = 0 ... sfLocalAppData = 10), as the path macros
// name them here.
void getShellFolderPath(Runtime&, HostCall& c)
{
    std::string path;
    // IDs outside 0..10 fall to the default branch and give an empty string. IDs 1 and 2 share one
    // folder, as do 4 and 10.
    switch (c.arg(0).asInt()) {
    case 0:
        path = folderText(platform::userDir("DESKTOP", "Desktop"));
        break;
    case 1:
    case 2:
        path = folderText(platform::dataHome() / "applications");
        break;
    case 3:
        path = folderText(platform::configHome() / "autostart");
        break;
    case 4:
    case 10:
        path = folderText(platform::dataHome());
        break;
    case 5:
        path = folderText(platform::dataHome() / "fonts");
        break;
    case 6:
        path = folderText(platform::configHome());
        break;
    case 7:
        path = folderText(platform::userDir("DOCUMENTS", "Documents"));
        break;
    case 8:
        path = folderText(platform::userDir("TEMPLATES", "Templates"));
        break;
    case 9:
        path = folderText(platform::dataHome() / "favorites");
        break;
    default:
        break;
    }
    c.result = Value::string(path);
}

// The macro strings are namespace-scope arrays, so their addresses can serve as template
// arguments. Each instantiation expands one macro.
template <const char* Macro> void macroValue(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::ExpandPathMacros(Macro));
}
constexpr char kPf[] = "%PF%";
constexpr char kCommon[] = "%COMMON%";
constexpr char kWin[] = "%WIN%";
constexpr char kSys[] = "%SYS%";
constexpr char kTmp[] = "%TMP%";

void getEnv(Runtime&, HostCall& c)
{
    const char* v = std::getenv(str(c, 0).c_str());
    // An unset variable gives an empty string, the same as a variable set to empty.
    c.result = Value::string(v ? v : "");
}
void computerName(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::hostName());
}
void userName(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::loginName());
}
void isAdmin(Runtime&, HostCall& c)
{
    // This is true only when the effective user ID is root's, which is 0.
    c.result = Value::boolean(::geteuid() == 0);
}
void usingWinNT(Runtime&, HostCall& c)
{
    c.result = Value::boolean(false);
}

// Starts a program with its parameters, or opens a document or address with the desktop's handler.
// `wait`: until the program ends, the windows keep processing events. False when nothing started.
bool launch(Runtime& rt, const std::string& target, const std::string& parameters, bool wait,
            const std::string& folder = {}, int* exitCode = nullptr)
{
    // The target is resolved in order. An existing executable file runs as it is; otherwise a name
    // found on PATH runs; otherwise the target goes to xdg-open, or to QDesktopServices when
    // xdg-open is missing.
    const QString file = QString::fromStdString(nativePath(target).string());
    const QFileInfo info(file);
    QString program = file;
    // The parameters are split with shell-like quoting, so a quoted "a b" stays one argument.
    QStringList args = QProcess::splitCommand(QString::fromStdString(parameters));
    if (!(info.isFile() && info.isExecutable())) {
        const QString onPath = QStandardPaths::findExecutable(file);
        if (!onPath.isEmpty()) {
            program = onPath;
        } else {
            // A document or an address: the desktop's handler opens it.
            const QString opener = QStandardPaths::findExecutable("xdg-open");
            if (opener.isEmpty()) {
                // An existing file is opened as a local URL from its absolute path. Any other text
                // is taken as an address.
                const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(file);
                return QDesktopServices::openUrl(url);
            }
            program = opener;
            // The handler is given only the target; the script's parameters are not passed to it.
            args = {info.exists() ? info.absoluteFilePath() : file};
        }
    }
    const QString workingDir =
        QString::fromStdString(folder.empty() ? std::string() : nativePath(folder).string());
    if (!wait)
        return QProcess::startDetached(program, args, workingDir);
    QProcess p;
    // The child's output goes to the player's own stdout and stderr.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    // A program that has not started within 10 seconds counts as not started.
    if (!p.waitForStarted(10000))
        return false;
    // The wait polls every 20 ms and processes messages in between, so the windows keep responding
    // while the program runs.
    while (!p.waitForFinished(20))
        rt.host().processMessages();
    // A crash reports -1 in place of an exit code.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return true;
}

void appExec(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(launch(rt, str(c, 0), str(c, 1), false));
}
void execAndWait(Runtime& rt, HostCall& c)
{
    // The outcome of the wait is dropped, and ExecAndWait sets no result.
    launch(rt, str(c, 0), str(c, 1), true);
}
// FileExec(CommandLine, Hide, Wait): the first word of the command line is the program.
void fileExec(Runtime& rt, HostCall& c)
{
    const QStringList words = QProcess::splitCommand(QString::fromStdString(str(c, 0)));
    if (words.isEmpty()) {
        c.result = Value::boolean(false);
        return;
    }
    QStringList rest = words.mid(1);
    // launch splits the parameters again, so words that held spaces are requoted. For example,
    // prog "a b" c gives the words prog, a b and c, and the parameters "a b" c split back into a b
    // and c.
    for (QString& w : rest)
        if (w.contains(' '))
            w = '"' + w + '"';
    c.result = Value::boolean(
        launch(rt, words.front().toStdString(), rest.join(' ').toStdString(), c.arg(2).asBool()));
}
// ShellExec(Filename, Params, WorkingDir, ShowCmd, var ErrorCode): starts or opens, does not wait.
void shellExec(Runtime& rt, HostCall& c)
{
    const bool ok = launch(rt, str(c, 0), str(c, 1), false, str(c, 2));
    // The error code is 2 whenever nothing started, whatever the reason.
    c.var(4) = Value::integer(ok ? 0 : 2); // ERROR_FILE_NOT_FOUND
    c.result = Value::boolean(ok);
}
// FileExecEx(CommandLine, Hide, Wait, var ResultCode): as FileExec, with the program's exit code.
void fileExecEx(Runtime& rt, HostCall& c)
{
    const QStringList words = QProcess::splitCommand(QString::fromStdString(str(c, 0)));
    // The code stays 0 when nothing started or when the call does not wait, because only a waited
    // launch writes the exit code.
    int code = 0;
    bool ok = false;
    if (!words.isEmpty()) {
        QStringList rest = words.mid(1);
        for (QString& w : rest)
            if (w.contains(' '))
                w = '"' + w + '"';
        ok = launch(rt, words.front().toStdString(), rest.join(' ').toStdString(), c.arg(2).asBool(), {},
                    &code);
    }
    c.var(3) = Value::integer(code);
    c.result = Value::boolean(ok);
}

void startBrowser(Runtime&, HostCall& c)
{
    QString url = QString::fromStdString(str(c, 0));
    if (!url.contains("://"))
        url = "http://" + url;
    QDesktopServices::openUrl(QUrl(url));
}

constexpr BindingRow kRows[] = {
    routine("RepConst", repConst),
    routine("DERepConst", deRepConst),
    routine("GetShellFolderPath", getShellFolderPath),
    routine("GetProgramFilesPath", macroValue<kPf>),
    routine("GetCommonFilesPath", macroValue<kCommon>),
    routine("GetWinDir", macroValue<kWin>),
    routine("GetSystemDir", macroValue<kSys>),
    routine("GetTempDir", macroValue<kTmp>),
    routine("GetEnv", getEnv),
    routine("GetComputerNameString", computerName),
    routine("GetUserNameString", userName),
    routine("IsAdminLoggedOn", isAdmin),
    routine("UsingWinNT", usingWinNT),
    routine("AppExec", appExec),
    routine("ExecAndWait", execAndWait),
    routine("FileExec", fileExec),
    routine("FileExecEx", fileExecEx),
    routine("ShellExec", shellExec),
    routine("StartNewBrowserWindow", startBrowser),
};

} // namespace

std::span<const BindingRow> shellBindings()
{
    return kRows;
}

} // namespace player
