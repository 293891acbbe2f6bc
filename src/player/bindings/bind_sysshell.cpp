// The shell around the program: special folders, shortcuts (desktop entries), file associations and
// the shell's dialogs, restarts, cursors, pictures of windows and icons, named mutexes and shared-file
// counts, variables that outlive a run, and components as text.
#include "components/component_view.h"
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/path_macros.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "platform/system_info.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/desktop_windows.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/form_window.h"
#include "vcl/class_registry.h"
#include "vcl/selection_stream.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <cmath>
#include <map>

namespace fs = std::filesystem;

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

std::string folderText(const fs::path& p)
{
    return platform::withoutTrailingSeparator(p.string());
}

// ---- special folders

// TDWSpecialFolder in declaration order: where each is on this system ("" where it has none) and
// its CSIDL number.
struct SpecialFolder {
    int csidl;
    fs::path (*where)();
};
fs::path none()
{
    return {};
}
fs::path desktop()
{
    return platform::userDir("DESKTOP", "Desktop");
}
fs::path documents()
{
    return platform::userDir("DOCUMENTS", "Documents");
}
fs::path music()
{
    return platform::userDir("MUSIC", "Music");
}
fs::path pictures()
{
    return platform::userDir("PICTURES", "Pictures");
}
fs::path videos()
{
    return platform::userDir("VIDEOS", "Videos");
}
fs::path templates()
{
    return platform::userDir("TEMPLATES", "Templates");
}
fs::path publicShare()
{
    return platform::userDir("PUBLICSHARE", "Public");
}
fs::path config()
{
    return platform::configHome();
}
fs::path data()
{
    return platform::dataHome();
}
fs::path applications()
{
    return platform::dataHome() / "applications";
}
fs::path autostart()
{
    return platform::configHome() / "autostart";
}
fs::path trash()
{
    return platform::dataHome() / "Trash" / "files";
}
fs::path fonts()
{
    return platform::dataHome() / "fonts";
}
fs::path favorites()
{
    return platform::dataHome() / "favorites";
}
fs::path cache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString();
}
fs::path home()
{
    return platform::homeDir();
}
fs::path systemConfig()
{
    return "/etc/xdg";
}
fs::path systemApplications()
{
    return "/usr/share/applications";
}
fs::path systemAutostart()
{
    return "/etc/xdg/autostart";
}
fs::path macro(const char* name)
{
    return platform::ExpandPathMacros(name);
}
fs::path programFiles()
{
    return macro("%PF%");
}
fs::path commonFiles()
{
    return macro("%COMMON%");
}
fs::path systemDir()
{
    return macro("%SYS%");
}
fs::path windowsDir()
{
    return macro("%WIN%");
}

constexpr SpecialFolder kSpecialFolders[] = {
    {0x30, none},               // dwspfAdminTools
    {0x1A, config},             // dwspfAppData
    {0x0A, trash},              // dwspfRecycleBin
    {0x2F, none},               // dwspfCommonAdminTools
    {0x23, systemConfig},       // dwspfCommonAppData
    {0x19, publicShare},        // dwspfCommonDesktop
    {0x2E, publicShare},        // dwspfCommonDocuments
    {0x1F, none},               // dwspfCommonFavorites
    {0x35, publicShare},        // dwspfCommonMusic
    {0x36, publicShare},        // dwspfCommonPictures
    {0x2B, commonFiles},        // dwspfCommonProgramFiles
    {0x17, systemApplications}, // dwspfCommonPrograms
    {0x16, systemApplications}, // dwspfCommonStartmenu
    {0x18, systemAutostart},    // dwspfCommonStartup
    {0x2D, none},               // dwspfCommonTemplates
    {0x37, publicShare},        // dwspfCommonVideo
    {0x03, none},               // dwspfControls
    {0x21, none},               // dwspfCookies
    {0x00, desktop},            // dwspfDesktop
    {0x11, none},               // dwspfDrives
    {0x06, favorites},          // dwspfFavorites
    {0x14, fonts},              // dwspfFonts
    {0x22, none},               // dwspfHistory
    {0x20, cache},              // dwspfInternetCache
    {0x1C, data},               // dwspfLocalAppData
    {0x0D, music},              // dwspfMyMusic
    {0x27, pictures},           // dwspfMyPictures
    {0x0E, videos},             // dwspfMyVideo
    {0x13, none},               // dwspfNetHood
    {0x12, none},               // dwspfNetwork
    {0x05, documents},          // dwspfPersonal
    {0x04, none},               // dwspfPrinters
    {0x1B, none},               // dwspfPrintHood
    {0x28, home},               // dwspfProfile
    {0x26, programFiles},       // dwspfProgramFiles
    {0x2A, programFiles},       // dwspfProgramFilesX86
    {0x02, applications},       // dwspfPrograms
    {0x08, none},               // dwspfRecent
    {0x09, data},               // dwspfSendTo
    {0x0B, applications},       // dwspfStartMenu
    {0x07, autostart},          // dwspfStartUp
    {0x25, systemDir},          // dwspfSystem
    {0x29, systemDir},          // dwspfSystemX86
    {0x15, templates},          // dwspfTemplates
    {0x24, windowsDir},         // dwspfWindows
};

