// The host bindings of the script interface: one table row from a declared name to a small function,
// rows grouped in files by subject (bind_*.cpp), plus one rule for the properties the component model
// stores.
//
// How a declared name is answered when a program that uses it is loaded:
//   1. a row of a subject table;
//   2. the engine's own routine of that name (IntToHex, Format ...) and TObject.Free/ClassName;
//   3. a property that the component model stores for the declaring class or a class below it, read
//      and written through the model (so every view follows); an event property, kept as the
//      script's handler;
//   4. otherwise a function that raises "<Name> is not implemented yet".
// Rows are plain data (function pointers), so the tables cost nothing at start-up and the lookup is
// only made for names a program uses.
#pragma once

#include "pascal/bindings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace player {

class Runtime;

using BindingFn = void (*)(Runtime& rt, pascal::HostCall& call);

// Argument i of a call as text, the conversion nearly every row makes.
inline std::string str(const pascal::HostCall& c, int i)
{
    return c.arg(i).asString();
}

enum class RowKind : unsigned char { Routine, Method, Get, Set };

struct BindingRow {
    RowKind kind;
    std::string_view cls; // declaring class of a member ("TStrings"), empty for a routine
    std::string_view name;
    BindingFn fn;
};

// Row builders that read like the declarations.
constexpr BindingRow routine(std::string_view name, BindingFn fn)
{
    return {RowKind::Routine, {}, name, fn};
}
constexpr BindingRow method(std::string_view cls, std::string_view name, BindingFn fn)
{
    return {RowKind::Method, cls, name, fn};
}
constexpr BindingRow getter(std::string_view cls, std::string_view name, BindingFn fn)
{
    return {RowKind::Get, cls, name, fn};
}
constexpr BindingRow setter(std::string_view cls, std::string_view name, BindingFn fn)
{
    return {RowKind::Set, cls, name, fn};
}

// The subject tables (each defined in its bind_*.cpp).
std::span<const BindingRow> componentBindings(); // TComponent, TControl, TWinControl
std::span<const BindingRow> formBindings();      // TForm, TApplication, TScreen
std::span<const BindingRow> controlBindings();   // the standard and extended controls
std::span<const BindingRow> stringsBindings();   // TStrings, TStringList
std::span<const BindingRow> graphicsBindings();  // TPicture, TGraphic, TBitmap, TIcon
std::span<const BindingRow> canvasBindings();    // TCanvas and the canvases of images and bitmaps
std::span<const BindingRow> dialogBindings();    // message boxes and dialogs
std::span<const BindingRow> textBindings();      // strings and conversions
std::span<const BindingRow> dateTimeBindings();  // dates and times
std::span<const BindingRow> fileBindings();      // files and folders
std::span<const BindingRow> iniBindings();       // INI files
std::span<const BindingRow> registryBindings();  // the registry routines on the settings store
std::span<const BindingRow> shellBindings();     // path macros, opening files, processes
std::span<const BindingRow> desktopBindings();   // clipboard, screen, mouse, Sleep
std::span<const BindingRow> programBindings();   // parameters, ExitProcess, the debugger link
std::span<const BindingRow> driveBindings();     // drives and volumes, file times and versions
std::span<const BindingRow> streamBindings();    // streams, TBits, TObject and TComponent extras
std::span<const BindingRow> systemBindings();    // system version, memory, processors, devices
std::span<const BindingRow> networkBindings();   // host names, addresses, downloads
std::span<const BindingRow> archiveBindings();   // zip archives
std::span<const BindingRow> printerBindings();   // printers
std::span<const BindingRow> trayBindings();      // the tray icon, the task bar button
std::span<const BindingRow> userFontBindings();  // fonts of the user
std::span<const BindingRow> sysShellBindings();  // folders, shell dialogs, cursors, mutexes
std::span<const BindingRow> bitmapBindings();    // handles, formats and sizes of the graphics classes
std::span<const BindingRow> audioBindings();     // music and sounds on the audio engine
std::span<const BindingRow> playListBindings();  // the internal play list
std::span<const BindingRow> cdBindings();        // CD audio and the drives' trays
std::span<const BindingRow> speechBindings();    // text to speech
std::span<const BindingRow> mediaBindings();     // the media panel, the media player, animation clips
std::span<const BindingRow> webBindings();       // the web browser
std::span<const BindingRow> oleBindings();       // Flash, agent characters, COM objects: not here
std::span<const BindingRow> packBindings();      // the pack components' members on their views
std::span<const BindingRow> windowBindings();    // the window members of controls and forms
std::span<const BindingRow> menuBindings();      // menus and menu items
std::span<const BindingRow> appWindowBindings(); // the application's and the screen's window members

// The key the interpreter asks for ("SHOWMESSAGE", "TSTRINGS.ADD", "TCONTROL.CAPTION:GET").
std::string bindingKey(const BindingRow& row);

// The implementation for a key, as described above (never empty for a declared name that the
// engine does not implement itself).
pascal::HostFn resolveBinding(Runtime& rt, const std::string& key);

// Whether a key has an implementation (steps 1 to 3).
bool isImplemented(const std::string& key);

// Keys that more than one row binds (only the first row would ever be used).
std::vector<std::string> boundTwice();

} // namespace player
