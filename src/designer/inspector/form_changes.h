// The changes the inspector, the quick edit menu and the property editors make to a form: values
// typed or picked for one property of several components at once, several values of one dialog, and
// the notebook page list. The designer runs each one as one undo step (InspectorHost::changeForm).
//
// A change of values is all or nothing: when the model refuses one value (a bad number, a name that
// is taken), every component gets back the values it had, side effects included (a new Font.Size
// also changed Font.Height, a rename renamed the references to the component).
#pragma once

#include "vcl/component.h"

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
// Components are found again by their names and places on the form, so a delta still finds them
// after they were deleted and read back.
class FormDelta : private vcl::ComponentObserver {
public:
    // Remembers every component of the form before a change.
    explicit FormDelta(vcl::Component& form);
    ~FormDelta() override;
    FormDelta(const FormDelta&) = delete;
    FormDelta& operator=(const FormDelta&) = delete;

    // Compares with the form after the change and keeps only what changed. True when anything did.
    bool finish();
    // Puts the values before (undo) or after (redo) back into `form` (the form the delta was made on,
    // or the same form read back) and tells the observers.
    void restore(vcl::Component& form, bool before);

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

// Applies the assignments of every target in order, as one change: on the first error every
// component is put back as it was (side effects included) and the error (platform::Error, with the
// message to show) passes on.
void applyAssignments(vcl::Component& form, const std::vector<TargetChange>& changes);

// The notebook page editor's result: pages whose names are no longer among `names` (compared without
// regard to case) are deleted with their contents; names that are not yet pages are added as empty
// pages at the end, in their order; the other pages keep their places and contents, whatever order
// the names come in. The page that was active stays active while it exists.
void editNotebookPages(vcl::Component& notebook, const std::vector<std::string>& names);

// The page names of a notebook, in page order.
std::vector<std::string> notebookPageNames(const vcl::Component& notebook);

} // namespace designer::inspector
