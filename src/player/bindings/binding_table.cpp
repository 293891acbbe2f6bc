// Answering the interpreter's keys; see binding_table.h.
#include "player/bindings/binding_table.h"

#include "pascal/natives.h"
#include "pascal/runtime_error.h"
#include "platform/text_encoding.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "script/interface_model.h"
#include "vcl/class_registry.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace player {
namespace {

using SubjectTable = std::span<const BindingRow> (*)();

// Subjects are visited in this order by forEachRow. When two rows share a key, rowIndex keeps the
// one met first, so earlier tables win; boundTwice lists such keys.
constexpr SubjectTable kSubjects[] = {
    componentBindings, formBindings,     controlBindings, stringsBindings,  graphicsBindings,
    canvasBindings,    dialogBindings,   textBindings,    dateTimeBindings, fileBindings,
    iniBindings,       registryBindings, shellBindings,   desktopBindings,  programBindings,
};

// The system around the program (drives, network, printers, the tray ...), streams and handles.
constexpr SubjectTable kSystemSubjects[] = {
    driveBindings,   streamBindings, systemBindings,   networkBindings,  archiveBindings,
    printerBindings, trayBindings,   userFontBindings, sysShellBindings, bitmapBindings,
};
// Sound, media, web pages, speech, and what has no counterpart here.
constexpr SubjectTable kMediaSubjects[] = {
    audioBindings, playListBindings, cdBindings, speechBindings, mediaBindings, webBindings, oleBindings,
};
// The pack components' members, the window members of controls, forms, the application and the
// screen, the menus.
constexpr SubjectTable kWindowSubjects[] = {packBindings, windowBindings, menuBindings, appWindowBindings};

// Every row of every subject, in the order above.
template <typename Visit> void forEachRow(Visit visit)
{
    // Each group is visited in turn, each table in its group in order, and each table's rows in
    // their own order.
    for (const auto& group :
         {std::span<const SubjectTable>(kSubjects), std::span<const SubjectTable>(kSystemSubjects),
          std::span<const SubjectTable>(kMediaSubjects), std::span<const SubjectTable>(kWindowSubjects)})
        for (SubjectTable table : group)
            for (const BindingRow& row : table())
                visit(row);
}

const std::unordered_map<std::string, BindingFn>& rowIndex()
{
    // The index is built once, on the first call; a function-local static is initialised only once
    // even with several threads. emplace does not overwrite, so a duplicate key keeps the row seen
    // first.
    static const auto index = [] {
        std::unordered_map<std::string, BindingFn> m;
        forEachRow([&](const BindingRow& row) { m.emplace(bindingKey(row), row.fn); });
        return m;
    }();
    return index;
}

struct DeclaredProperty {
    std::string cls;  // declaring class as declared
    std::string name; // as declared
    bool event = false;
};

// Declared type text is lower-cased and leading blanks are skipped before the match. For example,
// "  Procedure(Sender: TObject)" counts as a procedure type. A type name the model does not know
// gives false.
bool isProcedureType(const script::InterfaceModel& model, const std::string& typeName)
{
    const script::TypeEntry* t = model.findType(typeName);
    if (!t)
        return false;
    const std::string text = platform::toLowerAscii(t->text);
    const auto start = text.find_first_not_of(' ');
    return start != std::string::npos &&
           (text.compare(start, 9, "procedure") == 0 || text.compare(start, 8, "function") == 0);
}

// "CLS.PROP" -> the property as declared; names of every declared member for messages.
struct Declared {
    std::unordered_map<std::string, DeclaredProperty> properties;
    std::unordered_map<std::string, std::string> spelling; // key without :GET/:SET -> "TStrings.Add"
};

const Declared& declared()
{
    // Built once. properties is keyed by the upper-case "CLASS.PROPERTY". In spelling, the key is
    // cut at its first colon so a getter and setter share one entry, and the name is cut at its
    // first blank. emplace keeps the first of any duplicates.
    static const Declared d = [] {
        Declared out;
        const script::InterfaceModel& model = script::InterfaceModel::system();
        for (const auto& c : model.classes())
            for (const auto& p : c.properties)
                out.properties.emplace(
                    platform::toUpperAscii(c.name + "." + p.name),
                    DeclaredProperty{c.name, p.name, isProcedureType(model, p.typeName())});
        for (const InterfaceName& n : declaredInterfaceNames()) {
            std::string key = n.key;
            if (const auto colon = key.find(':'); colon != std::string::npos)
                key.resize(colon);
            std::string name = n.name;
            if (const auto blank = name.find(' '); blank != std::string::npos)
                name.resize(blank);
            out.spelling.emplace(key, name);
        }
        return out;
    }();
    return d;
}

// Whether the model stores `prop` for the class `cls` or a class below it.
bool modelStores(const std::string& cls, const std::string& prop)
{
    // Answers are cached under the mutex, negative ones too, so each class-and-property pair scans
    // the registry only once. A property whose type is a method does not count as stored.
    static std::mutex mutex;
    static std::unordered_map<std::string, bool> known;
    const std::string key = cls + "." + prop;
    std::lock_guard lock(mutex);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    bool found = false;
    for (const vcl::ClassInfo* c : vcl::classes().classes()) {
        if (c->inheritsFrom(cls) && c->findProperty(prop) &&
            c->findProperty(prop)->type->kind != vcl::TypeKind::Method) {
            found = true;
            break;
        }
    }
    known.emplace(key, found);
    return found;
}

struct SplitKey {
    std::string member; // "TCONTROL.CAPTION"
    bool get = false, set = false;
};

// "TCONTROL.CAPTION:GET" gives member "TCONTROL.CAPTION" with get set. A key without a suffix
// stays whole, with both flags false.
SplitKey splitKey(const std::string& key)
{
    SplitKey k{key};
    if (key.ends_with(":GET")) {
        k.member = key.substr(0, key.size() - 4);
        k.get = true;
    } else if (key.ends_with(":SET")) {
        k.member = key.substr(0, key.size() - 4);
        k.set = true;
    }
    return k;
}

// A key without a dot names a plain routine looked up among the interpreter's natives. On objects,
// only Free and ClassName count.
bool engineImplements(const std::string& key)
{
    if (key.find('.') == std::string::npos)
        return pascal::findNative(key) >= 0;
    return key.ends_with(".FREE") || key.ends_with(".CLASSNAME");
}

// Only getter and setter keys qualify. An event property always qualifies, as it goes to the
// runtime's handler table. Any other property qualifies only if some model class stores it.
const DeclaredProperty* modelProperty(const SplitKey& k)
{
    if (!k.get && !k.set)
        return nullptr;
    const auto& props = declared().properties;
    auto it = props.find(k.member);
    if (it == props.end())
        return nullptr;
    if (it->second.event || modelStores(it->second.cls, it->second.name))
        return &it->second;
    return nullptr;
}

const vcl::PropInfo& modelProp(ModelObject& o, const std::string& name)
{
    if (const vcl::PropInfo* p = o.modelClass().findProperty(name))
        return *p;
    throw pascal::RuntimeError("Property " + name + " is not available on " + std::string(o.className()));
}

// The returned functions hold a pointer to rt, so the runtime must outlive them. The property is
// looked up on the object's own model class at each call, so an object whose class lacks it throws
// only then.
pascal::HostFn modelAccessor(Runtime& rt, const DeclaredProperty& p, bool get)
{
    Runtime* r = &rt;
    const std::string name = p.name;
    if (p.event) {
        if (get)
            return [r, name](pascal::HostCall& c) { c.result = r->handler(c.object(), name); };
        return [r, name](pascal::HostCall& c) { r->setHandler(c.object(), name, c.arg(0)); };
    }
    if (get)
        return [r, name](pascal::HostCall& c) {
            ModelObject& o = modelSelf(c);
            c.result = readProperty(*r, o, modelProp(o, name));
        };
    return [r, name](pascal::HostCall& c) {
        ModelObject& o = modelSelf(c);
        writeProperty(*r, o, modelProp(o, name), c.arg(0));
    };
}

} // namespace

