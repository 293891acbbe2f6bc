// The interpreter: frames on one fixed stack of values, a dispatch loop over the instructions, and
// exceptions that unwind to the handlers of try blocks.
#include "pascal/interpreter.h"

#include "pascal/external_state.h"
#include "pascal/natives.h"
#include "pascal/types.h"
#include "pascal/variant_ops.h"
#include "pascal/vm_helpers.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <cstring>

namespace pascal {

using namespace vm;

// --- set-up ---------------------------------------------------------------------------------------

Interpreter::Interpreter(std::shared_ptr<const Program> program, const Bindings& bindings)
    : m_program(std::move(program)), m_random(0x5EED)
{
    // Every later step reads the program, so a missing one stops construction at once.
    if (!m_program)
        throw platform::Error("No program to run");
    m_code = m_program->code.data();
    // Raw storage for kStackSlots values with none of them constructed; m_stackReady starts at the
    // bottom and marks how far values have been made.
    m_stack.reset(static_cast<Value*>(::operator new(kStackSlots * sizeof(Value))));
    m_stackReady = m_stack.get();
    m_stackEnd = m_stack.get() + kStackSlots;
    m_top = m_stack.get();
    // buildDefaults has to run before the globals are filled below, which copy m_defaults for any
    // global without a constant initialiser.
    buildDefaults();
    prepareRoutines();
    bind(bindings);
    m_globals.resize(m_program->globalTypes.size());
    for (std::size_t i = 0; i < m_globals.size(); ++i) {
        // A global's entry in globalInit picks a constant by index when it is zero or more; a
        // negative entry gives the default of its type, so -1 with globalTypes[i] == 3 copies
        // m_defaults[3].
        std::int32_t init = m_program->globalInit[i];
        m_globals[i] = init >= 0 ? m_program->constants[static_cast<std::size_t>(init)]
                                 : m_defaults[static_cast<std::size_t>(m_program->globalTypes[i])];
    }
    // Maps each class's upper-case name to its index, so classOf can resolve a host object's
    // className regardless of case.
    for (std::size_t i = 0; i < m_program->classes.size(); ++i)
        m_classByName[platform::toUpperAscii(m_program->classes[i].name)] = static_cast<int>(i);
}

// Only the slots below m_stackReady were ever constructed, so only they are destroyed; StackDelete
// releases the storage itself.
Interpreter::~Interpreter()
{
    // values may hold objects that call back into nothing once we are gone: drop them in order
    for (Value* v = m_stack.get(); v < m_stackReady; ++v)
        v->~Value();
    // Members are destroyed in reverse declaration order, which would reach m_globals late;
    // clearing it here releases the globals while imports, natives and external state still exist.
    m_globals.clear();
}

// Builds the zero value of run-time type index type: 0, false, an empty string, set or dynamic
// array, a nil pointer, procedure or object; a variant stays a freshly made Value.
Value Interpreter::makeDefault(int type, int depth)
{
    const RtType& t = m_program->types[static_cast<std::size_t>(type)];
    Value v;
    switch (t.kind) {
    case RtKind::Integer:
    case RtKind::Char:
    case RtKind::Enum:
        v.setInt(0);
        break;
    case RtKind::Bool:
        v.setBool(false);
        break;
    case RtKind::Float:
        v.setFloat(0);
        break;
    case RtKind::String:
        v.adoptStr(nullptr);
        break;
    case RtKind::Variant:
        break;
    case RtKind::Pointer:
        v.setTagged(Tag::Pointer, 0);
        break;
    case RtKind::Set:
        v.adoptSet(nullptr);
        break;
    case RtKind::DynArray:
        v.adoptArr(nullptr);
        break;
    case RtKind::Proc:
        v = Value::proc(ProcKind::Nil, 0);
        break;
    case RtKind::Object:
        v = Value::nilObject();
        break;
    case RtKind::Array: {
        // A static array gets t.length copies of its element type's default, which must already be
        // in m_defaults.
        ArrRep* a = rep::newArr(t.length);
        v.adoptArr(a);
        const Value& e = m_defaults[static_cast<std::size_t>(t.elem)];
        for (std::uint32_t i = 0; i < t.length; ++i)
            a->elems()[i] = e;
        break;
    }
    case RtKind::Record: {
        // A record gets one slot per field, each copied from that field type's default, so field
        // types must also come before the record.
        RecRep* r = rep::newRec(t.fields.size());
        v.adoptRec(r);
        for (std::size_t i = 0; i < t.fields.size(); ++i)
            r->fields()[i] = m_defaults[static_cast<std::size_t>(t.fields[i])];
        break;
    }
    }
    (void)depth;
    return v;
}

void Interpreter::buildDefaults()
{
    // Element types always come before the types that contain them.
    m_defaults.resize(m_program->types.size());
    // m_defaults is sized first so makeDefault can index it while it is still being filled in
    // index order.
    for (std::size_t i = 0; i < m_program->types.size(); ++i)
        m_defaults[i] = makeDefault(static_cast<int>(i), 0);
}

// Builds the name a host binding is found under: upper-case, class-qualified for members, with a
// suffix for property accessors; class TButton with a Caption getter gives "TBUTTON.CAPTION:GET",
// a routine ShowMessage gives "SHOWMESSAGE".
static std::string importKey(const Import& imp)
{
    std::string k;
    if (!imp.className.empty()) {
        k = platform::toUpperAscii(imp.className);
        k += '.';
    }
    k += platform::toUpperAscii(imp.name);
    if (imp.kind == ImportKind::PropGet)
        k += ":GET";
    else if (imp.kind == ImportKind::PropSet)
        k += ":SET";
    return k;
}

// Resolves each import once: a host binding found by importKey wins; otherwise m_importNative
// holds the engine routine's index for a routine, -2 for a method named Free, -3 for ClassName,
// and -1 when nothing applies.
void Interpreter::bind(const Bindings& bindings)
{
    const auto& imports = m_program->imports;
    m_imports.resize(imports.size());
    m_importNative.assign(imports.size(), -1);
    const auto& natives = nativeTable();
    // m_nativeFns keeps nativeTable's order; callHost indexes it with the number stored in
    // m_importNative.
    for (const auto& n : natives)
        m_nativeFns.push_back(n.fn);
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const Import& imp = imports[i];
        if (const HostFn* f = bindings.find(importKey(imp))) {
            m_imports[i] = *f;
            continue;
        }
        if (imp.kind == ImportKind::Routine)
            m_importNative[i] = findNative(platform::toUpperAscii(imp.name));
        else if (imp.kind == ImportKind::Method && platform::toUpperAscii(imp.name) == "FREE")
            m_importNative[i] = -2; // TObject.Free: the object's own scriptFree
        else if (imp.kind == ImportKind::Method && platform::toUpperAscii(imp.name) == "CLASSNAME")
            m_importNative[i] = -3;
    }
}

