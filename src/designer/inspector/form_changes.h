// The changes the inspector, the quick edit menu and the property editors make to a form, as undo
// commands: values typed or picked for one property of several components at once, several values
// of one dialog, and the notebook page list.
//
// A command is applied when it is made (apply() throws platform::Error with the message to show,
// after putting everything back), then pushed on the form's undo stack; the first redo() that the
// stack runs does nothing. Undo and redo put back exactly the values each touched component had,
// side effects included (a new Font.Size also changed Font.Height, a rename renamed the references
// to the component), and tell the form's observers. Components are found again by their names and
// places on the form, so a command still finds them after another command deleted and restored them.
#pragma once

#include "vcl/component.h"

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace designer::inspector {

// Where a component is on its form: the path of names (or places among the owner's components, for
// unnamed ones such as notebook pages) from the form down to it.
class ComponentAddress {
public:
    ComponentAddress() = default;
    explicit ComponentAddress(const vcl::Component& component);
    vcl::Component* resolve(vcl::Component& form) const;

private:
    struct Step {
        std::string name; // empty: use `index`
        int index = -1;
    };
    std::vector<Step> m_steps;
};

// One property set from what the user typed or picked (validated by the model), or to a value a
// dialog produced.
struct Assignment {
    std::string path;
    std::string element; // a set element: text "True" or "False"
    std::optional<std::string> text;
    vcl::Value value;

    static Assignment fromText(std::string path, std::string text, std::string element = {});
    static Assignment fromValue(std::string path, vcl::Value value);
};

// What a change did to the form: the components it touched with their values before and after.
class FormDelta : private vcl::ComponentObserver {
public:
    // Remembers every component of the form before a change.
    explicit FormDelta(vcl::Component& form);
    ~FormDelta() override;
    FormDelta(const FormDelta&) = delete;
    FormDelta& operator=(const FormDelta&) = delete;

    // Compares with the form after the change and keeps only what changed. True when anything did.
    bool finish();
    // Puts the values before (undo) or after (redo) back and tells the observers.
    void restore(bool before);

private:
    struct Entry;
    // A component deleted by the change leaves no entry (its memory may hold a new one by then).
    void componentRemoving(vcl::Component& component) override;

    vcl::Component& m_form;
    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_watching = false;
};

// The assignments for one component.
struct TargetChange {
    vcl::Component* component = nullptr;
    std::vector<Assignment> assignments;
};

// Sets one or several properties of one or several components as one step.
class PropertyChangeCommand : public QUndoCommand {
public:
    // The same assignments for every target.
    PropertyChangeCommand(vcl::Component& form, const std::vector<vcl::Component*>& targets,
                          const std::vector<Assignment>& assignments, const QString& text = {});
    PropertyChangeCommand(vcl::Component& form, std::vector<TargetChange> changes, const QString& text = {});
    ~PropertyChangeCommand() override;

    // Applies the assignments of every target in order; on the first error puts everything back and
    // throws it. False when nothing changed (the command need not be pushed).
    bool apply();

    void undo() override;
    void redo() override;

private:
    vcl::Component& m_form;
    std::vector<TargetChange> m_changes;
    std::unique_ptr<FormDelta> m_delta;
    bool m_applied = false;
};

// The notebook page editor's result: pages whose names are no longer among `names` (compared
// without regard to case) are deleted with their contents; names that are not yet pages are added as
// empty pages at the end, in their order; the other pages keep their places and contents. The page
// that was active stays active while it exists.
class NotebookPagesCommand : public QUndoCommand {
public:
    NotebookPagesCommand(vcl::Component& form, vcl::Component& notebook, std::vector<std::string> names);
    ~NotebookPagesCommand() override;

    bool apply(); // false when the pages stayed as they were
    void undo() override;
    void redo() override;

private:
    struct Removed;
    void edit(vcl::Component& notebook);

    vcl::Component& m_form;
    ComponentAddress m_notebook;
    std::vector<std::string> m_names;
    std::vector<std::string> m_pagesBefore;          // page captions before
    std::vector<std::unique_ptr<Removed>> m_removed; // the pages the edit deleted, to rebuild them
    std::unique_ptr<FormDelta> m_delta;              // references to the deleted pages' controls
    std::int64_t m_pageIndexBefore = 0;
    bool m_applied = false;
};

// The page names of a notebook, in page order.
std::vector<std::string> notebookPageNames(const vcl::Component& notebook);

} // namespace designer::inspector
