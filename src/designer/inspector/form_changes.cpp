// Undoable changes of a form: snapshots of the values of every component before and after.
#include "designer/inspector/form_changes.h"

#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "vcl/class_registry.h"
#include "vcl/property_editing.h"

#include <algorithm>

namespace designer::inspector {

namespace {

// Lists the form first, then every component it owns in the order forEachOwned visits them.
// FormDelta snapshots each one.
std::vector<vcl::Component*> allComponents(vcl::Component& form)
{
    std::vector<vcl::Component*> out{&form};
    form.forEachOwned([&](vcl::Component& c) { out.push_back(&c); });
    return out;
}

// A page is any component whose class inherits from TPage, subclasses included.
bool isPage(const vcl::Component& c)
{
    return c.classInfo().inheritsFrom("TPage");
}

// Keeps only the notebook's controls that are pages, in controls order. That order is the one
// PageIndex counts in.
std::vector<vcl::Component*> pagesOf(const vcl::Component& notebook)
{
    std::vector<vcl::Component*> out;
    for (vcl::Component* c : notebook.controls())
        if (isPage(*c))
            out.push_back(c);
    return out;
}

} // namespace

// ---- ComponentAddress -------------------------------------------------------------------------------

ComponentAddress::ComponentAddress(const vcl::Component& component)
{
    // Walks up the owner chain from the component and stops at the first component with no owner.
    // The form itself therefore gets no steps, and resolve returns the form for it.
    for (const vcl::Component* c = &component; c->owner(); c = c->owner()) {
        Step step;
        const vcl::Component* owner = c->owner();
        // A name is used only when the owner's lookup by that name gives back this very component.
        // Otherwise the step stores its place among the owner's components. If it is not found
        // there, the index stays -1 and resolve fails.
        if (!c->name().empty() && owner->findComponent(c->name()) == c) {
            step.name = c->name();
        } else {
            const auto& owned = owner->components();
            for (std::size_t i = 0; i < owned.size(); ++i)
                if (owned[i].get() == c)
                    step.index = static_cast<int>(i);
        }
        m_steps.push_back(std::move(step));
    }
    // Steps were collected from the component upward, so they are reversed to run from the form
    // down.
    std::reverse(m_steps.begin(), m_steps.end());
}

// Follows the steps from the form, by name or by index. A missing name or an out-of-range index
// gives nullptr.
vcl::Component* ComponentAddress::resolve(vcl::Component& form) const
{
    vcl::Component* c = &form;
    for (const Step& step : m_steps) {
        if (!step.name.empty()) {
            c = c->findComponent(step.name);
        } else {
            const auto& owned = c->components();
            c = step.index >= 0 && step.index < static_cast<int>(owned.size())
                    ? owned[static_cast<std::size_t>(step.index)].get()
                    : nullptr;
        }
        if (!c)
            return nullptr;
    }
    return c;
}

// ---- Assignment -------------------------------------------------------------------------------------

Assignment Assignment::fromText(std::string path, std::string text, std::string element)
{
    Assignment a;
    a.path = std::move(path);
    a.element = std::move(element);
    a.text = std::move(text);
    return a;
}

Assignment Assignment::fromValue(std::string path, vcl::Value value)
{
    Assignment a;
    a.path = std::move(path);
    a.value = std::move(value);
    return a;
}

// ---- FormDelta --------------------------------------------------------------------------------------

struct FormDelta::Entry {
    vcl::Component* live = nullptr; // valid only while the delta is being made
    ComponentAddress addressBefore, addressAfter;
    std::string nameBefore, nameAfter;
    int tabBefore = -1, tabAfter = -1;
    std::unique_ptr<vcl::Persistent> before, after;
    std::vector<std::string> paths; // the top-level properties that differ
};

// Snapshots every component before the change: its address, name, tab index, and a Persistent copy
// of its class's values. The observer then clears the live pointer of any component deleted while
// the change runs.
FormDelta::FormDelta(vcl::Component& form) : m_form(form)
{
    for (vcl::Component* c : allComponents(form)) {
        auto e = std::make_unique<Entry>();
        e->live = c;
        e->addressBefore = ComponentAddress(*c);
        e->nameBefore = c->name();
        e->tabBefore = c->tabIndex();
        e->before = std::make_unique<vcl::Persistent>(c->classInfo());
        e->before->assignFrom(*c);
        m_entries.push_back(std::move(e));
    }
    m_form.addObserver(this);
    m_watching = true;
}

FormDelta::~FormDelta()
{
    if (m_watching)
        m_form.removeObserver(this);
}

// Compares pointers only. A cleared entry is dropped by finish, because a component created later
// at the same address must not be mistaken for it.
void FormDelta::componentRemoving(vcl::Component& component)
{
    for (auto& e : m_entries)
        if (e->live == &component)
            e->live = nullptr;
}

// Stops observing first, so the observer is removed once even if the destructor runs later.
bool FormDelta::finish()
{
    if (m_watching) {
        m_form.removeObserver(this);
        m_watching = false;
    }
    std::erase_if(m_entries, [&](const std::unique_ptr<Entry>& e) {
        if (!e->live)
            return true; // deleted by the change: its own command rebuilds it
        vcl::Component& c = *e->live;
        e->nameAfter = c.name();
        e->tabAfter = c.tabIndex();
        const bool sameValues = e->before->sameValuesAs(c);
        // A component whose values, name and tab index are all unchanged leaves no entry.
        if (sameValues && e->nameAfter == e->nameBefore && e->tabAfter == e->tabBefore)
            return true;
        // The after-address is taken now, since a rename changes the name steps. Undo resolves
        // this address.
        e->addressAfter = ComponentAddress(c);
        e->after = std::make_unique<vcl::Persistent>(c.classInfo());
        e->after->assignFrom(c);
        if (!sameValues) {
            const vcl::ClassInfo& cls = c.classInfo();
            // A nested object such as a font is compared as a whole and reported under its
            // top-level property name. Other properties compare their stored values.
            for (const vcl::PropInfo* p : cls.properties) {
                const vcl::Persistent* nb = e->before->nested(*p);
                const bool same = nb ? nb->sameValuesAs(*e->after->nested(*p))
                                     : e->before->storedValue(*p) == e->after->storedValue(*p);
                if (!same)
                    e->paths.push_back(p->name);
            }
        }
        if (e->nameAfter != e->nameBefore)
            e->paths.push_back("Name");
        if (e->tabAfter != e->tabBefore)
            e->paths.push_back("TabOrder");
        // The live pointer is only valid during the change. Restore finds components by address
        // instead.
        e->live = nullptr;
        return false;
    });
    for (auto& e : m_entries)
        e->live = nullptr;
    return !m_entries.empty();
}

// Finds each component at the address it has in the state the form is in now: undo (before true)
// starts from the after state, so it resolves addressAfter, and redo resolves addressBefore.
// Entries whose component cannot be found are skipped.
void FormDelta::restore(vcl::Component& form, bool before)
{
    // Names first (a swap of names between components never happens in one change), then values.
    std::vector<std::pair<Entry*, vcl::Component*>> found;
    for (auto& e : m_entries) {
        vcl::Component* c = (before ? e->addressAfter : e->addressBefore).resolve(form);
        if (c)
            found.emplace_back(e.get(), c);
    }
    for (auto& [e, c] : found) {
        const std::string& name = before ? e->nameBefore : e->nameAfter;
        if (c->name() != name) {
            try {
                c->setName(name);
            } catch (const platform::Error&) {
                c->setNameRaw(name);
            }
        }
    }
    // Values go in after every name has been set. A negative remembered tab index is not written
    // back.
    for (auto& [e, c] : found) {
        c->assignFrom(before ? *e->before : *e->after);
        const int tab = before ? e->tabBefore : e->tabAfter;
        if (tab >= 0 && c->tabIndex() != tab)
            c->setTabIndex(tab);
    }
    // Notifications come last, once every component holds its restored values. The paths include
    // Name and TabOrder when those changed.
    for (auto& [e, c] : found)
        for (const std::string& path : e->paths)
            c->notifyPropertyChanged(path);
}

// ---- applying ---------------------------------------------------------------------------------------

void applyAssignments(vcl::Component& form, const std::vector<TargetChange>& changes)
{
    // The snapshot is taken before any assignment runs. On success the delta is simply destroyed,
    // and recording the undo step is left to the host.
    FormDelta delta(form);
    try {
        for (const TargetChange& change : changes)
            for (const Assignment& a : change.assignments) {
                vcl::Component& c = *change.component;
                // A text assignment goes through setFromText, on the row that the path and set
                // element pick. Otherwise the value is set directly.
                if (a.text)
                    vcl::setFromText(c, vcl::rowFor(c, a.path, a.element), *a.text);
                else
                    c.setValue(a.path, a.value);
            }
    } catch (...) {
        // Any exception restores the before state of the components that changed so far, then the
        // same exception is rethrown.
        delta.finish();
        delta.restore(form, true);
        throw;
    }
}

// ---- notebook pages ---------------------------------------------------------------------------------

std::vector<std::string> notebookPageNames(const vcl::Component& notebook)
{
    std::vector<std::string> out;
    for (const vcl::Component* page : pagesOf(notebook))
        out.push_back(page->text("Caption"));
    return out;
}

namespace {

bool containsNoCase(const std::vector<std::string>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& n) { return platform::equalsNoCase(n, name); });
}

} // namespace

