// Stored shortcuts and the Keystrokes list.
#include "editor/editor_keys.h"

#include "vcl/component.h"

#include <Qsci/qscicommand.h>

namespace editor {
namespace {

// Modifier bits of the stored shortcut, ORed above the virtual key code in the low byte.
// fromStoredShortCut tests the same bits, so the two directions must keep them equal.
constexpr std::int64_t kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

// One row of the translation between a Qt key and its stored virtual key code, for keys whose
// codes do not follow from a range.
struct KeyCode {
    int qt;
    int vk;
};

// Both directions search this table front to back and keep the first match. Return and Enter both
// store 0x0D, so reading 0x0D back gives Key_Return.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, 0x09},       {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},       {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},        {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},       {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},      {Qt::Key_Plus, 0x6B},      {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},       {Qt::Key_Comma, 0xBC},     {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},     {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
};

// Returns the index of the first property with that name, or -1 when no property has it.
int findNamed(const std::vector<vcl::NamedValue>& props, const char* name)
{
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (props[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// A missing property reads as 0, which readKeystrokes treats as no command or as no key.
std::int64_t integerOf(const vcl::CollectionItem& item, const char* name)
{
    const int i = findNamed(item.properties, name);
    return i < 0 ? 0 : item.properties[static_cast<std::size_t>(i)].value.integer;
}

} // namespace

// Letters and digits keep their Qt value, which equals the code the stored form uses. F1–F24 map
// onto 0x70 upward. Example: Ctrl+Shift+F3 gives 0x72 | 0x2000 | 0x4000 = 0x6072. Keypad and Meta
// modifiers are dropped.
std::int64_t toStoredShortCut(int qtKey)
{
    const int key = qtKey & ~Qt::KeyboardModifierMask;
    int vk = 0;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = 0x70 + (key - Qt::Key_F1);
    for (const KeyCode& k : kKeys) {
        if (!vk && k.qt == key)
            vk = k.vk;
    }
    // A key with no stored code gives 0 with no modifiers, so writeKeystrokes leaves that shortcut
    // out rather than storing a bare modifier.
    if (!vk)
        return 0;
    std::int64_t sc = vk;
    if (qtKey & Qt::ShiftModifier)
        sc |= kShift;
    if (qtKey & Qt::ControlModifier)
        sc |= kCtrl;
    if (qtKey & Qt::AltModifier)
        sc |= kAlt;
    return sc;
}

// Reverses toStoredShortCut, so 0x6072 gives Ctrl+Shift+F3. Values outside 1..0xFFFF give 0 at
// once, and the bits between the low byte and 0x2000 are ignored.
int fromStoredShortCut(std::int64_t shortCut)
{
    if (shortCut <= 0 || shortCut > 0xFFFF)
        return 0;
    const int vk = static_cast<int>(shortCut & 0xFF);
    int key = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = vk;
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else if (vk == 0x6D)
        key = Qt::Key_Minus; // the keypad's minus
    // The table is only consulted when the ranges above gave no key.
    for (const KeyCode& k : kKeys) {
        if (!key && k.vk == vk)
            key = k.qt;
    }
    if (!key)
        return 0;
    if (shortCut & kShift)
        key |= Qt::ShiftModifier;
    if (shortCut & kCtrl)
        key |= Qt::ControlModifier;
    if (shortCut & kAlt)
        key |= Qt::AltModifier;
    return key;
}

QList<KeyStroke> readKeystrokes(const vcl::Component& options)
{
    QList<KeyStroke> out;
    try {
        // Anything thrown while reading ends the loop; the entries appended before the failure are
        // still returned.
        for (const vcl::CollectionItem& item : options.value("Keystrokes").collection) {
            KeyStroke k;
            k.command = static_cast<int>(integerOf(item, "Command"));
            k.key = fromStoredShortCut(integerOf(item, "ShortCut"));
            k.key2 = fromStoredShortCut(integerOf(item, "ShortCut2"));
            // Items whose Command is missing or 0 are dropped. Keys that fail to convert stay 0,
            // meaning unbound.
            if (k.command != 0)
                out.append(k);
        }
    } catch (...) {
        // A list that cannot be read binds nothing beyond the built-in keys.
    }
    return out;
}

// Replaces the whole Keystrokes value. ShortCut and ShortCut2 are written only when the key has a
// stored form, so an absent property means no key, matching integerOf's 0.
void writeKeystrokes(vcl::Component& options, const QList<KeyStroke>& strokes)
{
    vcl::Value list;
    list.tag = vcl::ValueTag::Collection;
    for (const KeyStroke& k : strokes) {
        vcl::CollectionItem item;
        item.properties.push_back({"Command", vcl::Value::integerValue(k.command)});
        if (const std::int64_t sc = toStoredShortCut(k.key))
            item.properties.push_back({"ShortCut", vcl::Value::integerValue(sc)});
        if (const std::int64_t sc = toStoredShortCut(k.key2))
            item.properties.push_back({"ShortCut2", vcl::Value::integerValue(sc)});
        list.collection.push_back(std::move(item));
    }
    options.setValue("Keystrokes", list);
}

// Appends without looking for an equal entry, so calling it twice on the same container leaves two
// Ctrl+J entries.
void addTemplateCompletionKey(vcl::Component& options)
{
    QList<KeyStroke> strokes = readKeystrokes(options);
    strokes.append({kTemplateCompletionCommand, combinedKey(Qt::ControlModifier, Qt::Key_J), 0});
    writeKeystrokes(options, strokes);
}

// Removes only entries that bind the template command to Ctrl+J alone. If the user rebound that
// command to another key, the entry stays in the list and is written.
void removeTemplateCompletionKey(vcl::Component& options)
{
    QList<KeyStroke> strokes = readKeystrokes(options);
    const int ctrlJ = combinedKey(Qt::ControlModifier, Qt::Key_J);
    strokes.removeIf([ctrlJ](const KeyStroke& k) {
        return k.command == kTemplateCompletionCommand && k.key == ctrlJ && k.key2 == 0;
    });
    writeKeystrokes(options, strokes);
}

// Ctrl+T, Ctrl+U, Ctrl+Shift+U and Ctrl+L, in the combined form that QKeyCombination gives, so
// they compare directly with KeyStroke keys.
QList<int> unexpectedDefaultKeys()
{
    return {combinedKey(Qt::ControlModifier, Qt::Key_T), combinedKey(Qt::ControlModifier, Qt::Key_U),
            combinedKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_U),
            combinedKey(Qt::ControlModifier, Qt::Key_L)};
}

} // namespace editor
