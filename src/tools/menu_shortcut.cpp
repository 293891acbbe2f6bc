// Qt keys and the virtual key codes of the shortcut texts.
#include "tools/menu_shortcut.h"

#include "vcl/class_registry.h"

namespace tools {
namespace {

// Converts between Qt key combinations and the texts of vcl::shortCutToText and textToShortCut,
// which work on an integer whose low byte is a virtual key code and whose bits 0x2000, 0x4000 and
// 0x8000 mark Shift, Ctrl and Alt. codeOf and keyOf map keys both ways: digits and letters share
// their codes with Qt, F1…F24 map to 0x70…0x87, and the other keys come from kKeys. A key without
// a code gives an empty text, and a text that does not parse or names no known key gives an empty
// sequence.
constexpr int kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

struct KeyCode {
    Qt::Key key;
    int code;
};

// Return and Enter share 0x0D; keyOf returns the first match, so 0x0D always reads back as
// Key_Return.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},   {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},  {Qt::Key_Left, 0x25},   {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},  {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
};

int codeOf(Qt::Key key)
{
    // Qt's key values for 0–9 and A–Z equal their ASCII codes.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    for (const KeyCode& k : kKeys) {
        if (k.key == key)
            return k.code;
    }
    return 0;
}

Qt::Key keyOf(int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return static_cast<Qt::Key>(code);
    if (code >= 0x70 && code <= 0x87)
        return static_cast<Qt::Key>(Qt::Key_F1 + (code - 0x70));
    for (const KeyCode& k : kKeys) {
        if (k.code == code)
            return k.key;
    }
    return Qt::Key_unknown;
}

} // namespace

QString shortcutText(QKeyCombination key)
{
    const int code = codeOf(key.key());
    if (code == 0)
        return {};
    int value = code;
    const Qt::KeyboardModifiers mods = key.keyboardModifiers();
    // Only Shift, Ctrl and Alt are carried over; any other modifier is dropped.
    if (mods & Qt::ShiftModifier)
        value |= kShift;
    if (mods & Qt::ControlModifier)
        value |= kCtrl;
    if (mods & Qt::AltModifier)
        value |= kAlt;
    return QString::fromStdString(vcl::shortCutToText(value));
}

QKeySequence shortcutFromText(const QString& text)
{
    std::int64_t value = 0;
    if (!vcl::textToShortCut(text.trimmed().toStdString(), value) || value == 0)
        return {};
    // Only the low byte names the key, e.g. 0x4041 is A with Ctrl.
    const Qt::Key key = keyOf(static_cast<int>(value & 0xFF));
    if (key == Qt::Key_unknown)
        return {};
    Qt::KeyboardModifiers mods;
    if (value & kShift)
        mods |= Qt::ShiftModifier;
    if (value & kCtrl)
        mods |= Qt::ControlModifier;
    if (value & kAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, key));
}

} // namespace tools