// --- variables and calls from the host ------------------------------------------------------------

bool Interpreter::setVariable(std::string_view upperName, const Value& value)
{
    // A linear search of the exports, compared without case; conversion happens on a copy, so a
    // failed one returns false and leaves the global untouched.
    for (const auto& e : m_program->exports) {
        if (platform::equalsNoCase(e.upperName, upperName)) {
            Value v = value;
            try {
                coerce(v, e.type, e.upperName);
            } catch (const RuntimeError&) {
                return false;
            }
            m_globals[static_cast<std::size_t>(e.global)] = std::move(v);
            return true;
        }
    }
    return false;
}

const Value* Interpreter::variable(std::string_view name) const
{
    // globalNames runs parallel to m_globals, so the matching index addresses the value directly;
    // the first match wins.
    for (std::size_t i = 0; i < m_program->globalNames.size(); ++i)
        if (platform::equalsNoCase(m_program->globalNames[i], name))
            return &m_globals[i];
    return nullptr;
}

void Interpreter::run()
{
    invoke(static_cast<std::uint32_t>(m_program->mainRoutine), {}, nullptr);
}

static std::uint32_t procRoutine(const Value& proc, std::size_t count)
{
    // Only script routines can be called this way: any other kind fails with "Nil procedure
    // called", and an index past the routine table with "Invalid procedure value".
    if (proc.procKind() != ProcKind::Script)
        throw RuntimeError("Nil procedure called");
    if (proc.procIndex() >= count)
        throw RuntimeError("Invalid procedure value");
    return proc.procIndex();
}

Value Interpreter::call(const Value& proc, const std::vector<Value>& args)
{
    // A const argument vector gives invoke no write-back target, so var parameters are not copied
    // out.
    return invoke(procRoutine(proc, m_program->routines.size()), args, nullptr);
}

Value Interpreter::call(const Value& proc, std::vector<Value>& args)
{
    return invoke(procRoutine(proc, m_program->routines.size()), args, &args);
}

