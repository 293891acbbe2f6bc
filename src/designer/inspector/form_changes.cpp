// Undoable changes of a form: snapshots of the values of every component before and after.
#include "designer/inspector/form_changes.h"

#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "vcl/class_registry.h"
#include "vcl/property_editing.h"
#include "vcl/selection_stream.h"

#include <algorithm>

namespace designer::inspector {

namespace {

std::vector<vcl::Component*> allComponents(vcl::Component& form)
{
    std::vector<vcl::Component*> out{&form};
    form.forEachOwned([&](vcl::Component& c) { out.push_back(&c); });
    return out;
}

bool isPage(const vcl::Component& c)
{
    return c.classInfo().inheritsFrom("TPage");
}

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
    for (const vcl::Component* c = &component; c->owner(); c = c->owner()) {
        Step step;
        const vcl::Component* owner = c->owner();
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
    std::reverse(m_steps.begin(), m_steps.end());
}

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

void FormDelta::componentRemoving(vcl::Component& component)
{
    for (auto& e : m_entries)
        if (e->live == &component)
            e->live = nullptr;
}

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
        if (sameValues && e->nameAfter == e->nameBefore && e->tabAfter == e->tabBefore)
            return true;
        e->addressAfter = ComponentAddress(c);
        e->after = std::make_unique<vcl::Persistent>(c.classInfo());
        e->after->assignFrom(c);
        if (!sameValues) {
            const vcl::ClassInfo& cls = c.classInfo();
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
        e->live = nullptr;
        return false;
    });
    for (auto& e : m_entries)
        e->live = nullptr;
    return !m_entries.empty();
}

void FormDelta::restore(bool before)
{
    // Names first (a swap of names between components never happens in one change), then values.
    std::vector<std::pair<Entry*, vcl::Component*>> found;
    for (auto& e : m_entries) {
        vcl::Component* c = (before ? e->addressAfter : e->addressBefore).resolve(m_form);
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
    for (auto& [e, c] : found) {
        c->assignFrom(before ? *e->before : *e->after);
        const int tab = before ? e->tabBefore : e->tabAfter;
        if (tab >= 0 && c->tabIndex() != tab)
            c->setTabIndex(tab);
    }
    for (auto& [e, c] : found)
        for (const std::string& path : e->paths)
            c->notifyPropertyChanged(path);
}

// ---- PropertyChangeCommand --------------------------------------------------------------------------

PropertyChangeCommand::PropertyChangeCommand(vcl::Component& form,
                                             const std::vector<vcl::Component*>& targets,
                                             const std::vector<Assignment>& assignments, const QString& text)
    : PropertyChangeCommand(
          form,
          [&] {
              std::vector<TargetChange> changes;
              for (vcl::Component* c : targets)
                  changes.push_back({c, assignments});
              return changes;
          }(),
          text)
{}

PropertyChangeCommand::PropertyChangeCommand(vcl::Component& form, std::vector<TargetChange> changes,
                                             const QString& text)
    : QUndoCommand(text), m_form(form), m_changes(std::move(changes))
{
    if (text.isEmpty() && !m_changes.empty() && !m_changes.front().assignments.empty())
        setText(QString::fromStdString("Change " + m_changes.front().assignments.front().path));
}

PropertyChangeCommand::~PropertyChangeCommand() = default;

bool PropertyChangeCommand::apply()
{
    m_delta = std::make_unique<FormDelta>(m_form);
    try {
        for (const TargetChange& change : m_changes)
            for (const Assignment& a : change.assignments) {
                vcl::Component& c = *change.component;
                if (a.text) {
                    const vcl::PropertyRow row = vcl::rowFor(c, a.path, a.element);
                    vcl::setFromText(c, row, *a.text);
                } else {
                    c.setValue(a.path, a.value);
                }
            }
    } catch (...) {
        m_delta->finish();
        m_delta->restore(true);
        m_delta.reset();
        throw;
    }
    m_applied = true;
    return m_delta->finish();
}

void PropertyChangeCommand::undo()
{
    if (m_delta)
        m_delta->restore(true);
}

void PropertyChangeCommand::redo()
{
    if (m_applied) {
        m_applied = false; // the first redo comes from the push: the change is already there
        return;
    }
    if (m_delta)
        m_delta->restore(false);
}

// ---- NotebookPagesCommand ---------------------------------------------------------------------------

std::vector<std::string> notebookPageNames(const vcl::Component& notebook)
{
    std::vector<std::string> out;
    for (const vcl::Component* page : pagesOf(notebook))
        out.push_back(page->text("Caption"));
    return out;
}

struct NotebookPagesCommand::Removed {
    std::size_t place = 0; // among the pages before the edit
    std::unique_ptr<vcl::Persistent> values;
    std::string controls; // the controls on the page as copied components
};

NotebookPagesCommand::NotebookPagesCommand(vcl::Component& form, vcl::Component& notebook,
                                           std::vector<std::string> names)
    : QUndoCommand(QStringLiteral("Edit Pages")), m_form(form), m_notebook(notebook),
      m_names(std::move(names))
{}

NotebookPagesCommand::~NotebookPagesCommand() = default;

namespace {

bool containsNoCase(const std::vector<std::string>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& n) { return platform::equalsNoCase(n, name); });
}

} // namespace

