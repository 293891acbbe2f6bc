// The members of the standard and extended controls that the model does not store: clicks, the
// edit controls' selection and clipboard commands, list and combo box helpers, progress steps. Their
// published properties go through the model (binding_table.h).
#include "pascal/runtime_error.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <algorithm>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;
using Edit = RuntimeHost::EditCommand;

// Gives script code the members of standard controls that have no stored property of their own:
// button clicks, edit selection and clipboard commands, list and combo box item helpers, and
// progress bar steps. Each function finds its target through componentSelf. It then changes model
// properties, asks the runtime host to act on the on-screen control, or writes c.result.
// Selections and edit commands go through the host. Item lists go through the StringsObject that
// the runtime keeps for the Items property. kRows binds each function to a class and member name
// as a method, getter or setter, and controlBindings hands that table out.
int num(const HostCall& c, int i)
{
    return static_cast<int>(c.arg(i).asInt());
}

// TButton.Click and TSpeedButton.Click do what a click of the user does: a button with a modal
// result gives it to its form, then the OnClick handler runs.
void click(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Only a ModalResult property that is not an object counts, and a value of 0 sets nothing, so
    // a plain button just fires OnClick. A nonzero result goes to the root form before OnClick
    // fires.
    if (const vcl::PropInfo* p = self.classInfo().findProperty("ModalResult");
        p && p->type->kind != vcl::TypeKind::Class)
        if (const std::int64_t mr = self.integer("ModalResult"); mr != 0)
            rt.host().setModalResult(self.root(), static_cast<int>(mr));
    rt.fire(self, "OnClick");
}

// ---- edits and memos

// The text property of an edit control: Text, or the lines of a memo.
std::string editText(vcl::Component& c)
{
    return c.text("Text");
}

void clearEdit(Runtime&, HostCall& c)
{
    componentSelf(c).setText("Text", "");
}
void selectAll(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // The length is counted in UTF-16 code units rather than UTF-8 bytes, as selText and caretPos
    // also index the text. For example, "héllo" is 6 bytes but 5 units, so 5 is selected.
    const std::u16string text = platform::utf8ToUtf16(editText(self));
    rt.host().setSelection(self, 0, static_cast<int>(text.size()));
}
void clearSelection(Runtime& rt, HostCall& c)
{
    // Replacing the selection with nothing deletes it; the host changes the control, not the
    // model's Text here.
    rt.host().replaceSelection(componentSelf(c), "");
}
// One instantiation per command gives each table row a plain function with the command fixed at
// compile time.
template <Edit Command> void editCommand(Runtime& rt, HostCall& c)
{
    rt.host().editCommand(componentSelf(c), Command);
}
void canUndo(Runtime& rt, HostCall& c)
{
    // Only CanUndo uses the host's answer; the other commands sent through editCommand drop it.
    c.result = Value::boolean(rt.host().editCommand(componentSelf(c), Edit::CanUndo));
}
void selStart(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(rt.host().selection(componentSelf(c)).start);
}
void setSelStart(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // A negative start becomes 0, and setting the start collapses the selection to a caret.
    rt.host().setSelection(self, std::max(0, num(c, 0)), 0);
}
void selLength(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(rt.host().selection(componentSelf(c)).length);
}
void setSelLength(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Keeps the current start and changes only the length; negative lengths become 0.
    rt.host().setSelection(self, rt.host().selection(self).start, std::max(0, num(c, 0)));
}
void selText(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const RuntimeHost::TextSelection s = rt.host().selection(self);
    const std::u16string text = platform::utf8ToUtf16(editText(self));
    // The start is capped at the text's end so substr cannot throw, and substr itself stops at the
    // end. For text "abc", start 5 gives "", and start 1 with length 9 gives "bc".
    const auto start = std::min<std::size_t>(static_cast<std::size_t>(s.start), text.size());
    c.result = Value::string(platform::utf16ToUtf8(text.substr(start, static_cast<std::size_t>(s.length))));
}
void setSelText(Runtime& rt, HostCall& c)
{
    // The host replaces the selected range with the new text; with an empty selection this inserts
    // at the caret.
    rt.host().replaceSelection(componentSelf(c), c.arg(0).asString());
}

