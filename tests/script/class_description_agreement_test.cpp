// The two descriptions of a component class agree where they overlap: the component model's class
// table (what forms stream and the inspectors show) and the script's class imports (what scripts
// compile against) give every published property that a script can name the same type. Type names
// may differ where one side uses an alias (TCaption and string): what must agree is the type itself,
// its kind and, for enumerations and sets, the elements in order, since scripts compare and store
// their ordinal values. A published subrange (TBorderStyle = bsNone..bsSingle) may be declared to
// scripts as the enumeration it is taken from: its elements are then the first ones of the script's.
//
// A property takes its type as it was declared when the property registered (a type declared again
// later under the same name is another type), so the declarations are replayed in their order.
#include "platform/text_encoding.h"
#include "script/declaration_sequence.h"
#include "script/interface_model.h"
#include "vcl/class_registry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace script;

namespace {

struct Shape {
    enum Kind { Integer, Boolean, Char, String, Float, Enumeration, Set, Class, Other } kind = Other;
    std::vector<std::string> elements; // Enumeration, Set: upper case, in order
    std::string className;             // Class: upper case

    std::string text() const
    {
        static const char* const names[] = {"integer",     "boolean", "char",  "string", "float",
                                            "enumeration", "set",     "class", "other"};
        std::string t = names[kind];
        if (kind == Class)
            t += " " + className;
        if (!elements.empty()) {
            t += " (";
            for (std::size_t i = 0; i < elements.size(); ++i)
                t += (i ? ", " : "") + elements[i];
            t += ")";
        }
        return t;
    }
    bool operator==(const Shape&) const = default;
};

std::vector<std::string> upperAll(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(platform::toUpperAscii(n));
    return out;
}

Shape ofModel(const vcl::TypeInfo& t)
{
    Shape s;
    switch (t.kind) {
    case vcl::TypeKind::Integer:
    case vcl::TypeKind::Int64:
        s.kind = Shape::Integer;
        break;
    case vcl::TypeKind::Boolean:
        s.kind = Shape::Boolean;
        break;
    case vcl::TypeKind::Char:
        s.kind = Shape::Char;
        break;
    case vcl::TypeKind::String:
        s.kind = Shape::String;
        break;
    case vcl::TypeKind::Float:
        s.kind = Shape::Float;
        break;
    case vcl::TypeKind::Enumeration:
        s.kind = Shape::Enumeration;
        s.elements = upperAll(t.elements);
        break;
    case vcl::TypeKind::Set:
        s.kind = Shape::Set;
        s.elements = t.elementType ? upperAll(t.elementType->elements) : std::vector<std::string>{};
        break;
    case vcl::TypeKind::Class:
        s.kind = Shape::Class;
        s.className = t.classInfo ? platform::toUpperAscii(t.classInfo->name) : std::string();
        break;
    case vcl::TypeKind::Method:
        break;
    }
    return s;
}

std::vector<std::string> enumerationElements(const std::string& text)
{
    std::vector<std::string> out;
    std::string inner = text.substr(text.find('(') + 1);
    inner = inner.substr(0, inner.find(')'));
    std::istringstream in(inner);
    for (std::string item; std::getline(in, item, ',');) {
        const auto b = item.find_first_not_of(" \t");
        const auto e = item.find_last_not_of(" \t");
        if (b != std::string::npos)
            out.push_back(platform::toUpperAscii(item.substr(b, e - b + 1)));
    }
    return out;
}

bool oneOf(const std::string& upper, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (upper == n)
            return true;
    return false;
}

// The type a script type name stands for, through its aliases.
Shape ofScript(const InterfaceModel& model, std::string name, int depth = 0)
{
    Shape s;
    const std::string upper = platform::toUpperAscii(name);
    if (oneOf(upper, {"INTEGER", "LONGINT", "CARDINAL", "LONGWORD", "BYTE", "WORD", "SMALLINT", "SHORTINT",
                      "INT64", "DWORD"}))
        s.kind = Shape::Integer;
    else if (upper == "BOOLEAN")
        s.kind = Shape::Boolean;
    else if (oneOf(upper, {"CHAR", "ANSICHAR", "WIDECHAR"}))
        s.kind = Shape::Char;
    else if (oneOf(upper, {"STRING", "ANSISTRING", "WIDESTRING", "UNICODESTRING"}))
        s.kind = Shape::String;
    else if (oneOf(upper, {"SINGLE", "DOUBLE", "EXTENDED", "CURRENCY", "REAL", "TDATETIME"}))
        s.kind = Shape::Float;
    else if (model.findClass(name)) {
        s.kind = Shape::Class;
        s.className = upper;
    } else if (const TypeEntry* t = model.findType(name); t && depth < 16) {
        const std::string text = t->text;
        const auto first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text[first] == '(') {
            s.kind = Shape::Enumeration;
            s.elements = enumerationElements(text);
        } else if (platform::toUpperAscii(text).rfind("SET OF ", first) == first) {
            const Shape of = ofScript(model, text.substr(first + 7), depth + 1);
            s.kind = Shape::Set;
            s.elements = of.elements;
        } else if (text.find_first_of("( ;:") == std::string::npos) {
            return ofScript(model, text, depth + 1);
        }
    }
    return s;
}

} // namespace