void editNotebookPages(vcl::Component& notebook, const std::vector<std::string>& names)
{
    // Remembers the active page's caption before any page is deleted, because deleting pages
    // shifts PageIndex.
    const std::vector<vcl::Component*> pages = pagesOf(notebook);
    const auto index = notebook.integer("PageIndex");
    const std::string active = index >= 0 && index < static_cast<std::int64_t>(pages.size())
                                   ? pages[static_cast<std::size_t>(index)]->text("Caption")
                                   : std::string();
    // The pages to delete are collected first and destroyed in one call.
    std::vector<vcl::Component*> doomed;
    for (vcl::Component* page : pages)
        if (!containsNoCase(names, page->text("Caption")))
            doomed.push_back(page);
    if (!doomed.empty())
        vcl::Component::destroy(doomed);
    const vcl::ClassInfo& pageClass = vcl::classes().classNamed("TPage");
    for (const std::string& name : names) {
        // Page names are read again on each pass, so repeated names in the list add one page only.
        // For example, "A" then "a" makes a single page.
        if (containsNoCase(notebookPageNames(notebook), name))
            continue;
        vcl::Component& page = notebook.adopt(vcl::Component::create(pageClass));
        page.setParent(&notebook);
        page.setText("Caption", name);
        page.notifyInserted();
    }
    const std::vector<std::string> now = notebookPageNames(notebook);
    // Clamps the index to the range 0 to pages minus 1; with no pages it becomes 0. For example, 3
    // pages with PageIndex 5 gives 2.
    std::int64_t newIndex = std::clamp<std::int64_t>(notebook.integer("PageIndex"), 0,
                                                     std::max<std::int64_t>(0, std::ssize(now) - 1));
    // If the old active caption still exists, its position wins. For example, with pages A, B, C,
    // active B, and A deleted, the result is B, C with index 0.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!active.empty() && platform::equalsNoCase(now[i], active))
            newIndex = static_cast<std::int64_t>(i);
    if (notebook.integer("PageIndex") != newIndex)
        notebook.setInteger("PageIndex", newIndex);
    notebook.notifyPropertyChanged("Pages");
    notebook.notifyControlsChanged();
}

} // namespace designer::inspector