// The caret of a memo as column (X) and line (Y), both from 0.
void caretPos(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::u16string text = platform::utf8ToUtf16(editText(self));
    const auto at =
        std::min<std::size_t>(static_cast<std::size_t>(rt.host().selection(self).start), text.size());
    std::int64_t line = 0, column = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == u'\n') {
            ++line;
            column = 0;
        } else if (text[i] != u'\r') {
            ++column;
        }
    }
    c.result = makePoint(column, line);
}
void setCaretPos(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::u16string text = platform::utf8ToUtf16(editText(self));
    // Field 0 of the point record is the column and field 1 is the line.
    const std::int64_t column = recordField(c.arg(0), 0), line = recordField(c.arg(0), 1);
    std::size_t i = 0;
    // Steps past one '\n' per line; a line past the last stops at the end of the text.
    for (std::int64_t l = 0; l < line && i < text.size(); ++i)
        if (text[i] == u'\n')
            ++l;
    for (std::int64_t k = 0; k < column && i < text.size() && text[i] != u'\r' && text[i] != u'\n'; ++k)
        ++i;
    rt.host().setSelection(self, static_cast<int>(i), 0);
}

// ---- lists and combo boxes

StringsObject& items(Runtime& rt, vcl::Component& c)
{
    // Lists and combo boxes share the runtime's Items string list, so changes here show through
    // Items as well.
    return *rt.stringsOf(c, "Items").objectAs<StringsObject>();
}

void addItem(Runtime& rt, HostCall& c)
{
    // Argument 1 is stored with the item as its attached object.
    items(rt, componentSelf(c)).add(c.arg(0).asString(), c.arg(1));
}
void clearList(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    items(rt, self).clear();
    // After clearing, nothing is selected; a combo box also empties its edit text.
    if (self.classInfo().findProperty("ItemIndex"))
        self.setInteger("ItemIndex", -1);
    if (self.classInfo().inheritsFrom("TCustomComboBox"))
        self.setText("Text", "");
}
void clearListSelection(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    if (self.classInfo().findProperty("ItemIndex"))
        self.setInteger("ItemIndex", -1);
}
void deleteSelected(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t i = self.integer("ItemIndex");
    // Nothing happens when no item is selected or ItemIndex is out of range; otherwise the item
    // goes and the selection is cleared.
    if (i >= 0 && static_cast<std::size_t>(i) < items(rt, self).count()) {
        items(rt, self).remove(static_cast<int>(i));
        self.setInteger("ItemIndex", -1);
    }
}
// The selection of a list that allows several is the view's alone so far.
void singleSelection(const vcl::Component& list, const char* member)
{
    if (list.boolean("MultiSelect"))
        throw RuntimeError(std::string("TCustomListBox.") + member +
                           " is not implemented yet for MultiSelect");
}

void selectAllItems(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // A combo box selects all of its edit text, in UTF-16 units. A single-selection list passes
    // the check and does nothing.
    if (self.classInfo().inheritsFrom("TCustomComboBox")) {
        rt.host().setSelection(self, 0, static_cast<int>(platform::utf8ToUtf16(self.text("Text")).size()));
        return;
    }
    singleSelection(self, "SelectAll"); // selects nothing in a list of one selection
}
void itemCount(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(items(rt, componentSelf(c)).count()));
}
void selCount(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    singleSelection(self, "SelCount");
    // A single-selection list reports -1 here.
    c.result = Value::integer(-1);
}
void selected(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    singleSelection(self, "Selected");
    const int i = num(c, 0);
    // The index is checked against the item count first. Selected[i] is true only for the item at
    // ItemIndex.
    if (i < 0 || static_cast<std::size_t>(i) >= items(rt, self).count())
        throw RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
    c.result = Value::boolean(self.integer("ItemIndex") == i);
}
void setSelected(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    singleSelection(self, "Selected");
    const int i = num(c, 0);
    if (i < 0 || static_cast<std::size_t>(i) >= items(rt, self).count())
        throw RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
    // True makes i the selection. False clears it only when i was the selected item, leaving
    // another selection as it was.
    if (c.arg(1).asBool())
        self.setInteger("ItemIndex", i);
    else if (self.integer("ItemIndex") == i)
        self.setInteger("ItemIndex", -1);
}