void NotebookPagesCommand::edit(vcl::Component& notebook)
{
    const std::vector<vcl::Component*> pages = pagesOf(notebook);
    const auto index = notebook.integer("PageIndex");
    const std::string active = index >= 0 && index < static_cast<std::int64_t>(pages.size())
                                   ? pages[static_cast<std::size_t>(index)]->text("Caption")
                                   : std::string();
    std::vector<vcl::Component*> doomed;
    for (vcl::Component* page : pages)
        if (!containsNoCase(m_names, page->text("Caption")))
            doomed.push_back(page);
    if (!doomed.empty())
        vcl::Component::destroy(doomed);
    const vcl::ClassInfo& pageClass = vcl::classes().classNamed("TPage");
    for (const std::string& name : m_names) {
        if (containsNoCase(notebookPageNames(notebook), name))
            continue;
        vcl::Component& page = notebook.adopt(vcl::Component::create(pageClass));
        page.setParent(&notebook);
        page.setText("Caption", name);
        page.notifyInserted();
    }
    const std::vector<std::string> now = notebookPageNames(notebook);
    std::int64_t newIndex = std::clamp<std::int64_t>(notebook.integer("PageIndex"), 0,
                                                     std::max<std::int64_t>(0, std::ssize(now) - 1));
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!active.empty() && platform::equalsNoCase(now[i], active))
            newIndex = static_cast<std::int64_t>(i);
    if (notebook.integer("PageIndex") != newIndex)
        notebook.setInteger("PageIndex", newIndex);
    notebook.notifyPropertyChanged("Pages");
    notebook.notifyControlsChanged();
}

bool NotebookPagesCommand::apply()
{
    vcl::Component* notebook = m_notebook.resolve(m_form);
    if (!notebook)
        throw platform::Error("The notebook is no longer on the form");
    m_pagesBefore = notebookPageNames(*notebook);
    m_pageIndexBefore = notebook->integer("PageIndex");
    const std::vector<vcl::Component*> pages = pagesOf(*notebook);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (containsNoCase(m_names, m_pagesBefore[i]))
            continue;
        auto removed = std::make_unique<Removed>();
        removed->place = i;
        removed->values = std::make_unique<vcl::Persistent>(pages[i]->classInfo());
        removed->values->assignFrom(*pages[i]);
        removed->controls = vcl::copyComponents({pages[i]->controls().begin(), pages[i]->controls().end()});
        m_removed.push_back(std::move(removed));
    }
    m_delta = std::make_unique<FormDelta>(m_form);
    edit(*notebook);
    m_delta->finish();
    m_applied = true;
    return notebookPageNames(*notebook) != m_pagesBefore;
}

void NotebookPagesCommand::undo()
{
    vcl::Component* notebook = m_notebook.resolve(m_form);
    if (!notebook)
        return;
    // The pages the edit added go; the ones it deleted come back with their controls, in their places.
    std::vector<vcl::Component*> added;
    for (vcl::Component* page : pagesOf(*notebook))
        if (!containsNoCase(m_pagesBefore, page->text("Caption")))
            added.push_back(page);
    if (!added.empty())
        vcl::Component::destroy(added);
    const vcl::ClassInfo& pageClass = vcl::classes().classNamed("TPage");
    std::vector<std::pair<std::size_t, vcl::Component*>> rebuilt;
    for (const auto& removed : m_removed) {
        vcl::Component& page = notebook->adopt(vcl::Component::create(pageClass));
        page.setParent(notebook);
        page.assignFrom(*removed->values);
        page.notifyInserted();
        if (!removed->controls.empty())
            vcl::pasteComponents(m_form, &page, removed->controls);
        rebuilt.emplace_back(removed->place, &page);
    }
    // Stack the pages in their old order: each brought to the front in turn.
    std::vector<vcl::Component*> current = pagesOf(*notebook);
    std::vector<vcl::Component*> ordered(m_pagesBefore.size(), nullptr);
    for (auto& [place, page] : rebuilt)
        if (place < ordered.size())
            ordered[place] = page;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered[i])
            continue;
        for (vcl::Component*& page : current)
            if (page && platform::equalsNoCase(page->text("Caption"), m_pagesBefore[i]) &&
                std::find(ordered.begin(), ordered.end(), page) == ordered.end()) {
                ordered[i] = page;
                page = nullptr;
                break;
            }
    }
    for (vcl::Component* page : ordered)
        if (page)
            page->bringToFront();
    if (m_delta)
        m_delta->restore(true);
    if (notebook->integer("PageIndex") != m_pageIndexBefore)
        notebook->setInteger("PageIndex", m_pageIndexBefore);
    notebook->notifyPropertyChanged("Pages");
    notebook->notifyControlsChanged();
}

void NotebookPagesCommand::redo()
{
    if (m_applied) {
        m_applied = false;
        return;
    }
    if (vcl::Component* notebook = m_notebook.resolve(m_form))
        edit(*notebook);
}

} // namespace designer::inspector