// An empty class gives just the name. For example, getter("TWinControl", "Handle") gives
// "TWINCONTROL.HANDLE:GET".
std::string bindingKey(const BindingRow& row)
{
    std::string key;
    if (!row.cls.empty())
        key = platform::toUpperAscii(row.cls) + ".";
    key += platform::toUpperAscii(row.name);
    if (row.kind == RowKind::Get)
        key += ":GET";
    else if (row.kind == RowKind::Set)
        key += ":SET";
    return key;
}

// Resolution order: rows bound in the tables, then members the interpreter handles itself (an
// empty function), then declared model properties. Last comes a function that throws when called,
// so resolving never fails. Its message uses the declared spelling if known, else the upper-case
// member.
pascal::HostFn resolveBinding(Runtime& rt, const std::string& key)
{
    const auto& rows = rowIndex();
    if (auto it = rows.find(key); it != rows.end()) {
        Runtime* r = &rt;
        BindingFn fn = it->second;
        return [r, fn](pascal::HostCall& c) { fn(*r, c); };
    }
    if (engineImplements(key))
        return {};
    const SplitKey k = splitKey(key);
    if (const DeclaredProperty* p = modelProperty(k))
        return modelAccessor(rt, *p, k.get);
    const auto& spelling = declared().spelling;
    auto it = spelling.find(k.member);
    const std::string name = it != spelling.end() ? it->second : k.member;
    return [name](pascal::HostCall&) { throw pascal::RuntimeError(name + " is not implemented yet"); };
}

// Follows the first three steps of resolveBinding, so it is true exactly when resolving would not
// give the throwing fallback.
bool isImplemented(const std::string& key)
{
    if (rowIndex().count(key) || engineImplements(key))
        return true;
    return modelProperty(splitKey(key)) != nullptr;
}

std::vector<std::string> boundTwice()
{
    std::unordered_map<std::string, int> seen;
    std::vector<std::string> twice;
    // A key is added once, when it is met the second time, so a key bound three times still
    // appears only once, in visiting order.
    forEachRow([&](const BindingRow& row) {
        if (++seen[bindingKey(row)] == 2)
            twice.push_back(bindingKey(row));
    });
    return twice;
}

} // namespace player