namespace {

// The type of every property of the script interface as it registered, by "CLASS.PROPERTY".
std::map<std::string, Shape> scriptPropertyShapes()
{
    std::map<std::string, Shape> shapes;
    InterfaceModel replay;
    std::string current;
    for (const DeclGroup& group : systemDeclarations()) {
        for (const Decl& row : group.decls) {
            if (row.kind == DeclKind::Class)
                current = platform::toUpperAscii(row.name);
            if (row.kind == DeclKind::Property && !current.empty()) {
                const std::string typeName(row.text.substr(0, row.text.find(' ')));
                if (replay.knowsType(typeName))
                    shapes[current + "." + platform::toUpperAscii(row.name)] = ofScript(replay, typeName);
            }
            replay.apply(row);
        }
    }
    return shapes;
}

bool agree(const Shape& scripted, const Shape& published)
{
    if (scripted.kind == Shape::Enumeration && published.kind == Shape::Enumeration)
        return scripted.elements.size() >= published.elements.size() &&
               std::equal(published.elements.begin(), published.elements.end(), scripted.elements.begin());
    return scripted == published;
}

} // namespace

TEST(ClassDescriptions, EveryPublishedPropertyAScriptCanNameHasTheSameTypeInBoth)
{
    const auto& model = InterfaceModel::system();
    const auto shapes = scriptPropertyShapes();
    int compared = 0;
    for (const vcl::ClassInfo* cls : vcl::classes().classes()) {
        if (!model.findClass(cls->name))
            continue;
        for (const vcl::PropInfo* p : cls->publishedProperties()) {
            const PropertyEntry* s = model.findProperty(cls->name, p->name);
            if (!s || s->indexed())
                continue;
            // The class that declared the property for scripts: the class or its nearest ancestor.
            const auto upperName = platform::toUpperAscii(p->name);
            auto at = shapes.end();
            for (const ClassEntry* c = model.findClass(cls->name); c && at == shapes.end();
                 c = c->parent.empty() ? nullptr : model.findClass(c->parent))
                at = shapes.find(platform::toUpperAscii(c->name) + "." + upperName);
            ASSERT_NE(at, shapes.end()) << cls->name << "." << p->name;
            const Shape published = ofModel(*p->type);
            EXPECT_TRUE(agree(at->second, published))
                << cls->name << "." << p->name << ": " << s->typeName() << " (" << at->second.text()
                << ") in scripts, " << p->type->name << " (" << published.text() << ") in the class table";
            ++compared;
        }
    }
    // The comparison must have met the classes it is about.
    EXPECT_GT(compared, 500);
}