Value Interpreter::callRoutine(std::string_view name, const std::vector<Value>& args)
{
    int r = m_program->findRoutine(name);
    if (r < 0)
        throw RuntimeError("Unknown routine: " + std::string(name));
    return invoke(static_cast<std::uint32_t>(r), args, nullptr);
}

Value Interpreter::callRoutine(std::string_view name, std::vector<Value>& args)
{
    int r = m_program->findRoutine(name);
    if (r < 0)
        throw RuntimeError("Unknown routine: " + std::string(name));
    return invoke(static_cast<std::uint32_t>(r), args, &args);
}

// Lays out a frame at m_top: argument i in base[i], the rest of frameSize for locals, and above it
// one scratch slot per parameter; a var parameter (mode 2 or 3) keeps its value in scratch[i]
// while base[i] refers to it.
Value Interpreter::invoke(std::uint32_t routine, const std::vector<Value>& args, std::vector<Value>* varsOut)
{
    const RoutineCode& rc = m_program->routines[routine];
    if (args.size() != rc.params.size())
        throw RuntimeError("Invalid number of parameters");
    Value* base = m_top;
    // The check reserves twice the parameter count above the frame: with frameSize 5 and two
    // parameters, base + 9 must stay below m_stackEnd, while growStack makes values only up to
    // base + 7.
    if (base + rc.frameSize + rc.params.size() * 2 >= m_stackEnd)
        throw RuntimeError("Stack overflow");
    growStack(base + rc.frameSize + rc.params.size());
    // var parameters get a slot of their own above the frame, so the routine can write them
    Value* scratch = base + rc.frameSize;
    for (std::size_t i = 0; i < args.size(); ++i) {
        Value v = args[i];
        // Each argument is converted to its parameter type, so a mismatch throws RuntimeError
        // naming the parameter before the routine starts.
        coerce(v, rc.params[i].type, rc.params[i].name);
        std::uint8_t mode = rc.params[i].mode;
        if (mode == 2 || mode == 3) {
            scratch[i] = std::move(v);
            base[i] = Value::reference(&scratch[i]);
        } else {
            base[i] = std::move(v);
        }
    }
    Value* savedTop = m_top;
    // Nested calls begin above the scratch slots and cannot overwrite this call's var parameters.
    m_top = scratch + args.size();
    // execute stops once the frame count falls back to depth, that is, when this routine returns.
    std::size_t depth = m_frames.size();
    // a host routine that called back into the script may still fail at its own instruction
    const Instr* savedAt = m_at;
    try {
        enter(routine, base, nullptr);
        execute(depth);
    } catch (...) {
        for (Value* v = base; v < scratch + args.size(); ++v)
            v->clear();
        m_top = savedTop;
        m_at = savedAt;
        throw;
    }
    m_at = savedAt;
    Value result;
    // A routine with a result leaves it in slot 0 of its frame.
    if (rc.resultSlot >= 0)
        result = std::move(base[0]);
    if (varsOut) {
        // Only var parameters are copied back, and only as far as the caller's vector reaches.
        for (std::size_t i = 0; i < args.size() && i < varsOut->size(); ++i) {
            std::uint8_t mode = rc.params[i].mode;
            if (mode == 2 || mode == 3)
                (*varsOut)[i] = scratch[i];
        }
    }
    // Clearing releases the strings, arrays and objects the frame still holds before those slots
    // are reused.
    for (Value* v = base; v < scratch + args.size(); ++v)
        v->clear();
    m_top = savedTop;
    return result;
}

std::string Interpreter::exceptionMessage() const
{
    // The innermost exception being handled comes first; outside any handler the message of the
    // last dispatched one is returned.
    if (!m_exceptions.empty())
        return m_exceptions.back().what();
    return m_lastException;
}

// --- frames ---------------------------------------------------------------------------------------

void Interpreter::attachPosition(RuntimeError& e, const Instr* pc) const
{
    // A position already set, such as one from a nested call, is kept; without pc there is nothing
    // to look up.
    if (e.hasPosition() || !pc)
        return;
    // The instruction's offset from the start of the code is the key for positionOf; a module
    // index outside the table leaves the module name empty.
    std::uint32_t at = static_cast<std::uint32_t>(pc - m_code);
    const PositionEntry* p = m_program->positionOf(at);
    if (!p)
        return;
    std::string module =
        p->module < m_program->modules.size() ? m_program->modules[p->module] : std::string();
    e.setPosition(p->offset, p->row, p->col, module);
}

