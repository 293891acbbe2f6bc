// The objects scripts hold, as the interpreter sees them.
//
// A component of the form is its model component: ComponentObject refers to the vcl::Component that
// the form tree owns, so a property a script writes is a model write that every view follows. Each
// component has exactly one ComponentObject (ObjectTable), so `Sender = Button1` compares as scripts
// expect; when the component goes away its object is marked freed and calls through it fail.
//
// A nested object of a component (Label1.Font, Shape1.Brush) is reached by its path from the
// component and resolved at every access, so it follows the component's own rules (ParentFont ...).
// Objects a script makes itself (TFont.Create) keep their own values.
#pragma once

#include "pascal/bindings.h"
#include "pascal/value.h"
#include "vcl/component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace player {

// An object whose published values live in the component model.
class ModelObject : public pascal::HostObject {
public:
    virtual const vcl::ClassInfo& modelClass() const = 0;
    // The value of a property (effective value, following the parent where the model says so).
    virtual vcl::Value read(const vcl::PropInfo& prop) const = 0;
    virtual void write(const vcl::PropInfo& prop, const vcl::Value& value) = 0;
    // The component the values belong to (nullptr for an object of the script's own).
    virtual vcl::Component* component() const = 0;
    // The path of this object inside its component ("" for the component, "Font" for its font).
    virtual std::string path() const = 0;
};

class ComponentObject final : public ModelObject {
public:
    explicit ComponentObject(vcl::Component& c) : m_component(&c) {}
    std::string_view className() const override;
    void scriptFree() override;

    const vcl::ClassInfo& modelClass() const override;
    vcl::Value read(const vcl::PropInfo& prop) const override;
    void write(const vcl::PropInfo& prop, const vcl::Value& value) override;
    vcl::Component* component() const override { return m_component; }
    std::string path() const override { return {}; }

    // The model component; throws "Object already freed" once it is gone.
    vcl::Component& get() const;
    // Called when the model component goes away.
    void detach();

private:
    vcl::Component* m_component;
    std::string m_className; // kept for messages after the component went away
};

// A persistent object inside a component, reached by its path.
class NestedObject final : public ModelObject {
public:
    NestedObject(pascal::ObjectRef owner, std::string path, const vcl::ClassInfo& cls)
        : m_owner(std::move(owner)), m_path(std::move(path)), m_class(&cls)
    {}
    std::string_view className() const override { return m_class->name; }
    void scriptFree() override {} // belongs to its component

    const vcl::ClassInfo& modelClass() const override { return *m_class; }
    vcl::Value read(const vcl::PropInfo& prop) const override;
    void write(const vcl::PropInfo& prop, const vcl::Value& value) override;
    vcl::Component* component() const override;
    std::string path() const override { return m_path; }

private:
    pascal::ObjectRef m_owner; // the ComponentObject
    std::string m_path;
    const vcl::ClassInfo* m_class;
};

// A persistent object a script made (TFont.Create, TBrush.Create): values of its own.
class OwnPersistentObject final : public ModelObject {
public:
    explicit OwnPersistentObject(const vcl::ClassInfo& cls);
    std::string_view className() const override { return m_object->classInfo().name; }

    const vcl::ClassInfo& modelClass() const override { return m_object->classInfo(); }
    vcl::Value read(const vcl::PropInfo& prop) const override;
    void write(const vcl::PropInfo& prop, const vcl::Value& value) override;
    vcl::Component* component() const override { return nullptr; }
    std::string path() const override { return {}; }
    vcl::Persistent& persistent() { return *m_object; }

private:
    std::unique_ptr<vcl::Persistent> m_object;
};

// Copies every published value of `from` to `to` (TFont.Assign, Label1.Font := Label2.Font).
void assignModelObject(ModelObject& to, const ModelObject& from);

// The one ComponentObject of each component of a form, made on first use. It watches the form so an
// object whose component goes away is marked freed.
class ObjectTable : private vcl::ComponentObserver {
public:
    explicit ObjectTable(vcl::Component& form);
    ~ObjectTable() override;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    vcl::Component& form() const { return *m_form; }
    // Told before a component's object is marked freed.
    void setRemovalListener(std::function<void(vcl::Component&)> listener)
    {
        m_removal = std::move(listener);
    }
    pascal::Value objectOf(vcl::Component* component); // nil for nullptr
    // The component of a script value (nil gives nullptr; another kind of object fails).
    vcl::Component* componentOf(const pascal::Value& value) const;

private:
    void componentRemoving(vcl::Component& component) override;

    vcl::Component* m_form;
    std::unordered_map<vcl::Component*, pascal::ObjectRef> m_objects;
    std::function<void(vcl::Component&)> m_removal;
};

// The ModelObject of a call's self, or a run-time error naming the member.
ModelObject& modelSelf(const pascal::HostCall& call);
// The model component of a call's self (a component object), or a run-time error.
vcl::Component& componentSelf(const pascal::HostCall& call);

} // namespace player
