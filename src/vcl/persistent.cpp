// Value storage of the component model's instances.
#include "vcl/persistent.h"

#include "vcl/component.h"

#include <algorithm>

namespace vcl {

namespace {

// Applies the nested initial values a class gives ("Font.Height" = -13) to the nested objects.
void applyNestedInitial(Persistent& obj, std::string_view path, const Value& v)
{
    // The path is split at its first dot: for "Font.Height" the part "Font" names a property of
    // this object and "Height" is passed on to Font's nested object, and without a dot `substr(0,
    // npos)` is the whole path. A name no property knows is dropped without error.
    const auto dot = path.find('.');
    const PropInfo* p = obj.classInfo().findProperty(path.substr(0, dot));
    if (!p)
        return;
    if (dot == std::string_view::npos) {
        obj.storeValue(*p, v);
        return;
    }
    // When the leading property holds no nested object, the rest of the path has nowhere to go and
    // the value is dropped.
    if (Persistent* n = obj.nested(*p))
        applyNestedInitial(*n, path.substr(dot + 1), v);
}

} // namespace

Persistent::Persistent(const ClassInfo& cls, Persistent* container, const PropInfo* containerProperty)
    : m_class(&cls), m_container(container), m_containerProperty(containerProperty)
{
    // Nested objects are made for every slot whose property is of class type with role Object, and
    // slots without a property are skipped. They must all exist before the loop below runs, since
    // the nested initial values are stored into them.
    for (int s = 0; s < cls.slotCount(); ++s) {
        const PropInfo* p = cls.propertyAtSlot(s);
        if (p && p->type->kind == TypeKind::Class && p->classRole() == ClassRole::Object)
            m_nested.push_back({s, std::make_unique<Persistent>(*p->type->classInfo, this, p)});
    }
    for (const auto& init : cls.nestedInitials())
        applyNestedInitial(*this, init.name, init.value);
}

Persistent::~Persistent() = default;

Component* Persistent::owningComponent()
{
    Persistent* p = this;
    // Climbs the container chain, so a nested object inside a nested object still reaches its
    // component. If the chain ends without a component, the null pointer comes back unchanged
    // through the cast.
    while (p && !p->isComponent())
        p = p->m_container;
    return static_cast<Component*>(p);
}

const Component* Persistent::owningComponent() const
{
    return const_cast<Persistent*>(this)->owningComponent();
}

const Persistent::Slot* Persistent::findSlot(int slot) const
{
    // `m_values` is kept sorted by slot (see `storeValue`), which is what makes this binary search
    // valid.
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), slot,
                                     [](const Slot& s, int v) { return s.slot < v; });
    return it != m_values.end() && it->slot == slot ? &*it : nullptr;
}

const Value& Persistent::storedValue(const PropInfo& prop) const
{
    // Values are keyed by the root property's slot, so a property and its root read and write the
    // same storage.
    if (const Slot* s = findSlot(prop.root->slot))
        return s->value;
    return m_class->initialValue(prop);
}

void Persistent::storeValue(const PropInfo& prop, Value value)
{
    const int slot = prop.root->slot;
    // Inserting at the lower bound keeps the vector sorted. An existing slot is overwritten, so a
    // slot never appears twice.
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), slot,
                                     [](const Slot& s, int v) { return s.slot < v; });
    if (it != m_values.end() && it->slot == slot)
        it->value = std::move(value);
    else
        m_values.insert(it, Slot{slot, std::move(value)});
}

bool Persistent::hasOwnValue(const PropInfo& prop) const
{
    return findSlot(prop.root->slot) != nullptr;
}

void Persistent::clearOwnValue(const PropInfo& prop)
{
    const int slot = prop.root->slot;
    // Once the value is erased, `storedValue` falls back to the class's initial value.
    std::erase_if(m_values, [slot](const Slot& s) { return s.slot == slot; });
}

Persistent* Persistent::nested(const PropInfo& prop) const
{
    for (const auto& n : m_nested)
        if (n.slot == prop.root->slot)
            return n.object.get();
    return nullptr;
}

void Persistent::assignFrom(const Persistent& other)
{
    assign(other, true);
}

void Persistent::assignKnownValuesFrom(const Persistent& other)
{
    assign(other, false);
}

void Persistent::assign(const Persistent& other, bool withUnknown)
{
    // The value vector is replaced whole, so a slot this object set and `other` did not goes back
    // to its initial value. Nested objects are assigned in place, matched by slot, so pointers to
    // them stay valid. The flag is passed down, so nested objects also keep or take unknown
    // properties as this one does.
    m_values = other.m_values;
    for (auto& n : m_nested)
        for (const auto& o : other.m_nested)
            if (o.slot == n.slot)
                n.object->assign(*o.object, withUnknown);
    if (withUnknown)
        m_unknown = other.m_unknown;
}

bool Persistent::sameValuesAs(const Persistent& other) const
{
    if (m_class != other.m_class)
        return false;
    // Compares effective values (own or initial), so a value set equal to the initial value counts
    // as the same as one never set. Equal classes give the same slots, so `other.nested` exists
    // wherever `nested` does.
    for (int s = 0; s < m_class->slotCount(); ++s) {
        const PropInfo* p = m_class->propertyAtSlot(s);
        if (!p)
            continue;
        if (Persistent* n = nested(*p)) {
            if (!n->sameValuesAs(*other.nested(*p)))
                return false;
        } else if (!(storedValue(*p) == other.storedValue(*p))) {
            return false;
        }
    }
    // Unknown properties must match in content and order.
    return m_unknown == other.m_unknown;
}

} // namespace vcl