bool Interpreter::dispatchException(RuntimeError& e, std::size_t baseDepth, const Instr*& pc, Value*& R)
{
    // Only handlers in frames at or above baseDepth belong to this execute; returning false lets
    // the exception leave it and reach the caller's handlers.
    if (m_handlers.empty() || m_handlers.back().frame < baseDepth)
        return false;
    Handler h = m_handlers.back();
    m_handlers.pop_back();
    while (m_frames.size() > h.frame + 1) {
        // frames above the handler's own are left as if they returned
        Frame& f = m_frames.back();
        for (std::uint32_t i = 0; i < f.rt->frameSize; ++i)
            f.base[i].clear();
        m_top = f.savedTop;
        m_frames.pop();
    }
    // Exceptions recorded since the try block was entered are dropped before the current one is
    // pushed, so nested handling stays balanced.
    while (m_exceptions.size() > h.excDepth)
        m_exceptions.pop_back();
    m_lastException = e.what();
    m_exceptions.push_back(e);
    Frame& f = m_frames.back();
    pc = h.target;
    R = f.base;
    return true;
}

int Interpreter::classOf(const HostObject* o)
{
    // Gives -1 for a class name the program does not declare.
    auto it = m_classByName.find(platform::toUpperAscii(o->className()));
    return it == m_classByName.end() ? -1 : it->second;
}

bool Interpreter::isA(const HostObject* o, int cls)
{
    if (!o)
        return false;
    int c = classOf(o);
    int guard = 0;
    // The parent chain is followed until parent is negative; the guard ends the walk after 10000
    // steps should a chain loop.
    while (c >= 0 && guard++ < 10000) {
        if (c == cls)
            return true;
        c = m_program->classes[static_cast<std::size_t>(c)].parent;
    }
    // A class the program does not know: only the root of all classes matches.
    if (classOf(o) < 0)
        return m_program->classes[static_cast<std::size_t>(cls)].parent < 0 &&
               platform::equalsNoCase(m_program->classes[static_cast<std::size_t>(cls)].name, "TObject");
    return false;
}

// Converts v in place to run-time type index type, naming what in any mismatch; an index outside
// the type table leaves v unchanged.
void Interpreter::coerce(Value& v, std::int32_t type, const std::string& what) const
{
    if (type < 0 || static_cast<std::size_t>(type) >= m_program->types.size())
        return;
    const RtType& t = m_program->types[static_cast<std::size_t>(type)];
    switch (t.kind) {
    case RtKind::Integer:
    case RtKind::Char:
    case RtKind::Enum:
        if (v.tag() == Tag::Int)
            return;
        if (v.tag() == Tag::Bool || v.tag() == Tag::Empty) {
            v.setInt(v.rawInt());
            return;
        }
        if (v.tag() == Tag::Float) {
            // Floats round to nearest with halves away from zero, so 2.5 becomes 3 and -2.5
            // becomes -3; a value beyond about 9.2e18 either way fails, and so does NaN, since
            // both comparisons are false.
            double f = v.rawFloat();
            if (!(f > -9.2e18 && f < 9.2e18))
                typeMismatchIn(what);
            v.setInt(static_cast<std::int64_t>(std::llround(f)));
            return;
        }
        // Only a Char accepts a one-character string, taking its byte: "A" becomes 65.
        if (v.tag() == Tag::Str && t.kind == RtKind::Char && v.length() == 1) {
            v.setInt(static_cast<unsigned char>(v.str()[0]));
            return;
        }
        typeMismatchIn(what);
    case RtKind::Bool:
        if (v.tag() == Tag::Bool)
            return;
        if (v.tag() == Tag::Int || v.tag() == Tag::Empty) {
            v.setBool(v.rawInt() != 0);
            return;
        }
        typeMismatchIn(what);
    case RtKind::Float:
        if (v.tag() == Tag::Float)
            return;
        if (v.tag() == Tag::Int || v.tag() == Tag::Empty) {
            v.setFloat(static_cast<double>(v.rawInt()));
            return;
        }
        typeMismatchIn(what);
    case RtKind::String:
        if (v.tag() == Tag::Str)
            return;
        if (v.tag() == Tag::Empty) {
            v.adoptStr(nullptr);
            return;
        }
        typeMismatchIn(what);
    case RtKind::Variant:
        // A variant takes any value except a reference.
        if (v.tag() == Tag::Ref)
            typeMismatchIn(what);
        return;
    case RtKind::Object:
        if (v.tag() == Tag::Object)
            return;
        // A nil pointer becomes a nil object; any other pointer does not fit.
        if (v.tag() == Tag::Empty || (v.tag() == Tag::Pointer && v.rawInt() == 0)) {
            v = Value::nilObject();
            return;
        }
        typeMismatchIn(what);
    case RtKind::Set:
        if (v.tag() == Tag::Set)
            return;
        if (v.tag() == Tag::Empty) {
            v.adoptSet(nullptr);
            return;
        }
        typeMismatchIn(what);
    case RtKind::DynArray:
    case RtKind::Array:
        // A dynamic array accepts any array; a static one only an array whose length equals the
        // type's, so a null array fails.
        if (v.tag() == Tag::Array &&
            (t.kind == RtKind::DynArray || (v.rawArr() && v.rawArr()->len == t.length)))
            return;
        if (v.tag() == Tag::Empty && t.kind == RtKind::DynArray) {
            v.adoptArr(nullptr);
            return;
        }
        // An empty value becomes a copy of the type's prebuilt default.
        if (v.tag() == Tag::Empty) {
            v = m_defaults[static_cast<std::size_t>(type)];
            return;
        }
        typeMismatchIn(what);
    case RtKind::Record:
        // A record must have exactly as many fields as the type declares.
        if (v.tag() == Tag::Record && v.rawRec() && v.rawRec()->n == t.fields.size())
            return;
        if (v.tag() == Tag::Empty) {
            v = m_defaults[static_cast<std::size_t>(type)];
            return;
        }
        typeMismatchIn(what);
    case RtKind::Proc:
        if (v.tag() == Tag::Proc)
            return;
        if (v.tag() == Tag::Empty) {
            v = Value::proc(ProcKind::Nil, 0);
            return;
        }
        typeMismatchIn(what);
    case RtKind::Pointer:
        if (v.tag() == Tag::Pointer)
            return;
        if (v.tag() == Tag::Empty) {
            v.setTagged(Tag::Pointer, 0);
            return;
        }
        typeMismatchIn(what);
    }
}

