// Value snapshots, component keys and the undo commands.
#include "designer/form_changes.h"

#include "designer/form_designer.h"

#include <algorithm>
#include <unordered_map>

namespace designer {

namespace {

// Named components are keyed by their name. An unnamed one is keyed "#n", where n counts the
// unnamed siblings before it in its owner's list. For example, an owner with [page, Button1, page]
// gives the second page "#1". The component must have an owner.
std::string keyPart(const vcl::Component& c)
{
    if (!c.name().empty())
        return c.name();
    // An unnamed component (a notebook page): its place among its owner's unnamed ones.
    int index = 0;
    for (const auto& sibling : c.owner()->components()) {
        if (sibling.get() == &c)
            break;
        if (sibling->name().empty())
            ++index;
    }
    std::string key(1, '#');
    key += std::to_string(index);
    return key;
}

// Counts the links up the parent chain, plus one for any owned component; the form (no owner) gets
// 0. Example: Button1 on Panel1 on the form walks Panel1 then the form, giving 2, plus 1, so 3. A
// control placed directly on the form gets 2.
int parentDepth(const vcl::Component& c)
{
    int depth = 0;
    for (const vcl::Component* p = c.parent(); p; p = p->parent())
        ++depth;
    return c.owner() ? depth + 1 : 0;
}

// Pre-order over ownership (components()), not over the parent/control tree: the owner comes
// before everything it owns.
void visit(const vcl::Component& c, const std::function<void(const vcl::Component&)>& fn)
{
    fn(c);
    for (const auto& owned : c.components())
        visit(*owned, fn);
}

} // namespace

// Walks up the owners, prepending each part, and stops before the form, so the form never appears
// in a key. Example: the first unnamed page of Notebook1 yields "Notebook1/#0".
std::string componentKey(const vcl::Component& c)
{
    if (!c.owner())
        return {};
    std::string key;
    for (const vcl::Component* p = &c; p->owner(); p = p->owner())
        key = key.empty() ? keyPart(*p) : keyPart(*p) + "/" + key;
    return key;
}

// Follows the key one "/" segment at a time through owned components. An empty key returns the
// root. A segment that matches nothing sets c to null, which ends the loop and returns nullptr.
vcl::Component* componentByKey(vcl::Component& root, const std::string& key)
{
    vcl::Component* c = &root;
    std::size_t at = 0;
    while (c && at < key.size()) {
        const std::size_t slash = key.find('/', at);
        const std::string part = key.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        at = slash == std::string::npos ? key.size() : slash + 1;
        vcl::Component* next = nullptr;
        if (!part.empty() && part[0] == '#') {
            // The number after '#' is an index among unnamed owned components only, mirroring
            // keyPart().
            const int wanted = std::atoi(part.c_str() + 1);
            int index = 0;
            for (const auto& owned : c->components()) {
                if (!owned->name().empty())
                    continue;
                if (index++ == wanted) {
                    next = owned.get();
                    break;
                }
            }
        } else {
            for (const auto& owned : c->components())
                if (owned->name() == part) {
                    next = owned.get();
                    break;
                }
        }
        c = next;
    }
    return c;
}

// The first pass numbers each component in visit order, starting with the root at 0. The second
// pass writes every reference as one of those numbers, so two forms with the same shape compare
// equal even though their pointers differ. A null owner or parent is written as "-".
std::vector<std::string> formStructure(const vcl::Component& root)
{
    std::vector<std::string> out;
    std::unordered_map<const vcl::Component*, std::size_t> index;
    visit(root, [&](const vcl::Component& c) { index[&c] = index.size(); });
    auto idOf = [&](const vcl::Component* c) { return c ? std::to_string(index.at(c)) : std::string("-"); };
    visit(root, [&](const vcl::Component& c) {
        std::string row =
            c.classInfo().name + " " + c.name() + " o" + idOf(c.owner()) + " p" + idOf(c.parent());
        row += " [";
        for (const vcl::Component* child : c.controls())
            row += idOf(child) + ",";
        row += "] (";
        for (const vcl::Component* child : c.tabOrder())
            row += idOf(child) + ",";
        row += ")";
        out.push_back(std::move(row));
    });
    return out;
}

// Keeps raw pointers to the live components. The snapshot is only meaningful while the form's
// structure stays the same.
ValueSnapshot::ValueSnapshot(const vcl::Component& root)
{
    visit(root, [this](const vcl::Component& c) {
        auto copy = std::make_unique<vcl::Persistent>(c.classInfo());
        copy->assignFrom(c);
        m_entries.push_back({&c, std::move(copy)});
    });
}

// For each component whose values differ, copies the current values as after and the snapshot copy
// as before. Both copies are shared, so merged commands can reuse them.
std::vector<ValueChange> changedValues(const ValueSnapshot& snapshot)
{
    std::vector<ValueChange> out;
    for (const ValueSnapshot::Entry& e : snapshot.entries()) {
        if (e.values->sameValuesAs(*e.component))
            continue;
        auto after = std::make_shared<vcl::Persistent>(e.component->classInfo());
        after->assignFrom(*e.component);
        auto before = std::make_shared<vcl::Persistent>(e.component->classInfo());
        before->assignFrom(*e.values);
        out.push_back(
            {componentKey(*e.component), parentDepth(*e.component), std::move(before), std::move(after)});
    }
    // Stable, so components at the same depth keep their visit order while parents still come
    // first.
    std::stable_sort(out.begin(), out.end(),
                     [](const ValueChange& a, const ValueChange& b) { return a.depth < b.depth; });
    return out;
}

// ---------------------------------------------------------------------------------------------------

ValuesCommand::ValuesCommand(FormDesigner& designer, const QString& text, std::vector<ValueChange> changes,
                             int mergeId, QStringList mergeKey)
    : QUndoCommand(text), m_designer(designer), m_changes(std::move(changes)), m_mergeId(mergeId),
      m_mergeKey(std::move(mergeKey))
{}

void ValuesCommand::undo()
{
    // Puts every recorded component back to its before values, looked up by key.
    m_designer.applyValues(m_changes, false);
}

void ValuesCommand::redo()
{
    // The first redo is the push itself: the change is already made.
    if (m_done) {
        m_done = false;
        return;
    }
    m_designer.applyValues(m_changes, true);
}

// QUndoStack calls this only with a command of the same non-negative id(), so the cast holds. Each
// change keeps its earliest before and takes the newer after. Example: two right-arrow moves of
// Button1 (Left 8 to 9, then 9 to 10) merge into 8 to 10. A move right followed by a move left
// returns to 8, so the command is marked obsolete and the stack drops it.
bool ValuesCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const ValuesCommand*>(other);
    if (next->m_mergeKey != m_mergeKey)
        return false;
    for (const ValueChange& c : next->m_changes) {
        auto mine = std::find_if(m_changes.begin(), m_changes.end(),
                                 [&](const ValueChange& m) { return m.key == c.key; });
        if (mine != m_changes.end())
            mine->after = c.after;
        else
            m_changes.push_back(c);
    }
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const ValueChange& a, const ValueChange& b) { return a.depth < b.depth; });
    // Steps that came back to where they began leave nothing to undo.
    const bool none = std::all_of(m_changes.begin(), m_changes.end(),
                                  [](const ValueChange& c) { return c.before->sameValuesAs(*c.after); });
    setObsolete(none);
    return true;
}

SnapshotCommand::SnapshotCommand(FormDesigner& designer, const QString& text, std::string before,
                                 std::string after, QStringList selectionBefore, QStringList selectionAfter)
    : QUndoCommand(text), m_designer(designer), m_before(std::move(before)), m_after(std::move(after)),
      m_selectionBefore(std::move(selectionBefore)), m_selectionAfter(std::move(selectionAfter))
{}

void SnapshotCommand::undo()
{
    // Rebuilds the whole form from the earlier stream and reselects by key.
    m_designer.restoreForm(m_before, m_selectionBefore);
}

void SnapshotCommand::redo()
{
    // As in ValuesCommand: the first redo happens on push, after the change was already made.
    if (m_done) {
        m_done = false;
        return;
    }
    m_designer.restoreForm(m_after, m_selectionAfter);
}

} // namespace designer