// ---- progress bars

void stepBy(vcl::Component& bar, std::int64_t delta)
{
    const std::int64_t min = bar.integer("Min"), max = bar.integer("Max");
    std::int64_t p = bar.integer("Position") + delta;
    // The class library wraps a bar that steps past its end back to its start.
    if (p > max)
        p = min + (p - max) % std::max<std::int64_t>(1, max - min);
    bar.setInteger("Position", std::clamp(p, min, max));
}
void stepIt(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Advances by the bar's own Step property.
    stepBy(self, self.integer("Step"));
}
void stepByDelta(Runtime&, HostCall& c)
{
    stepBy(componentSelf(c), c.arg(0).asInt());
}

// List boxes and combo boxes share the item functions, and edits and combo boxes share the
// selection accessors. CaretPos is bound for memos only.
constexpr BindingRow kRows[] = {
    method("TButton", "Click", click),
    method("TSpeedButton", "Click", click),

    method("TCustomEdit", "Clear", clearEdit),
    method("TCustomEdit", "ClearSelection", clearSelection),
    method("TCustomEdit", "ClearUndo", editCommand<Edit::ClearUndo>),
    method("TCustomEdit", "CopyToClipboard", editCommand<Edit::Copy>),
    method("TCustomEdit", "CutToClipboard", editCommand<Edit::Cut>),
    method("TCustomEdit", "PasteFromClipboard", editCommand<Edit::Paste>),
    method("TCustomEdit", "SelectAll", selectAll),
    method("TCustomEdit", "Undo", editCommand<Edit::Undo>),
    getter("TCustomEdit", "CanUndo", canUndo),
    getter("TCustomEdit", "SelStart", selStart),
    setter("TCustomEdit", "SelStart", setSelStart),
    getter("TCustomEdit", "SelLength", selLength),
    setter("TCustomEdit", "SelLength", setSelLength),
    getter("TCustomEdit", "SelText", selText),
    setter("TCustomEdit", "SelText", setSelText),
    getter("TCustomMemo", "CaretPos", caretPos),
    setter("TCustomMemo", "CaretPos", setCaretPos),

    method("TCustomComboBox", "AddItem", addItem),
    method("TCustomComboBox", "Clear", clearList),
    method("TCustomComboBox", "ClearSelection", clearListSelection),
    method("TCustomComboBox", "DeleteSelected", deleteSelected),
    method("TCustomComboBox", "SelectAll", selectAllItems),
    getter("TCustomComboBox", "ItemCount", itemCount),
    getter("TCustomComboBox", "SelStart", selStart),
    setter("TCustomComboBox", "SelStart", setSelStart),
    getter("TCustomComboBox", "SelLength", selLength),
    setter("TCustomComboBox", "SelLength", setSelLength),
    getter("TCustomComboBox", "SelText", selText),
    setter("TCustomComboBox", "SelText", setSelText),

    method("TCustomListBox", "AddItem", addItem),
    method("TCustomListBox", "Clear", clearList),
    method("TCustomListBox", "ClearSelection", clearListSelection),
    method("TCustomListBox", "DeleteSelected", deleteSelected),
    method("TCustomListBox", "SelectAll", selectAllItems),
    getter("TCustomListBox", "Count", itemCount),
    getter("TCustomListBox", "SelCount", selCount),
    getter("TCustomListBox", "Selected", selected),
    setter("TCustomListBox", "Selected", setSelected),

    method("TProgressBar", "StepIt", stepIt),
    method("TProgressBar", "StepBy", stepByDelta),
};

} // namespace

// Returns a view over the static table, which lives for the whole program.
std::span<const BindingRow> controlBindings()
{
    return kRows;
}

} // namespace player