bool Interpreter::isFreeMethod(std::uint32_t import) const
{
    const Import& imp = m_program->imports[import];
    // Only a method named Free, in any case, with no arguments qualifies.
    return imp.kind == ImportKind::Method && imp.argCount == 0 && platform::equalsNoCase(imp.name, "Free");
}

// Calls import with argc arguments starting at base; self, when given, is the object the method
// runs on and takes the result, and cls is passed on to a host binding.
void Interpreter::callHost(std::uint32_t import, Value* base, int argc, Value* self, std::string_view cls)
{
    const Import& imp = m_program->imports[import];
    Value* argv[260];
    // argv holds at most 256 arguments, and the count must equal the import's declared one.
    if (argc > 256 || argc != imp.argCount)
        fail("Invalid number of parameters");
    for (int i = 0; i < argc; ++i) {
        std::uint8_t mode = imp.modes[static_cast<std::size_t>(i)];
        // A var argument is passed as the variable its slot refers to and any other as the slot
        // itself, so a host writes through argv[i] either way.
        argv[i] = (mode == 2 || mode == 3) ? deref(base[i]) : &base[i];
    }
    Value result;
    int native = m_importNative[import];
    // A host binding takes precedence; the engine's own routine, Free and ClassName are the
    // fallbacks that bind recorded in m_importNative.
    if (m_imports[import]) {
        HostCall call{*this, self, argv, argc, result, cls};
        m_imports[import](call);
    } else if (native >= 0) {
        // the engine's routines take their arguments in place (var parameters as references)
        m_nativeFns[static_cast<std::size_t>(native)](*this, base, result);
    } else if (native == -2 && self) {
        if (HostObject* o = self->asObject())
            o->scriptFree();
    } else if (native == -3 && self) {
        if (HostObject* o = self->asObject())
            result = Value::string(o->className());
    } else {
        std::string name = imp.className.empty() ? imp.name : imp.className + "." + imp.name;
        throw RuntimeError(name + " is not implemented yet");
    }
    // What the callee wrote into var arguments is converted back to the declared types, so a host
    // storing the wrong kind fails here.
    for (int i = 0; i < argc; ++i) {
        std::uint8_t mode = imp.modes[static_cast<std::size_t>(i)];
        if (mode == 2 || mode == 3)
            coerce(*argv[i], imp.argTypes[static_cast<std::size_t>(i)], imp.name);
    }
    // A result is converted to the declared type and stored in self[0] for a method, otherwise in
    // base[0].
    if (imp.resultType >= 0) {
        coerce(result, imp.resultType, imp.name);
        (self ? self[0] : base[0]) = std::move(result);
    }
}

} // namespace pascal
