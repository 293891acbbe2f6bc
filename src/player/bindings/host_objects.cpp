// Script objects over the component model; see host_objects.h.
#include "player/bindings/host_objects.h"

#include "pascal/runtime_error.h"
#include "vcl/class_registry.h"

namespace player {

// ---- ComponentObject -------------------------------------------------------------------------------

std::string_view ComponentObject::className() const
{
    // While the component is attached its model class gives the name; after detach() the name
    // saved there is used, so error messages can still name the class of a freed object.
    return m_component ? std::string_view(m_component->classInfo().name) : std::string_view(m_className);
}

vcl::Component& ComponentObject::get() const
{
    // Both tests are needed: detach() clears m_component, but a freed form keeps its pointer and
    // is refused only through freed().
    if (!m_component || freed())
        throw pascal::RuntimeError("Object already freed");
    return *m_component;
}

void ComponentObject::detach()
{
    // The class name is saved before the pointer is dropped, because className() can no longer
    // reach the model afterwards.
    if (m_component)
        m_className = m_component->classInfo().name;
    m_component = nullptr;
    markFreed();
}

void ComponentObject::scriptFree()
{
    vcl::Component& c = get();
    // A component without an owner is the form. It stays alive and keeps its pointer, so only
    // freed() makes later calls through this object fail.
    if (!c.owner()) {
        // The form goes with the run; freeing it only ends what scripts can do with it.
        markFreed();
        return;
    }
    vcl::Component::destroy(c); // the table hears of it and detaches this object
    // When this runs a second time, m_component is already null, so the class name saved by the
    // first run stays.
    detach();
}

const vcl::ClassInfo& ComponentObject::modelClass() const
{
    return get().classInfo();
}

vcl::Value ComponentObject::read(const vcl::PropInfo& prop) const
{
    vcl::Component& c = get();
    return c.propertyValue(c, prop);
}

void ComponentObject::write(const vcl::PropInfo& prop, const vcl::Value& value)
{
    vcl::Component& c = get();
    c.setPropertyValue(c, prop, value, prop.name);
}

// ---- NestedObject ----------------------------------------------------------------------------------

vcl::Component* NestedObject::component() const
{
    // m_owner is always a ComponentObject here, and get() throws "Object already freed" once that
    // component is gone, so a nested object fails together with its component.
    return &static_cast<ComponentObject*>(m_owner.get())->get();
}

vcl::Value NestedObject::read(const vcl::PropInfo& prop) const
{
    // The path is built again at every access; for example, path "Font" and property "Color" give
    // "Font.Color".
    return component()->value(m_path + "." + prop.name);
}

void NestedObject::write(const vcl::PropInfo& prop, const vcl::Value& value)
{
    component()->setValue(m_path + "." + prop.name, value);
}

// ---- OwnPersistentObject ---------------------------------------------------------------------------

OwnPersistentObject::OwnPersistentObject(const vcl::ClassInfo& cls)
    : m_object(std::make_unique<vcl::Persistent>(cls))
{}

vcl::Value OwnPersistentObject::read(const vcl::PropInfo& prop) const
{
    return m_object->storedValue(prop);
}

void OwnPersistentObject::write(const vcl::PropInfo& prop, const vcl::Value& value)
{
    vcl::Value v;
    std::string error;
    // On a failed conversion the error text is thrown and nothing is stored.
    if (!vcl::coerceValue(*prop.type, value, v, error))
        throw pascal::RuntimeError(error);
    m_object->storeValue(prop, std::move(v));
    // The font's two measures of one size: points at 96 pixels per inch and the height in pixels.
    if (m_object->classInfo().inheritsFrom("TFont")) {
        const vcl::ClassInfo& cls = m_object->classInfo();
        if (prop.name == "Size") {
            if (const vcl::PropInfo* h = cls.findProperty("Height"))
                m_object->storeValue(*h, vcl::Value::integerValue(-(v.integer * 96 + 36) / 72));
        } else if (prop.name == "Height") {
            if (const vcl::PropInfo* s = cls.findProperty("Size")) {
                const std::int64_t h = v.integer < 0 ? -v.integer : v.integer;
                // A sign on Height is ignored. Height -13 gives (936+48)/96 = 10, so the two
                // formulas round-trip for that value.
                m_object->storeValue(*s, vcl::Value::integerValue((h * 72 + 48) / 96));
            }
        }
    }
}

void assignModelObject(ModelObject& to, const ModelObject& from)
{
    const vcl::ClassInfo& target = to.modelClass();
    for (const vcl::PropInfo* p : from.modelClass().properties) {
        // Source properties that are unpublished, read-only or events are skipped. Class-typed
        // ones on either side are skipped too, so nested objects are not copied.
        if (!p->isPublished() || p->readOnly || p->type->kind == vcl::TypeKind::Method)
            continue;
        const vcl::PropInfo* q = target.findProperty(p->name);
        if (!q || q->readOnly || q->type->kind == vcl::TypeKind::Class ||
            p->type->kind == vcl::TypeKind::Class)
            continue;
        // If Size were also copied, an own TFont could get its Height rewritten from the rounded
        // points: Height -14 gives Size 11, and Size 11 writes Height back as -15.
        if (p->name == "Size" && target.inheritsFrom("TFont"))
            continue; // Height carries it
        to.write(*q, from.read(*p));
    }
}

// ---- ObjectTable -----------------------------------------------------------------------------------

ObjectTable::ObjectTable(vcl::Component& form) : m_form(&form)
{
    // The table is registered with the form so that componentRemoving is called for the form's
    // components.
    form.addObserver(this);
}

ObjectTable::~ObjectTable()
{
    m_form->removeObserver(this);
    // Objects that scripts still hold are detached, so they fail with "Object already freed"
    // instead of keeping pointers the table no longer watches.
    for (auto& [component, ref] : m_objects)
        static_cast<ComponentObject*>(ref.get())->detach();
}

pascal::Value ObjectTable::objectOf(vcl::Component* component)
{
    if (!component)
        return pascal::Value::nilObject();
    auto it = m_objects.find(component);
    if (it == m_objects.end())
        it = m_objects.emplace(component, pascal::ObjectRef(new ComponentObject(*component))).first;
    return it->second.value();
}

vcl::Component* ObjectTable::componentOf(const pascal::Value& value) const
{
    pascal::HostObject* o = value.asObject();
    if (!o)
        return nullptr;
    auto* c = dynamic_cast<ComponentObject*>(o);
    // A script object that is not a component is a cast error. A freed component throws from
    // get().
    if (!c)
        throw pascal::RuntimeError("Invalid type cast");
    return &c->get();
}

void ObjectTable::componentRemoving(vcl::Component& component)
{
    // The listener runs before the object is detached, as the header promises.
    if (m_removal)
        m_removal(component);
    auto it = m_objects.find(&component);
    if (it == m_objects.end())
        return;
    static_cast<ComponentObject*>(it->second.get())->detach();
    // Once erased, a later objectOf for this address makes a new object instead of returning the
    // freed one.
    m_objects.erase(it);
}

// ---- helpers ---------------------------------------------------------------------------------------

ModelObject& modelSelf(const pascal::HostCall& call)
{
    auto* m = dynamic_cast<ModelObject*>(call.object());
    // A call with no self object also ends here, since dynamic_cast of a null pointer gives null.
    if (!m)
        throw pascal::RuntimeError("Invalid type cast");
    return *m;
}

vcl::Component& componentSelf(const pascal::HostCall& call)
{
    // Only component objects pass; a nested object or a script's own object gives "Invalid type
    // cast".
    auto* c = dynamic_cast<ComponentObject*>(call.object());
    if (!c)
        throw pascal::RuntimeError("Invalid type cast");
    return c->get();
}

} // namespace player
