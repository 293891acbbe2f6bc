// TStrings and its two kinds of lists; see strings_object.h.
#include "player/bindings/strings_object.h"

#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime.h"

#include <algorithm>

namespace player {

// Letters a–z are folded to upper case and every other byte compares by its unsigned value. The
// result is the first differing byte's difference, so "abc" against "ABD" gives 'C' - 'D' = -1.
// When one string is a prefix of the other, the shorter one sorts first.
int compareTextNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto up = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
        const int d = up(a[i]) - up(b[i]);
        if (d)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// ---- TStrings on the primitives --------------------------------------------------------------------

void StringsObject::checkIndex(int index, std::size_t limit) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= limit)
        throw pascal::RuntimeError("List index out of bounds (" + std::to_string(index) + ")");
}

int StringsObject::compare(const std::string& a, const std::string& b) const
{
    // The case-sensitive path reduces std::string::compare to -1, 0 or 1. The other path returns
    // the raw byte difference, so callers should only test the sign.
    if (caseSensitive())
        return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    return compareTextNoCase(a, b);
}

int StringsObject::add(const std::string& text, const pascal::Value& object)
{
    // The index is taken before inserting because count() grows afterwards.
    const int at = static_cast<int>(count());
    insertAt(count(), text, object);
    return at;
}