const SpecialFolder& specialFolder(const HostCall& c)
{
    const std::int64_t i = c.arg(0).asInt();
    if (i < 0 || i >= static_cast<std::int64_t>(std::size(kSpecialFolders)))
        throw RuntimeError("Invalid special folder " + std::to_string(i));
    return kSpecialFolders[i];
}
void getSpecialFolder(Runtime&, HostCall& c)
{
    const fs::path p = specialFolder(c).where();
    c.result = Value::string(p.empty() ? std::string() : folderText(p));
}
void specialFolderToCsidl(Runtime&, HostCall& c)
{
    c.result = Value::integer(specialFolder(c).csidl);
}

// ---- shell

// The program a desktop entry starts: the first word of its Exec line, found on the PATH.
std::string programOfDesktopEntry(const std::string& entry)
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& dir : dirs) {
        const auto text = platform::readWholeFile(fs::path(dir.toStdString()) / entry, 1u << 20);
        if (!text)
            continue;
        for (const QString& line : QString::fromStdString(*text).split('\n')) {
            if (!line.startsWith("Exec="))
                continue;
            const QStringList words = QProcess::splitCommand(line.mid(5));
            if (words.isEmpty())
                return {};
            const QString found = QStandardPaths::findExecutable(words.first());
            return (found.isEmpty() ? words.first() : found).toStdString();
        }
    }
    return {};
}
// GetAssociatedProgram(Ext): the program the desktop opens such files with ("" when none).
void getAssociatedProgram(Runtime&, HostCall& c)
{
    std::string ext = str(c, 0);
    if (!ext.empty() && ext.front() != '.')
        ext = "." + ext;
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString("file" + ext), QMimeDatabase::MatchExtension);
    std::string program;
    if (mime.isValid() && !mime.isDefault()) {
        QProcess query;
        query.start("xdg-mime", {"query", "default", mime.name()});
        if (query.waitForFinished(3000) && query.exitCode() == 0) {
            const std::string entry =
                QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().toStdString();
            if (!entry.empty())
                program = programOfDesktopEntry(entry);
        }
    }
    c.result = Value::string(program);
}
// FileOpenWithDialog(Filename): asks for a program and opens the file with it.
void fileOpenWithDialog(Runtime&, HostCall& c)
{
    if (!canShowDialogs())
        return;
    const QString file = QString::fromStdString(nativePath(str(c, 0)).string());
    const QString program =
        QFileDialog::getOpenFileName(nullptr, QObject::tr("Open With"), QStringLiteral("/usr/bin"));
    if (!program.isEmpty())
        QProcess::startDetached(program, {file});
}
// FilePropertiesDialog(Filename): the file's name, kind, size, times and rights in a message box.
void filePropertiesDialog(Runtime& rt, HostCall& c)
{
    const fs::path file = nativePath(str(c, 0));
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st))
        throw RuntimeError("Cannot open file \"" + str(c, 0) + "\"");
    const QString kind =
        fs::is_directory(st)
            ? QObject::tr("Folder")
            : QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.string())).comment();
    std::string text = "Name: " + file.filename().string() + "\nLocation: " + file.parent_path().string() +
                       "\nType: " + kind.toStdString();
    if (fs::is_regular_file(st))
        text += "\nSize: " + std::to_string(fs::file_size(file, ec)) + " bytes";
    if (const auto t = platform::fileTimes(file)) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(t->lastWrite);
        text += "\nModified: " + QLocale::system().toString(when, QLocale::ShortFormat).toStdString();
    }
    const auto perms = st.permissions();
    text +=
        std::string("\nRead-only: ") + ((perms & fs::perms::owner_write) == fs::perms::none ? "yes" : "no");
    rt.host().messageBox(text, "Properties of " + file.filename().string(), 64);
}
// CreateShellLink(Filename, Description, ShortcutTo, Parameters, WorkingDir, IconFilename,
// IconIndex, ShowCmd, HotKey): a desktop entry at Filename (".lnk" becomes ".desktop").
std::string desktopEntryQuote(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}
std::string oneLine(std::string s)
{
    for (char& ch : s)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    return s;
}
void createShellLink(Runtime&, HostCall& c)
{
    fs::path file = nativePath(str(c, 0));
    if (file.empty()) {
        c.result = Value::boolean(false);
        return;
    }
    if (platform::equalsNoCase(file.extension().string(), ".lnk") || file.extension().empty())
        file.replace_extension(".desktop");
    const std::string description = oneLine(str(c, 1));
    const fs::path target = nativePath(str(c, 2));
    const std::string params = oneLine(str(c, 3));
    std::error_code ec;
    const bool program = fs::is_regular_file(target, ec) && platform::isExecutableFile(target);
    std::string text = "[Desktop Entry]\nType=Application\nName=" +
                       (description.empty() ? target.stem().string() : description) + "\n";
    if (!description.empty())
        text += "Comment=" + description + "\n";
    std::string exec =
        program ? desktopEntryQuote(target.string()) : "xdg-open " + desktopEntryQuote(target.string());
    if (!params.empty())
        exec += " " + params;
    // A percent sign starts a field code in Exec: written twice it stands for itself.
    std::string escaped;
    for (char ch : oneLine(exec)) {
        escaped += ch;
        if (ch == '%')
            escaped += '%';
    }
    text += "Exec=" + escaped + "\n";
    if (const std::string dir = str(c, 4); !dir.empty())
        text += "Path=" + oneLine(nativePath(dir).string()) + "\n";
    if (const std::string icon = str(c, 5); !icon.empty())
        text += "Icon=" + oneLine(nativePath(icon).string()) + "\n";
    fs::create_directories(file.parent_path(), ec);
    bool ok = platform::writeFileAtomically(file, text);
    if (ok)
        fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ec);
    c.result = Value::boolean(ok);
}
// A running program's windows are "responding" here when a process of that name runs and is not
// stopped or gone (ClassName names the program).
void appIsResponding(Runtime&, HostCall& c)
{
    const auto state = platform::processState(str(c, 0));
    c.result = Value::boolean(state && *state != 'T' && *state != 't' && *state != 'Z' && *state != 'X');
}
// Starts the program again with its parameters and ends this run.
void appRestart(Runtime& rt, HostCall&)
{
    QStringList args;
    for (const std::string& p : rt.host().parameters())
        args << QString::fromStdString(p);
    if (!QProcess::startDetached(QString::fromStdString(rt.host().programFile()), args))
        throw RuntimeError("Cannot restart the program");
    rt.host().terminate();
}
// Files in use can be replaced at once here: TempFile takes DestFile's place now (an empty DestFile
// deletes TempFile).
void restartReplace(Runtime&, HostCall& c)
{
    const fs::path temp = nativePath(str(c, 0));
    const std::string destText = str(c, 1);
    std::error_code ec;
    if (destText.empty()) {
        fs::remove(temp, ec);
    } else {
        fs::rename(temp, nativePath(destText), ec);
    }
    if (ec)
        throw RuntimeError("Cannot replace \"" + destText + "\": " + ec.message());
}
// A file of the system's own folders that this user cannot change.
void isProtectedSystemFile(Runtime&, HostCall& c)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(nativePath(str(c, 0)), ec);
    bool system = false;
    for (const char* root : {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/etc/", "/boot/"})
        if (p.string().starts_with(root))
            system = true;
    c.result = Value::boolean(system && fs::exists(p, ec) && !platform::userMayWrite(p));
}

// ---- cursors

// The added cursors go while the application still exists.
std::vector<QCursor>& addedCursors()
{
    static std::vector<QCursor> cursors;
    static const bool registered = [] {
        qAddPostRoutine([] { addedCursors().clear(); });
        return true;
    }();
    (void)registered;
    return cursors;
}
// AddCursor(Filename): a cursor from a picture file; its number (1, 2 ...) for SetDefaultCursor.
void addCursor(Runtime&, HostCall& c)
{
    QImageReader reader(QString::fromStdString(nativePath(str(c, 0)).string()));
    const QImage image = reader.read();
    if (image.isNull()) {
        c.result = Value::integer(0);
        return;
    }
    addedCursors().emplace_back(QPixmap::fromImage(image));
    c.result = Value::integer(static_cast<std::int64_t>(addedCursors().size()));
}
// SetDefaultCursor(NewCursor): the cursor of the program's windows, a number AddCursor gave or one
// of the cr* constants.
void setDefaultCursor(Runtime&, HostCall& c)
{
    const std::int64_t id = c.arg(0).asInt();
    const auto& added = addedCursors();
    const QCursor cursor = id >= 1 && id <= static_cast<std::int64_t>(added.size())
                               ? added[static_cast<std::size_t>(id - 1)]
                               : QCursor(components::cursorShape(id));
    for (QWidget* w : programWindows())
        w->setCursor(cursor);
}

// ---- pictures of windows and icons

PictureObject& pictureArg(const HostCall& c, int i)
{
    auto* p = c.arg(i).objectAs<PictureObject>();
    if (!p)
        throw RuntimeError("Invalid picture");
    return *p;
}
void storeImage(PictureObject& picture, const QImage& image)
{
    const components::GraphicData kind =
        picture.kind() == components::GraphicData::Icon ? components::GraphicData::Icon : picture.kind();
    picture.store(components::encodePicture(
        image, kind, kind == components::GraphicData::Picture ? "TBitmap" : QString()));
}
// CopyWindowTo(Dest, WinHandle, Left, Top, Width, Height): that part of the screen (0 as the handle)
// or of the program's window whose handle it is.
void copyWindowTo(Runtime&, HostCall& c)
{
    PictureObject& dest = pictureArg(c, 0);
    const std::int64_t handle = c.arg(1).asInt();
    const QRect area(static_cast<int>(c.arg(2).asInt()), static_cast<int>(c.arg(3).asInt()),
                     static_cast<int>(c.arg(4).asInt()), static_cast<int>(c.arg(5).asInt()));
    QImage image;
    for (QWidget* w : programWindows())
        if (handle != 0 && static_cast<std::int64_t>(w->winId()) == handle)
            image = w->grab(area).toImage();
    if (image.isNull()) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            image = s->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    if (image.isNull())
        image = QImage(std::max(area.width(), 1), std::max(area.height(), 1), QImage::Format_RGB32);
    storeImage(dest, image);
}
// GetFormImage(AForm, DestPicture): the form's client area as the user sees it.
void getFormImage(Runtime& rt, HostCall& c)
{
    vcl::Component* form = rt.objects().componentOf(c.arg(0));
    PictureObject& dest = pictureArg(c, 1);
    if (!form)
        throw RuntimeError("Invalid form");
    QImage image;
    for (QWidget* w : programWindows()) {
        auto* fw = static_cast<FormWindow*>(w);
        if (&fw->form() == form)
            image = (fw->content() ? fw->content() : fw)->grab().toImage();
    }
    if (image.isNull()) {
        const int width = static_cast<int>(std::clamp<std::int64_t>(form->integer("ClientWidth"), 1, 8192));
        const int height = static_cast<int>(std::clamp<std::int64_t>(form->integer("ClientHeight"), 1, 8192));
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(QApplication::palette().color(QPalette::Window));
    }
    storeImage(dest, image);
}
// LoadWinIco(ID, Picture): the system's stock icons (IDI_APPLICATION 32512 ... IDI_WINLOGO 32517)
// from the style.
void loadWinIco(Runtime&, HostCall& c)
{
    QStyle::StandardPixmap which = QStyle::SP_DesktopIcon;
    switch (c.arg(0).asInt()) {
    case 32513:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case 32514:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    case 32515:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 32516:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case 32517:
        which = QStyle::SP_ComputerIcon;
        break;
    default:
        break;
    }
    const QImage image = QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
    storeImage(pictureArg(c, 1), image.isNull() ? QImage(32, 32, QImage::Format_ARGB32) : image);
}
// The icons of an icon file (the images Qt's reader finds in it); program files hold none it reads.
void getNumberOfIcons(Runtime&, HostCall& c)
{
    QImageReader reader(QString::fromStdString(nativePath(str(c, 0)).string()));
    c.result = Value::integer(reader.canRead() ? std::max(reader.imageCount(), 1) : 0);
}
void getIconDimension(Runtime&, HostCall& c)
{
    QImageReader reader(QString::fromStdString(nativePath(str(c, 0)).string()));
    QSize size;
    if (reader.canRead() && reader.jumpToImage(static_cast<int>(c.arg(1).asInt()))) {
        size = reader.size();
        if (!size.isValid())
            size = reader.read().size();
    }
    c.result = makePoint(size.isValid() ? size.height() : 0, size.isValid() ? size.width() : 0);
}

// ---- mutexes and shared counts

std::map<std::string, std::unique_ptr<platform::NamedLock>>& heldMutexes()
{
    static std::map<std::string, std::unique_ptr<platform::NamedLock>> held;
    return held;
}
// CreateMutex(Name): held until the program ends; other programs see it with CheckForMutexes.
void createMutex(Runtime&, HostCall& c)
{
    const std::string name = str(c, 0);
    if (heldMutexes().count(name))
        return;
    if (auto lock = platform::NamedLock::acquire(name))
        heldMutexes()[name] = std::move(lock);
}
// CheckForMutexes(Mutexes): whether any of the names (separated by ',') is held by a program.
void checkForMutexes(Runtime&, HostCall& c)
{
    bool any = false;
    for (const QString& n : QString::fromStdString(str(c, 0)).split(',', Qt::SkipEmptyParts)) {
        const std::string name = n.trimmed().toStdString();
        if (!name.empty() && (heldMutexes().count(name) || platform::namedLockHeld(name)))
            any = true;
    }
    c.result = Value::boolean(any);
}

// How many installed programs share a file, kept in the settings store.
constexpr std::string_view kSharedKey = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

std::uint32_t sharedCount(platform::Registry& reg, const std::string& file)
{
    const auto v = reg.value(kSharedKey, file);
    if (!v)
        return 0;
    if (v->type == platform::RegValue::Type::DWord)
        return v->dword;
    return static_cast<std::uint32_t>(std::strtoul(v->text.c_str(), nullptr, 10));
}
// IncrementSharedCount(Filename, AlreadyExisted): a file that was there before without a count had
// one user already.
void incrementSharedCount(Runtime&, HostCall& c)
{
    auto reg = platform::Registry::currentUser();
    const std::string file = str(c, 0);
    std::uint32_t n = sharedCount(*reg, file);
    if (n == 0 && c.arg(1).asBool())
        n = 1;
    reg->setValue(kSharedKey, file, platform::RegValue::fromDWord(n + 1));
}
// DecrementSharedCount(Filename): true when the last user is gone (the file may be removed).
void decrementSharedCount(Runtime&, HostCall& c)
{
    auto reg = platform::Registry::currentUser();
    const std::string file = str(c, 0);
    const std::uint32_t n = sharedCount(*reg, file);
    if (n <= 1) {
        reg->deleteValue(kSharedKey, file);
        c.result = Value::boolean(true);
        return;
    }
    reg->setValue(kSharedKey, file, platform::RegValue::fromDWord(n - 1));
    c.result = Value::boolean(false);
}

// ---- variables

// GetVariable/SetVariable(Global, Name, ...): a global variable is kept in the settings store and
// seen by later runs; another lives as long as this run.
constexpr std::string_view kVariablesKey = "Software\\Orvane\\Lumeni Player\\Variables";

std::map<std::string, Value>& runVariables()
{
    static std::map<std::string, Value> vars;
    return vars;
}
std::string upperName(const std::string& s)
{
    return platform::toUpperAscii(s);
}
void setVariable(Runtime&, HostCall& c)
{
    const std::string name = str(c, 1);
    if (!c.arg(0).asBool()) {
        runVariables()[upperName(name)] = c.arg(2);
        return;
    }
    const Value& v = c.arg(2);
    auto reg = platform::Registry::currentUser();
    if (v.tag() == pascal::Tag::Int || v.tag() == pascal::Tag::Bool) {
        reg->setValue(kVariablesKey, name, platform::RegValue::string("i:" + std::to_string(v.asInt())));
    } else if (v.tag() == pascal::Tag::Float) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "f:%.17g", v.asFloat());
        reg->setValue(kVariablesKey, name, platform::RegValue::string(buf));
    } else {
        reg->setValue(kVariablesKey, name, platform::RegValue::string("s:" + v.asString()));
    }
}
void getVariable(Runtime&, HostCall& c)
{
    const std::string name = str(c, 1);
    if (!c.arg(0).asBool()) {
        const auto it = runVariables().find(upperName(name));
        c.result = it == runVariables().end() ? c.arg(2) : it->second;
        return;
    }
    const auto v = platform::Registry::currentUser()->value(kVariablesKey, name);
    if (!v || v->type != platform::RegValue::Type::String || v->text.size() < 2 || v->text[1] != ':') {
        c.result = c.arg(2);
        return;
    }
    const std::string body = v->text.substr(2);
    switch (v->text[0]) {
    case 'i':
        c.result = Value::integer(std::strtoll(body.c_str(), nullptr, 10));
        break;
    case 'f':
        c.result = Value::real(std::strtod(body.c_str(), nullptr));
        break;
    default:
        c.result = Value::string(body);
    }
}

