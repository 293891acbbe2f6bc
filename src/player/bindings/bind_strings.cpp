// The members of TStrings and TStringList.
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

StringsObject& self(const HostCall& c)
{
    // Any object that is not a string list raises an invalid type cast.
    auto* s = dynamic_cast<StringsObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

StringListObject& list(const HostCall& c)
{
    // Used only by members that exist on TStringList and not on TStrings.
    auto* s = dynamic_cast<StringListObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

StringsObject& other(const HostCall& c, int i)
{
    auto* s = c.arg(i).objectAs<StringsObject>();
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

int num(const HostCall& c, int i)
{
    // Script integers are narrowed to int for list indexes.
    return static_cast<int>(c.arg(i).asInt());
}

char charOf(const Value& v)
{
    // A string argument gives its first character, and an empty string gives NUL. Any other value
    // is taken as a character code, so 44 gives a comma.
    if (v.tag() == pascal::Tag::Str)
        return v.str().empty() ? '\0' : v.str()[0];
    return static_cast<char>(v.asInt());
}

void add(Runtime&, HostCall& c)
{
    // The result is the index the list reports for the new line.
    c.result = Value::integer(self(c).add(str(c, 0)));
}
void addObject(Runtime&, HostCall& c)
{
    c.result = Value::integer(self(c).add(str(c, 0), c.arg(1)));
}
void append(Runtime&, HostCall& c)
{
    // Adds the line the same way as Add, but gives the script no result.
    self(c).add(str(c, 0));
}
void addStrings(Runtime&, HostCall& c)
{
    self(c).addStrings(other(c, 0));
}
void beginUpdate(Runtime&, HostCall& c)
{
    self(c).beginUpdate();
}
void endUpdate(Runtime&, HostCall& c)
{
    self(c).endUpdate();
}
void clear(Runtime&, HostCall& c)
{
    self(c).clear();
}
void remove(Runtime&, HostCall& c)
{
    self(c).remove(num(c, 0));
}
void equals(Runtime&, HostCall& c)
{
    c.result = Value::boolean(self(c).equals(other(c, 0)));
}
void exchange(Runtime&, HostCall& c)
{
    self(c).exchange(num(c, 0), num(c, 1));
}
void indexOf(Runtime&, HostCall& c)
{
    c.result = Value::integer(self(c).indexOf(str(c, 0)));
}
void indexOfName(Runtime&, HostCall& c)
{
    c.result = Value::integer(self(c).indexOfName(str(c, 0)));
}
void indexOfObject(Runtime&, HostCall& c)
{
    StringsObject& s = self(c);
    const pascal::HostObject* wanted = c.arg(0).asObject();
    int found = -1;
    // Matches on object identity and stops at the first hit. The result is -1 when no entry holds
    // that object.
    for (std::size_t i = 0; i < s.count() && found < 0; ++i)
        if (s.objectAt(i).asObject() == wanted)
            found = static_cast<int>(i);
    c.result = Value::integer(found);
}
void insert(Runtime&, HostCall& c)
{
    self(c).insert(num(c, 0), str(c, 1));
}
void insertObject(Runtime&, HostCall& c)
{
    self(c).insert(num(c, 0), str(c, 1), c.arg(2));
}
void move(Runtime&, HostCall& c)
{
    self(c).move(num(c, 0), num(c, 1));
}
void loadFromFile(Runtime&, HostCall& c)
{
    self(c).loadFromFile(str(c, 0));
}
void saveToFile(Runtime&, HostCall& c)
{
    self(c).saveToFile(str(c, 0));
}

// Capacity is room reserved ahead; the lists here grow as needed, so it reads as the count.
void capacity(Runtime&, HostCall& c)
{
    // The count is returned because nothing is reserved ahead.
    c.result = Value::integer(static_cast<std::int64_t>(self(c).count()));
}
void setCapacity(Runtime&, HostCall& c)
{
    // Only a capacity below the count is refused. Otherwise nothing changes, since no room is
    // reserved.
    if (num(c, 0) < static_cast<int>(self(c).count()))
        throw RuntimeError("List capacity out of bounds (" + std::to_string(num(c, 0)) + ")");
}
void commaText(Runtime&, HostCall& c)
{
    // Always uses a comma and a double quote, whatever Delimiter and QuoteChar are set to.
    c.result = Value::string(self(c).delimitedText(',', '"'));
}
void setCommaText(Runtime&, HostCall& c)
{
    self(c).setDelimitedText(str(c, 0), ',', '"');
}
void count(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(self(c).count()));
}
void delimiter(Runtime&, HostCall& c)
{
    c.result = Value::character(self(c).delimiter);
}
void setDelimiter(Runtime&, HostCall& c)
{
    self(c).delimiter = charOf(c.arg(0));
}
void delimitedText(Runtime&, HostCall& c)
{
    StringsObject& s = self(c);
    // Uses the list's own Delimiter and QuoteChar settings.
    c.result = Value::string(s.delimitedText(s.delimiter, s.quoteChar));
}
void setDelimitedText(Runtime&, HostCall& c)
{
    StringsObject& s = self(c);
    s.setDelimitedText(str(c, 0), s.delimiter, s.quoteChar);
}
void names(Runtime&, HostCall& c)
{
    c.result = Value::string(self(c).nameAt(num(c, 0)));
}
void nameValueSeparator(Runtime&, HostCall& c)
{
    c.result = Value::character(self(c).nameValueSeparator);
}
void setNameValueSeparator(Runtime&, HostCall& c)
{
    self(c).nameValueSeparator = charOf(c.arg(0));
}
void objects(Runtime&, HostCall& c)
{
    StringsObject& s = self(c);
    const int i = num(c, 0);
    s.get(i); // the index check
    c.result = s.objectAt(static_cast<std::size_t>(i));
}
void setObjects(Runtime&, HostCall& c)
{
    StringsObject& s = self(c);
    const int i = num(c, 0);
    // The same index check as the getter, so a bad index raises the list's own error before
    // putObject runs.
    s.get(i);
    s.putObject(static_cast<std::size_t>(i), c.arg(1));
}
void quoteChar(Runtime&, HostCall& c)
{
    c.result = Value::character(self(c).quoteChar);
}
void setQuoteChar(Runtime&, HostCall& c)
{
    self(c).quoteChar = charOf(c.arg(0));
}
void values(Runtime&, HostCall& c)
{
    c.result = Value::string(self(c).value(str(c, 0)));
}
void setValues(Runtime&, HostCall& c)
{
    self(c).setValue(str(c, 0), str(c, 1));
}
void strings(Runtime&, HostCall& c)
{
    c.result = Value::string(self(c).get(num(c, 0)));
}
void setStrings(Runtime&, HostCall& c)
{
    self(c).set(num(c, 0), str(c, 1));
}
void text(Runtime&, HostCall& c)
{
    c.result = Value::string(self(c).text());
}
void setText(Runtime&, HostCall& c)
{
    self(c).setText(str(c, 0));
}
// TPersistent.Assign: lists, pictures and the model's persistent objects (fonts, pens, brushes).
void assign(Runtime&, HostCall& c)
{
    // Lists are tried first, then pictures, then model objects whose classes are related by
    // inheritance in either direction. The first pair that fits does the copy.
    if (auto* s = dynamic_cast<StringsObject*>(c.object()); s && c.arg(0).objectAs<StringsObject>()) {
        s->assign(other(c, 0));
        return;
    }
    if (isGraphicObject(c.object()) && isGraphicObject(c.arg(0).asObject())) {
        assignPicture(Value::object(c.object()), c.arg(0));
        return;
    }
    auto* to = dynamic_cast<ModelObject*>(c.object());
    auto* from = c.arg(0).objectAs<ModelObject>();
    if (to && from &&
        (to->modelClass().inheritsFrom(&from->modelClass()) ||
         from->modelClass().inheritsFrom(&to->modelClass()))) {
        assignModelObject(*to, *from);
        return;
    }
    // Any other pair fails. A nil source is named nil in the message.
    throw RuntimeError("Cannot assign a " +
                       std::string(c.arg(0).asObject() ? c.arg(0).asObject()->className() : "nil") +
                       " to a " + std::string(c.object()->className()));
}

// ---- TStringList

void find(Runtime&, HostCall& c)
{
    int index = 0;
    // The index is written back to the var argument whether or not the string was found.
    c.result = Value::boolean(list(c).find(str(c, 0), index));
    c.var(1) = Value::integer(index);
}
void sort(Runtime&, HostCall& c)
{
    StringListObject& l = list(c);
    // A list already kept sorted is left as it is.
    if (!l.sorted())
        l.sort();
}
void caseSensitive(Runtime&, HostCall& c)
{
    c.result = Value::boolean(list(c).caseSensitive());
}
void setCaseSensitive(Runtime&, HostCall& c)
{
    list(c).setCaseSensitive(c.arg(0).asBool());
}
void duplicates(Runtime&, HostCall& c)
{
    c.result = Value::integer(list(c).duplicates());
}
void setDuplicates(Runtime&, HostCall& c)
{
    const auto d = c.arg(0).asInt();
    // Only 0, 1 and 2 name a Duplicates setting, and anything else is refused before the cast.
    if (d < 0 || d > 2)
        throw RuntimeError("Invalid property value");
    list(c).setDuplicates(static_cast<StringListObject::Duplicates>(d));
}
void sorted(Runtime&, HostCall& c)
{
    c.result = Value::boolean(list(c).sorted());
}
void setSorted(Runtime&, HostCall& c)
{
    list(c).setSorted(c.arg(0).asBool());
}

// TStrings.Delete is bound to remove. TPersistent.Assign is bound here because it handles more
// than lists.
constexpr BindingRow kRows[] = {
    method("TStrings", "Add", add),
    method("TStrings", "AddObject", addObject),
    method("TStrings", "Append", append),
    method("TStrings", "AddStrings", addStrings),
    method("TStrings", "BeginUpdate", beginUpdate),
    method("TStrings", "EndUpdate", endUpdate),
    method("TStrings", "Clear", clear),
    method("TStrings", "Delete", remove),
    method("TStrings", "Equals", equals),
    method("TStrings", "Exchange", exchange),
    method("TStrings", "IndexOf", indexOf),
    method("TStrings", "IndexOfName", indexOfName),
    method("TStrings", "IndexOfObject", indexOfObject),
    method("TStrings", "Insert", insert),
    method("TStrings", "InsertObject", insertObject),
    method("TStrings", "Move", move),
    method("TStrings", "LoadFromFile", loadFromFile),
    method("TStrings", "SaveToFile", saveToFile),
    getter("TStrings", "Capacity", capacity),
    setter("TStrings", "Capacity", setCapacity),
    getter("TStrings", "CommaText", commaText),
    setter("TStrings", "CommaText", setCommaText),
    getter("TStrings", "Count", count),
    getter("TStrings", "Delimiter", delimiter),
    setter("TStrings", "Delimiter", setDelimiter),
    getter("TStrings", "DelimitedText", delimitedText),
    setter("TStrings", "DelimitedText", setDelimitedText),
    getter("TStrings", "Names", names),
    getter("TStrings", "NameValueSeparator", nameValueSeparator),
    setter("TStrings", "NameValueSeparator", setNameValueSeparator),
    getter("TStrings", "Objects", objects),
    setter("TStrings", "Objects", setObjects),
    getter("TStrings", "QuoteChar", quoteChar),
    setter("TStrings", "QuoteChar", setQuoteChar),
    getter("TStrings", "Values", values),
    setter("TStrings", "Values", setValues),
    getter("TStrings", "Strings", strings),
    setter("TStrings", "Strings", setStrings),
    getter("TStrings", "Text", text),
    setter("TStrings", "Text", setText),
    method("TPersistent", "Assign", assign),

    method("TStringList", "Find", find),
    method("TStringList", "Sort", sort),
    getter("TStringList", "CaseSensitive", caseSensitive),
    setter("TStringList", "CaseSensitive", setCaseSensitive),
    getter("TStringList", "Duplicates", duplicates),
    setter("TStringList", "Duplicates", setDuplicates),
    getter("TStringList", "Sorted", sorted),
    setter("TStringList", "Sorted", setSorted),
};

} // namespace

std::span<const BindingRow> stringsBindings()
{
    return kRows;
}

} // namespace player
