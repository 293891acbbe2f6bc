// Fonts of the user: adding and removing font files for the program and the user, and the font
// dialog on a component's Font.
#include "pascal/runtime_error.h"
#include "platform/system_folders.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/desktop_windows.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "vcl/class_registry.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// Font files the program adds are copied into a folder named fonts under the platform's data home,
// so FontAdd and FontRemove look for files in the same place.
fs::path userFontFolder()
{
    return platform::dataHome() / "fonts";
}
// Maps the full path of each copied font file to the id QFontDatabase returned for it. Only fonts
// added during this run are listed, so removing a file copied in an earlier run deletes it without
// unregistering anything.
std::map<std::string, int>& loadedFonts()
{
    static std::map<std::string, int> ids; // file in the font folder -> application font id
    return ids;
}
// FontAdd(FontFilename): the font goes into the user's font folder and is usable at once.
void fontAdd(Runtime&, HostCall& c)
{
    // A missing or non-regular source returns false before anything is created or copied. For
    // example, FontAdd('/tmp/a.ttf') copies the file to <data home>/fonts/a.ttf.
    const fs::path source = nativePath(str(c, 0));
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        c.result = Value::boolean(false);
        return;
    }
    const fs::path target = userFontFolder() / source.filename();
    fs::create_directories(target.parent_path(), ec);
    // The copy is skipped when the source and target resolve to the same path, which happens when
    // the file added already lies in the font folder.
    if (fs::weakly_canonical(source, ec) != fs::weakly_canonical(target, ec))
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    // An error from creating the folder or copying the file returns false without registering the
    // font.
    if (ec) {
        c.result = Value::boolean(false);
        return;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(target.string()));
    // A negative id means Qt rejected the file as a font, so the copy is deleted rather than left
    // in the folder.
    if (id < 0) {
        fs::remove(target, ec);
        c.result = Value::boolean(false);
        return;
    }
    // Adding the same file name again replaces the stored id with the new one.
    loadedFonts()[target.string()] = id;
    c.result = Value::boolean(true);
}
bool removeFont(const std::string& filename)
{
    // Only the file name of the argument is used: FontRemove('/any/dir/a.ttf') unregisters and
    // deletes <font folder>/a.ttf.
    const fs::path target = userFontFolder() / nativePath(filename).filename();
    if (auto it = loadedFonts().find(target.string()); it != loadedFonts().end()) {
        QFontDatabase::removeApplicationFont(it->second);
        loadedFonts().erase(it);
    }
    std::error_code ec;
    // The result is true only when a file was actually deleted, so a name that is not in the
    // folder gives false.
    return fs::remove(target, ec) && !ec;
}
void fontRemove(Runtime&, HostCall& c)
{
    c.result = Value::boolean(removeFont(str(c, 0)));
}
void unregisterFont(Runtime&, HostCall& c)
{
    removeFont(str(c, 1));
}

// SelectFont(DefaultFont): the font the user picks, as a new TFont; the default when cancelled.
void selectFont(Runtime&, HostCall& c)
{
    // initial is null when the argument is not a model object, and the dialog then starts from the
    // application font.
    auto* initial = c.arg(0).objectAs<ModelObject>();
    QFont font = QApplication::font();
    const vcl::ClassInfo* fontClass = vcl::classes().findClass("TFont");
    if (!fontClass)
        throw RuntimeError("TFont is not available");
    auto read = [&](const char* name) -> std::optional<vcl::Value> {
        const vcl::PropInfo* p = initial ? initial->modelClass().findProperty(name) : nullptr;
        return p ? std::optional(initial->read(*p)) : std::nullopt;
    };
    if (auto v = read("Name"))
        font.setFamily(QString::fromStdString(v->text));
    // A size of zero or less keeps the application font's point size.
    if (auto v = read("Size"); v && v->integer > 0)
        font.setPointSize(static_cast<int>(v->integer));
    bool ok = false;
    // When dialogs cannot be shown, ok stays false, so the call returns the default font just as a
    // cancel would.
    const QFont chosen =
        canShowDialogs() ? QFontDialog::getFont(&ok, font, nullptr, QObject::tr("Font")) : font;
    if (!ok) {
        c.result = c.arg(0);
        return;
    }
    // The new TFont first copies every property of the default font, then takes Name, Size and
    // Style from the chosen one.
    auto* made = new OwnPersistentObject(*fontClass);
    Value result = Value::object(made);
    if (initial)
        assignModelObject(*made, *initial);
    auto write = [&](const char* name, const vcl::Value& v) {
        if (const vcl::PropInfo* p = fontClass->findProperty(name))
            made->write(*p, v);
    };
    write("Name", vcl::Value::string(chosen.family().toStdString()));
    write("Size", vcl::Value::integerValue(chosen.pointSize()));
    // Style becomes a set of names; a bold italic choice gives [fsBold, fsItalic].
    std::vector<std::string> style;
    if (chosen.bold())
        style.push_back("fsBold");
    if (chosen.italic())
        style.push_back("fsItalic");
    if (chosen.underline())
        style.push_back("fsUnderline");
    if (chosen.strikeOut())
        style.push_back("fsStrikeOut");
    write("Style", vcl::Value::set(style));
    c.result = result;
}

constexpr BindingRow kRows[] = {
    routine("FontAdd", fontAdd),
    routine("FontRemove", fontRemove),
    routine("UnregisterFont", unregisterFont),
    routine("SelectFont", selectFont),
};

} // namespace

std::span<const BindingRow> userFontBindings()
{
    return kRows;
}

} // namespace player