// ---- components as text

void componentToString(Runtime& rt, HostCall& c)
{
    vcl::Component* comp = rt.objects().componentOf(c.arg(0));
    if (!comp)
        throw RuntimeError("Invalid component");
    c.result = Value::string(vcl::copyComponentsAsText({comp}));
}
// StringToComponent(Value): a new component on the form from its text (a name already taken gets
// a fresh one).
void stringToComponent(Runtime& rt, HostCall& c)
{
    std::vector<vcl::Component*> made;
    try {
        made = vcl::pasteComponents(rt.form(), &rt.form(), str(c, 0));
    } catch (const std::exception& e) {
        throw RuntimeError(std::string("Invalid component text: ") + e.what());
    }
    if (made.empty())
        throw RuntimeError("Invalid component text");
    c.result = rt.objects().objectOf(made.front());
}

constexpr BindingRow kRows[] = {
    routine("GetSpecialFolder", getSpecialFolder),
    routine("SpecialFolderToCSIDL", specialFolderToCsidl),
    routine("GetAssociatedProgram", getAssociatedProgram),
    routine("FileOpenWithDialog", fileOpenWithDialog),
    routine("FilePropertiesDialog", filePropertiesDialog),
    routine("CreateShellLink", createShellLink),
    routine("AppIsResponding", appIsResponding),
    routine("AppRestart", appRestart),
    routine("RestartReplace", restartReplace),
    routine("IsProtectedSystemFile", isProtectedSystemFile),
    routine("AddCursor", addCursor),
    routine("SetDefaultCursor", setDefaultCursor),
    routine("CopyWindowTo", copyWindowTo),
    routine("GetFormImage", getFormImage),
    routine("LoadWinIco", loadWinIco),
    routine("GetNumberOfIcons", getNumberOfIcons),
    routine("GetIconDimension", getIconDimension),
    routine("CreateMutex", createMutex),
    routine("CheckForMutexes", checkForMutexes),
    routine("IncrementSharedCount", incrementSharedCount),
    routine("DecrementSharedCount", decrementSharedCount),
    routine("GetVariable", getVariable),
    routine("SetVariable", setVariable),
    routine("ComponentToString", componentToString),
    routine("StringToComponent", stringToComponent),
};

} // namespace

std::span<const BindingRow> sysShellBindings()
{
    return kRows;
}

} // namespace player