int StringsObject::indexOf(const std::string& text) const
{
    const std::vector<std::string> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (compare(all[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

void StringsObject::insert(int index, const std::string& text, const pascal::Value& object)
{
    // The limit is count() + 1, so inserting at count() appends, while anything above it is out of
    // bounds.
    checkIndex(index, count() + 1);
    insertAt(static_cast<std::size_t>(index), text, object);
}

void StringsObject::exchange(int a, int b)
{
    const std::size_t n = count();
    checkIndex(a, n);
    checkIndex(b, n);
    // The update bracket turns the four primitive writes into a single write-back for a model
    // list.
    beginUpdate();
    const std::string ta = at(static_cast<std::size_t>(a)), tb = at(static_cast<std::size_t>(b));
    const pascal::Value oa = objectAt(static_cast<std::size_t>(a)),
                        ob = objectAt(static_cast<std::size_t>(b));
    put(static_cast<std::size_t>(a), tb);
    put(static_cast<std::size_t>(b), ta);
    putObject(static_cast<std::size_t>(a), ob);
    putObject(static_cast<std::size_t>(b), oa);
    endUpdate();
}

void StringsObject::move(int from, int to)
{
    if (from == to)
        return;
    const std::size_t n = count();
    checkIndex(from, n);
    checkIndex(to, n);
    beginUpdate();
    // The item is read before it is removed. After the removal, inserting at `to` lands it at
    // final index `to`: move(0, 2) on [a, b, c] gives [b, c] and then [b, c, a]. `to` was checked
    // against the old count, so it is at most the new count.
    const std::string t = at(static_cast<std::size_t>(from));
    const pascal::Value o = objectAt(static_cast<std::size_t>(from));
    removeAt(static_cast<std::size_t>(from));
    insertAt(static_cast<std::size_t>(to), t, o);
    endUpdate();
}

void StringsObject::remove(int index)
{
    checkIndex(index, count());
    removeAt(static_cast<std::size_t>(index));
}

std::string StringsObject::get(int index) const
{
    checkIndex(index, count());
    return at(static_cast<std::size_t>(index));
}

void StringsObject::set(int index, const std::string& text)
{
    checkIndex(index, count());
    put(static_cast<std::size_t>(index), text);
}

int StringsObject::indexOfName(const std::string& name) const
{
    const std::vector<std::string> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Only the first separator splits the line, and names always compare case-insensitively,
        // whatever caseSensitive() says.
        const auto eq = all[i].find(nameValueSeparator);
        if (eq != std::string::npos && compareTextNoCase(std::string_view(all[i]).substr(0, eq), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string StringsObject::nameAt(int index) const
{
    const std::string line = get(index);
    const auto eq = line.find(nameValueSeparator);
    // A line without a separator has an empty name.
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string StringsObject::value(const std::string& name) const
{
    const int i = indexOfName(name);
    if (i < 0)
        return {};
    const std::string line = at(static_cast<std::size_t>(i));
    // indexOfName found a separator on this line, so find() is not npos. Everything after the
    // first separator is the value, so "a=b=c" yields "b=c".
    return line.substr(line.find(nameValueSeparator) + 1);
}

void StringsObject::setValue(const std::string& name, const std::string& v)
{
    const int i = indexOfName(name);
    // An empty value deletes the pair instead of storing "name=".
    if (v.empty()) {
        if (i >= 0)
            removeAt(static_cast<std::size_t>(i));
        return;
    }
    const std::string line = name + nameValueSeparator + v;
    if (i >= 0)
        put(static_cast<std::size_t>(i), line);
    else
        add(line);
}

std::string StringsObject::text() const
{
    std::string out;
    for (const std::string& l : lines()) {
        out += l;
        // Every line, the last one included, is followed by CR LF, so an empty list gives "" and
        // [a] gives "a\r\n".
        out += "\r\n";
    }
    return out;
}

namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR, LF and CR LF each end one line. A terminator at the very end adds no empty line:
        // "a\r\nb\n" gives [a, b], and "a\n\nb" gives [a, "", b].
        if (text[i] == '\r' || text[i] == '\n') {
            out.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        out.emplace_back(text.substr(start));
    return out;
}

} // namespace

void StringsObject::setText(std::string_view text)
{
    setLines(splitLines(text));
}

std::string StringsObject::delimitedText(char delim, char quote) const
{
    std::string out;
    const std::vector<std::string> all = lines();
    // A single empty line is written as two quote characters so it reads back as one empty item.
    // An empty list, by contrast, gives "".
    if (all.size() == 1 && all[0].empty())
        return std::string(2, quote);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i)
            out += delim;
        const std::string& s = all[i];
        // An item is quoted if it holds any byte at or below space, the delimiter or the quote. An
        // empty item holds none, so it is written bare, as in "a,,b".
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == delim || c == quote;
        });
        if (!needsQuotes) {
            out += s;
            continue;
        }
        out += quote;
        for (char c : s) {
            out += c;
            // Quotes inside a quoted item are doubled: say "hi" becomes "say ""hi""".
            if (c == quote)
                out += quote;
        }
        out += quote;
    }
    return out;
}

void StringsObject::setDelimitedText(std::string_view text, char delim, char quote)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    auto blank = [&](std::size_t at) {
        return at < text.size() && static_cast<unsigned char>(text[at]) <= ' ';
    };
    while (blank(i))
        ++i;
    while (i < text.size()) {
        std::string item;
        // Inside quotes, a doubled quote stands for one quote character and a single quote ends
        // the item.
        if (text[i] == quote) {
            ++i;
            while (i < text.size()) {
                if (text[i] == quote) {
                    if (i + 1 < text.size() && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item also ends at any blank, so "a b" parses as two items, a and b.
            while (i < text.size() && text[i] != delim && static_cast<unsigned char>(text[i]) > ' ')
                item += text[i++];
        }
        items.push_back(std::move(item));
        while (blank(i))
            ++i;
        if (i < text.size() && text[i] == delim) {
            ++i;
            while (blank(i))
                ++i;
            // A delimiter followed only by blanks adds a trailing empty item, so "a," gives [a,
            // ""].
            if (i >= text.size())
                items.emplace_back();
        }
    }
    setLines(std::move(items));
}

void StringsObject::assign(const StringsObject& other)
{
    if (&other == this)
        return;
    beginUpdate();
    setLines(other.lines());
    // setLines drops objects, so they are copied back by index afterwards. The loop is bounded by
    // both counts because the resulting list can be shorter than the source.
    for (std::size_t i = 0; i < other.count() && i < count(); ++i)
        putObject(i, other.objectAt(i));
    endUpdate();
}

void StringsObject::addStrings(const StringsObject& other)
{
    // The texts are taken as a snapshot first, so the loop bound stays fixed even when `other` is
    // this list.
    const std::vector<std::string> all = other.lines();
    beginUpdate();
    for (std::size_t i = 0; i < all.size(); ++i)
        add(all[i], other.objectAt(i));
    endUpdate();
}

bool StringsObject::equals(const StringsObject& other) const
{
    // Only texts are compared, byte for byte; objects are ignored.
    return lines() == other.lines();
}

void StringsObject::loadFromFile(const std::string& file)
{
    // The read is capped at kMaxFileBytes (2^28 bytes). An unreadable or larger file yields no
    // value, which becomes the script error.
    const std::optional<std::string> bytes =
        platform::readWholeFile(platform::pathFromText(file), kMaxFileBytes);
    if (!bytes)
        throw pascal::RuntimeError("Cannot open file \"" + file + "\"");
    // The file's ANSI bytes are converted to UTF-8 before they are split into lines.
    setText(platform::ansiToUtf8(*bytes));
}

void StringsObject::saveToFile(const std::string& file) const
{
    // text() is written as it is, with CR LF after each line. A false return from the atomic write
    // becomes the script error.
    if (!platform::writeFileAtomically(platform::pathFromText(file), text()))
        throw pascal::RuntimeError("Cannot create file \"" + file + "\"");
}

// ---- TStringList -----------------------------------------------------------------------------------

void StringListObject::changing()
{
    // OnChanging is fired only outside an update bracket, and only when the list belongs to a
    // runtime. Inside a bracket it is not fired at all.
    if (m_rt && m_updating == 0) {
        std::vector<pascal::Value> none;
        m_rt->fire(this, "OnChanging", none);
    }
}

void StringListObject::changed()
{
    // Inside a bracket, changes are only recorded, and endUpdate fires a single OnChange for all
    // of them.
    if (m_updating > 0) {
        m_changedWhileUpdating = true;
        return;
    }
    if (m_rt) {
        std::vector<pascal::Value> none;
        m_rt->fire(this, "OnChange", none);
    }
}

void StringListObject::endUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. OnChange fires once the outermost
    // level closes, and only if something changed.
    if (m_updating > 0 && --m_updating == 0 && m_changedWhileUpdating) {
        m_changedWhileUpdating = false;
        changed();
    }
}

void StringListObject::put(std::size_t i, std::string text)
{
    // A sorted list refuses this because replacing a text could break its order.
    if (m_sorted)
        throw pascal::RuntimeError("Operation not allowed on sorted string list");
    changing();
    m_items[i].text = std::move(text);
    changed();
}

void StringListObject::insertAt(std::size_t i, std::string text, pascal::Value object)
{
    changing();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(i),
                   Item{std::move(text), std::move(object)});
    changed();
}

void StringListObject::removeAt(std::size_t i)
{
    changing();
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    changed();
}

void StringListObject::clear()
{
    if (m_items.empty())
        return;
    changing();
    m_items.clear();
    changed();
}

std::vector<std::string> StringListObject::lines() const
{
    std::vector<std::string> out;
    out.reserve(m_items.size());
    for (const Item& i : m_items)
        out.push_back(i.text);
    return out;
}

void StringListObject::setLines(std::vector<std::string> lines)
{
    // Setting the flag guarantees one OnChange at endUpdate even when `lines` is empty. Going
    // through add() means a sorted list sorts the new lines and applies its duplicates rule.
    beginUpdate();
    changing();
    m_items.clear();
    m_changedWhileUpdating = true;
    for (std::string& l : lines)
        add(l);
    endUpdate();
}

bool StringListObject::find(const std::string& text, int& index) const
{
    if (!m_sorted) {
        index = indexOf(text);
        return index >= 0;
    }
    // On an equal item, hi moves left of it. For DupAccept the search then goes on to the leftmost
    // equal item. Otherwise lo = mid ends the loop at once. Either way, lo is the match or the
    // insertion point. For example, finding b in [a, b, b, c] gives 1, and finding bb in [a, b, c]
    // gives 2 with false.
    int lo = 0, hi = static_cast<int>(m_items.size()) - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compare(m_items[static_cast<std::size_t>(mid)].text, text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (m_duplicates != DupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int StringListObject::add(const std::string& text, const pascal::Value& object)
{
    if (!m_sorted) {
        insertAt(m_items.size(), text, object);
        return static_cast<int>(m_items.size()) - 1;
    }
    int at = 0;
    // find() picks the spot. With DupAccept, a new duplicate goes before the equal items already
    // there. DupIgnore returns the existing index without any change.
    if (find(text, at)) {
        if (m_duplicates == DupIgnore)
            return at;
        if (m_duplicates == DupError)
            throw pascal::RuntimeError("String list does not allow duplicates");
    }
    insertAt(static_cast<std::size_t>(at), text, object);
    return at;
}

int StringListObject::indexOf(const std::string& text) const
{
    if (m_sorted) {
        int at = 0;
        // A sorted list answers by binary search. If the text is absent, the insertion point in
        // `at` is discarded and -1 is returned.
        return find(text, at) ? at : -1;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (compare(m_items[i].text, text) == 0)
            return static_cast<int>(i);
    return -1;
}

void StringListObject::insert(int index, const std::string& text, const pascal::Value& object)
{
    // An explicit index could break a sorted order, so a sorted list refuses it.
    if (m_sorted)
        throw pascal::RuntimeError("Operation not allowed on sorted string list");
    StringsObject::insert(index, text, object);
}

void StringListObject::exchange(int a, int b)
{
    checkIndex(a, m_items.size());
    checkIndex(b, m_items.size());
    changing();
    // Swapping whole items moves the text and its object together, under a single changing/changed
    // pair. The sorted flag is not checked here.
    std::swap(m_items[static_cast<std::size_t>(a)], m_items[static_cast<std::size_t>(b)]);
    changed();
}

void StringListObject::sort()
{
    changing();
    // The sort is stable, so items that compare equal keep their relative order, and each object
    // travels with its text.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const Item& x, const Item& y) { return compare(x.text, y.text) < 0; });
    changed();
}

void StringListObject::setSorted(bool on)
{
    // Turning sorting on sorts the list. Turning it off leaves the current order as it is.
    if (on && !m_sorted)
        sort();
    m_sorted = on;
}

void StringListObject::setCaseSensitive(bool on)
{
    if (on == m_caseSensitive)
        return;
    m_caseSensitive = on;
    // A sorted list is re-sorted under the new comparison.
    if (m_sorted)
        sort();
}

// ---- a list of the model ---------------------------------------------------------------------------

vcl::Component& ModelStringsObject::component() const
{
    // The owner is always the ComponentObject the list was made for, so the cast is unchecked.
    return static_cast<ComponentObject*>(m_owner.get())->get();
}

const std::vector<std::string>& ModelStringsObject::current() const
{
    // Outside an update bracket, the texts are read fresh from the component on every call. Inside
    // a bracket, the copy made by beginUpdate is used instead.
    if (!m_updating || !m_cached) {
        m_cache = component().strings(m_path);
        m_cached = true;
    }
    // If the model's texts changed length elsewhere, the object list is padded or trimmed at its
    // end so the indexes match again.
    if (m_objects.size() != m_cache.size())
        const_cast<std::vector<pascal::Value>&>(m_objects).resize(m_cache.size());
    return m_cache;
}

void ModelStringsObject::store(std::vector<std::string> lines)
{
    m_cache = std::move(lines);
    m_cached = true;
    m_objects.resize(m_cache.size());
    // Outside a bracket, each primitive writes the component at once, which gives one change
    // notification. Inside a bracket, the write waits for endUpdate.
    if (!m_updating)
        component().setStrings(m_path, m_cache);
}

void ModelStringsObject::put(std::size_t i, std::string text)
{
    // current() refers to m_cache, which store() replaces, so the edit happens on a copy.
    std::vector<std::string> l = current();
    l[i] = std::move(text);
    store(std::move(l));
}

void ModelStringsObject::insertAt(std::size_t i, std::string text, pascal::Value object)
{
    std::vector<std::string> l = current();
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), std::move(text));
    // current() has already aligned m_objects with the texts, so the object is inserted at the
    // same index as its text.
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(i), std::move(object));
    store(std::move(l));
}

void ModelStringsObject::removeAt(std::size_t i)
{
    std::vector<std::string> l = current();
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    store(std::move(l));
}

void ModelStringsObject::clear()
{
    m_objects.clear();
    store({});
}

void ModelStringsObject::setLines(std::vector<std::string> lines)
{
    // Objects are not carried over; each line gets an empty Value.
    m_objects.assign(lines.size(), pascal::Value());
    store(std::move(lines));
}

pascal::Value ModelStringsObject::objectAt(std::size_t i) const
{
    // Calling current() first brings m_objects in line with the model's count. An index beyond it
    // gives a nil object.
    current();
    return i < m_objects.size() ? m_objects[i] : pascal::Value::nilObject();
}

void ModelStringsObject::putObject(std::size_t i, pascal::Value object)
{
    current();
    // Objects live only here and are never written to the model. An index out of range is ignored.
    if (i < m_objects.size())
        m_objects[i] = std::move(object);
}

void ModelStringsObject::beginUpdate()
{
    // Only the outermost BeginUpdate loads the copy, so the work starts from the component's
    // latest texts.
    if (m_updating++ == 0) {
        m_cache = component().strings(m_path);
        m_cached = true;
    }
}

void ModelStringsObject::endUpdate()
{
    // The copy is written back once, at the outermost EndUpdate, even if nothing changed. An
    // unmatched call is ignored.
    if (m_updating > 0 && --m_updating == 0)
        component().setStrings(m_path, m_cache);
}

} // namespace player
