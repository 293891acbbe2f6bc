// Model values and script values; see model_values.h.
#include "player/bindings/model_values.h"

#include "pascal/runtime_error.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

namespace player {

pascal::Value makePoint(std::int64_t x, std::int64_t y)
{
    // The fields are X then Y, and the new record rep is handed to v by adoptRec.
    pascal::RecRep* r = pascal::rep::newRec(2);
    r->fields()[0] = pascal::Value::integer(x);
    r->fields()[1] = pascal::Value::integer(y);
    pascal::Value v;
    v.adoptRec(r);
    return v;
}

pascal::Value makeRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    pascal::RecRep* r = pascal::rep::newRec(4);
    // Field order is Left, Top, Right, Bottom, so makeRect(0, 0, 100, 50) gives a 100 by 50
    // rectangle.
    const std::int64_t f[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        r->fields()[i] = pascal::Value::integer(f[i]);
    pascal::Value v;
    v.adoptRec(r);
    return v;
}

std::int64_t recordField(const pascal::Value& record, std::size_t index)
{
    // A value that is not a record, or an index past its fields, reads as 0 rather than raising an
    // error.
    if (record.tag() != pascal::Tag::Record || index >= record.length())
        return 0;
    return record.element(index).asInt();
}

pascal::Value makeSetFromBits(std::uint64_t bits)
{
    pascal::Value v;
    if (bits == 0) {
        // An empty set is a null rep; setBits reads it back as 0.
        v.adoptSet(nullptr);
        return v;
    }
    pascal::SetRep* s = pascal::rep::newSet();
    // Only the first 64-bit word is used. makeSet drops ordinals outside 0..63, so {1, 3} gives
    // bits 1010 binary, which is 10.
    s->bits[0] = bits;
    v.adoptSet(s);
    return v;
}

pascal::Value makeSet(std::initializer_list<int> ordinals)
{
    std::uint64_t bits = 0;
    for (int o : ordinals)
        if (o >= 0 && o < 64)
            bits |= std::uint64_t(1) << o;
    return makeSetFromBits(bits);
}

std::uint64_t setBits(const pascal::Value& set)
{
    // A non-set value or an empty set gives 0; members past the first word are not returned.
    if (set.tag() != pascal::Tag::Set || !set.rawSet())
        return 0;
    return set.rawSet()->bits[0];
}

pascal::Value scriptValue(const vcl::Value& value, const vcl::TypeInfo& type)
{
    switch (type.kind) {
    case vcl::TypeKind::Integer:
    case vcl::TypeKind::Int64: {
        std::int64_t v = value.integer;
        // A value stored as an identifier is turned into a number by its type; value.integer is
        // the starting value.
        if (value.tag == vcl::ValueTag::Ident)
            type.valueOfIdent(value.text, v);
        return pascal::Value::integer(v);
    }
    case vcl::TypeKind::Char:
        if (value.isString())
            return pascal::Value::character(value.text.empty() ? '\0' : value.text[0]);
        return pascal::Value::integer(value.integer);
    case vcl::TypeKind::Boolean:
        // Only the True tag gives true; every other tag reads as false.
        return pascal::Value::boolean(value.tag == vcl::ValueTag::True);
    case vcl::TypeKind::Enumeration:
        // An unknown name gives a negative index, which std::max turns into the first element.
        return pascal::Value::integer(std::max(0, type.elementIndex(value.text)));
    case vcl::TypeKind::Set: {
        std::uint64_t bits = 0;
        if (type.elementType)
            for (const std::string& e : value.elements) {
                const int i = type.elementType->elementIndex(e);
                // Names the element type does not know, and positions of 64 or more, are left out
                // of the set.
                if (i >= 0 && i < 64)
                    bits |= std::uint64_t(1) << i;
            }
        return makeSetFromBits(bits);
    }
    case vcl::TypeKind::String:
        return pascal::Value::string(value.text);
    case vcl::TypeKind::Float:
        // A float stored as an integer, such as 2, reads as 2.0.
        return pascal::Value::real(value.isInteger() ? static_cast<double>(value.integer) : value.real);
    case vcl::TypeKind::Class:
    case vcl::TypeKind::Method:
        break;
    }
    // Class and event properties give an empty value here; readProperty deals with class types
    // before calling this.
    return {};
}

vcl::Value modelValue(const pascal::Value& value, const vcl::TypeInfo& type)
{
    switch (type.kind) {
    case vcl::TypeKind::Integer:
    case vcl::TypeKind::Int64:
        return vcl::Value::integerValue(value.asInt());
    case vcl::TypeKind::Char:
        if (value.tag() == pascal::Tag::Str)
            return vcl::Value::string(value.str().substr(0, 1));
        // A number becomes one character, so 65 gives "A". A string keeps at most its first
        // character, and an empty string stays empty.
        return vcl::Value::string(std::string(1, static_cast<char>(value.asInt())));
    case vcl::TypeKind::Boolean:
        return vcl::Value::boolean(value.asBool());
    case vcl::TypeKind::Enumeration: {
        const std::int64_t i = value.asInt();
        // The ordinal must lie within the element list; 3 on a type with three elements is an
        // error.
        if (i < 0 || i >= static_cast<std::int64_t>(type.elements.size()))
            throw pascal::RuntimeError("Invalid property value");
        return vcl::Value::ident(type.elements[static_cast<std::size_t>(i)]);
    }
    case vcl::TypeKind::Set: {
        std::vector<std::string> names;
        if (type.elementType)
            for (std::size_t i = 0; i < type.elementType->elements.size() && i < 256; ++i)
                if (value.setContains(static_cast<int>(i)))
                    names.push_back(type.elementType->elements[i]);
        return vcl::Value::set(std::move(names));
    }
    case vcl::TypeKind::String:
        return vcl::Value::string(value.asString());
    case vcl::TypeKind::Float:
        return vcl::Value::extended(value.asFloat());
    case vcl::TypeKind::Class:
    case vcl::TypeKind::Method:
        break;
    }
    throw pascal::RuntimeError("Invalid property value");
}

namespace {

std::string childPath(const ModelObject& object, const vcl::PropInfo& prop)
{
    const std::string base = object.path();
    // For a component the path is empty, so the result is just the property name; for a nested
    // object at "Font", property X gives "Font.X".
    return base.empty() ? prop.name : base + "." + prop.name;
}

vcl::Component& owningComponent(const ModelObject& object, const vcl::PropInfo& prop)
{
    vcl::Component* c = object.component();
    // Objects a script made itself have no component, so their class-typed properties cannot be
    // resolved and the error names the property and the class.
    if (!c)
        throw pascal::RuntimeError("Property " + prop.name + " is not available on " +
                                   std::string(object.className()));
    return *c;
}

} // namespace

pascal::Value readProperty(Runtime& rt, ModelObject& object, const vcl::PropInfo& prop)
{
    if (prop.type->kind != vcl::TypeKind::Class)
        return scriptValue(object.read(prop), *prop.type);
    switch (prop.classRole()) {
    case vcl::ClassRole::Object:
        return rt.nestedOf(owningComponent(object, prop), childPath(object, prop), *prop.type->classInfo);
    case vcl::ClassRole::Strings:
        return rt.stringsOf(owningComponent(object, prop), childPath(object, prop));
    case vcl::ClassRole::Picture:
    case vcl::ClassRole::Graphic:
        return pictureOf(rt, owningComponent(object, prop), childPath(object, prop), prop);
    case vcl::ClassRole::Reference:
        // referenced() gives the component named by the stored value, or null, which objectOf
        // turns into nil.
        return rt.objects().objectOf(owningComponent(object, prop).referenced(childPath(object, prop)));
    case vcl::ClassRole::Collection:
        break;
    }
    throw pascal::RuntimeError("Property " + prop.name + " is not available to scripts");
}

void writeProperty(Runtime& rt, ModelObject& object, const vcl::PropInfo& prop, const pascal::Value& value)
{
    // The read-only check comes before any conversion, for every kind of property.
    if (prop.readOnly)
        throw pascal::RuntimeError("Property " + prop.name + " is read-only");
    if (prop.type->kind != vcl::TypeKind::Class) {
        object.write(prop, modelValue(value, *prop.type));
        return;
    }
    switch (prop.classRole()) {
    case vcl::ClassRole::Object: {
        auto* from = value.objectAs<ModelObject>();
        if (!from)
            throw pascal::RuntimeError("Invalid property value");
        // The nested object is not replaced; the source's values are copied into the one the
        // component already has, as in Label1.Font := Label2.Font.
        const pascal::Value target = readProperty(rt, object, prop);
        assignModelObject(*target.objectAs<ModelObject>(), *from);
        return;
    }
    case vcl::ClassRole::Strings: {
        auto* from = value.objectAs<StringsObject>();
        if (!from)
            throw pascal::RuntimeError("Invalid property value");
        const pascal::Value target = readProperty(rt, object, prop);
        // The target list takes over the source's contents; the property keeps its own strings
        // object.
        target.objectAs<StringsObject>()->assign(*from);
        return;
    }
    case vcl::ClassRole::Picture:
    case vcl::ClassRole::Graphic: {
        const pascal::Value target = readProperty(rt, object, prop);
        // A nil source empties the target picture.
        assignPicture(target, value);
        return;
    }
    case vcl::ClassRole::Reference: {
        // A value that is not a component fails inside componentOf; nil gives nullptr and stores a
        // nil reference.
        vcl::Component* c = rt.objects().componentOf(value);
        if (c && c->name().empty())
            throw pascal::RuntimeError("A component without a name cannot be referenced");
        // A reference is stored as the component's name, which is why a component without a name
        // is refused above.
        object.write(prop, c ? vcl::Value::ident(c->name()) : vcl::Value::nil());
        return;
    }
    case vcl::ClassRole::Collection:
        break;
    }
    throw pascal::RuntimeError("Property " + prop.name + " is not available to scripts");
}

} // namespace player
