// The compiled output and the debug output: a program's tables and code as bytes, and the reader
// that takes them back (every program it reads must pass the verifier before it may run).
#include "pascal/program.h"
#include "platform/errors.h"

#include <cstring>

namespace pascal {

namespace {

constexpr char kMagic[8] = {'L', 'M', 'B', 'P', 'R', 'O', 'G', '2'};
// The nesting limit for arrays and records when reading, so deeply nested input stops with an
// error instead of recursing without end.
constexpr int kMaxValueDepth = 80;

// 64-bit FNV-1a: each byte is XORed in and then multiplied by the FNV prime; the result is the
// checksum stored after the serialized program.
std::uint64_t fnv(std::string_view s)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    std::string out;
    // Base-128 varint, low seven bits first, with the high bit set on every byte but the last: 300
    // becomes 0xAC 0x02.
    void u(std::uint64_t v)
    {
        while (v >= 0x80) {
            out += static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        out += static_cast<char>(v);
    }
    // Zigzag encoding keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3.
    void s(std::int64_t v) { u((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void str(std::string_view v)
    {
        // A length prefix and then the bytes, with no terminator.
        u(v.size());
        out.append(v);
    }
    // Copies memory as it is, so the double and the checksum are in the host's byte order.
    void raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
    void value(const Value& v)
    {
        // A tag byte, then a payload that depends on the tag; Empty, Null and Object write the tag
        // alone.
        out += static_cast<char>(v.tag());
        switch (v.tag()) {
        case Tag::Bool:
        case Tag::Int:
        case Tag::Proc:
        case Tag::Pointer:
            s(v.rawInt());
            break;
        case Tag::Float: {
            double f = v.rawFloat();
            raw(&f, 8);
            break;
        }
        case Tag::Str:
            str(v.str());
            break;
        case Tag::Set:
            // A flag byte, then the 32-byte bitmap when a set is present.
            if (v.rawSet()) {
                out += '\1';
                raw(v.rawSet()->bits, 32);
            } else {
                out += '\0';
            }
            break;
        case Tag::Array:
        case Tag::Record:
            // The element count, then every element in turn, nested to any depth.
            u(v.length());
            for (std::size_t i = 0; i < v.length(); ++i)
                value(v.element(i));
            break;
        default:
            break;
        }
    }
};

class Reader {
public:
    explicit Reader(std::string_view b) : m_b(b) {}
    // Every read that would pass the end, or that gives a value out of range, ends here.
    [[noreturn]] static void bad() { throw platform::Error("The compiled program is damaged"); }
    std::uint64_t u()
    {
        std::uint64_t v = 0;
        // Accepts at most ten bytes; a continuation bit still set on the tenth byte means damaged
        // input.
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_p >= m_b.size())
                bad();
            auto c = static_cast<unsigned char>(m_b[m_p++]);
            v |= static_cast<std::uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80))
                return v;
        }
        bad();
    }
    std::int64_t s()
    {
        std::uint64_t v = u();
        // The zigzag inverse: 0 - (v & 1) is all ones for odd v, so 3 gives 1 ^ ~0 = -2.
        return static_cast<std::int64_t>((v >> 1) ^ (0 - (v & 1)));
    }
    // A count of items that each take at least one byte: never more than what is left.
    std::size_t count()
    {
        std::uint64_t n = u();
        // Callers resize vectors to this count before reading, so the input's length bounds the
        // memory they ask for.
        if (n > m_b.size() - m_p)
            bad();
        return static_cast<std::size_t>(n);
    }
    std::int32_t i32()
    {
        std::int64_t v = s();
        if (v < INT32_MIN || v > INT32_MAX)
            bad();
        return static_cast<std::int32_t>(v);
    }
    std::uint16_t u16()
    {
        std::uint64_t v = u();
        if (v > 0xFFFF)
            bad();
        return static_cast<std::uint16_t>(v);
    }
    std::string str()
    {
        // count has already checked that n bytes remain, so the substr gets all of them.
        std::size_t n = count();
        std::string r(m_b.substr(m_p, n));
        m_p += n;
        return r;
    }
    void raw(void* p, std::size_t n)
    {
        if (n > m_b.size() - m_p)
            bad();
        std::memcpy(p, m_b.data() + m_p, n);
        m_p += n;
    }
    std::uint8_t byte()
    {
        if (m_p >= m_b.size())
            bad();
        return static_cast<std::uint8_t>(m_b[m_p++]);
    }
    Value value(int depth)
    {
        // The constants start at depth 0, so arrays and records nest at most 80 levels below them.
        if (depth > kMaxValueDepth)
            bad();
        // The tag is not range-checked here; unknown values reach the default case.
        auto tag = static_cast<Tag>(byte());
        Value v;
        switch (tag) {
        case Tag::Empty:
            return v;
        case Tag::Null:
            return Value::null();
        case Tag::Bool:
            return Value::boolean(s() != 0);
        case Tag::Int:
            return Value::integer(s());
        case Tag::Proc:
            v.setTagged(Tag::Proc, s());
            return v;
        case Tag::Pointer:
            v.setTagged(Tag::Pointer, s());
            return v;
        case Tag::Float: {
            double f;
            raw(&f, 8);
            return Value::real(f);
        }
        case Tag::Str:
            return Value::string(str());
        case Tag::Set: {
            // Flag byte 0 means the set value has no bitmap at all.
            if (!byte()) {
                v.adoptSet(nullptr);
                return v;
            }
            SetRep* set = rep::newSet();
            v.adoptSet(set);
            raw(set->bits, 32);
            return v;
        }
        case Tag::Array:
        case Tag::Record: {
            // Each element takes at least its tag byte, so count bounds n by the bytes left.
            std::size_t n = count();
            if (tag == Tag::Array) {
                ArrRep* a = rep::newArr(n);
                v.adoptArr(a);
                for (std::size_t i = 0; i < n; ++i)
                    a->elems()[i] = value(depth + 1);
            } else {
                RecRep* r = rep::newRec(n);
                v.adoptRec(r);
                for (std::size_t i = 0; i < n; ++i)
                    r->fields()[i] = value(depth + 1);
            }
            return v;
        }
        case Tag::Object:
            // Objects carry no payload and always come back as a nil object.
            return Value::nilObject();
        default:
            bad();
        }
    }
    bool atEnd() const { return m_p == m_b.size(); }

private:
    std::string_view m_b;
    std::size_t m_p = 0;
};

void writeInts(Writer& w, const std::vector<std::int32_t>& v)
{
    w.u(v.size());
    for (auto x : v)
        w.s(x);
}

std::vector<std::int32_t> readInts(Reader& r)
{
    // Each value is range-checked to 32 bits as it is read.
    std::vector<std::int32_t> v(r.count());
    for (auto& x : v)
        x = r.i32();
    return v;
}

// Room for the output of a large program, reserved up front so its buffer is not copied while it
// grows: the longest encodings of the code, the positions and the routines, which make most of it
// (untouched reserved memory costs nothing; the rest still grows as it needs).
std::size_t outputRoom(const Program& p, bool codeToo)
{
    // The byte counts are the longest varints: an instruction is four u16 fields of 3 bytes plus
    // an int32 of up to 5 bytes, 17 in all; a position is 5+5+5+5+3, 23 in all.
    std::size_t n = 64 * 1024 + p.positions.size() * 23;
    if (codeToo)
        n += p.code.size() * 17;
    for (const RoutineCode& rc : p.routines) {
        n += rc.name.size() + 40 + rc.init.size() * 8;
        for (const ParamInfo& pi : rc.params)
            n += pi.name.size() + 12;
    }
    return n;
}

} // namespace

std::string serializeProgram(const Program& p)
{
    Writer w;
    w.out.reserve(outputRoom(p, true));
    // The section order below must match deserializeProgram field for field: code, routines, main
    // routine, constants, types, imports, natives, externals, classes, globals, exports, positions
    // and modules.
    w.raw(kMagic, 8);
    w.u(p.code.size());
    for (const Instr& in : p.code) {
        w.u(in.op);
        w.u(in.a);
        w.u(in.b);
        w.u(in.c);
        // d is the only signed operand, so it alone uses zigzag encoding.
        w.s(in.d);
    }
    w.u(p.routines.size());
    for (const RoutineCode& rc : p.routines) {
        w.str(rc.name);
        w.u(rc.entry);
        w.u(rc.end);
        w.u(rc.frameSize);
        w.s(rc.resultSlot);
        w.s(rc.resultType);
        w.u(rc.params.size());
        for (const ParamInfo& pi : rc.params) {
            w.str(pi.name);
            w.u(pi.mode);
            w.s(pi.type);
        }
        w.u(rc.init.size());
        for (auto& [slot, type] : rc.init) {
            w.u(slot);
            w.s(type);
        }
    }
    w.s(p.mainRoutine);
    w.u(p.constants.size());
    for (const Value& v : p.constants)
        w.value(v);
    w.u(p.types.size());
    for (const RtType& t : p.types) {
        w.u(static_cast<std::uint8_t>(t.kind));
        w.u(t.intKind);
        w.s(t.elem);
        w.u(t.length);
        writeInts(w, t.fields);
        w.str(t.name);
    }
    w.u(p.imports.size());
    for (const Import& imp : p.imports) {
        w.u(static_cast<std::uint8_t>(imp.kind));
        w.str(imp.className);
        w.str(imp.name);
        w.u(imp.argCount);
        w.u(imp.modes.size());
        for (auto m : imp.modes)
            w.u(m);
        writeInts(w, imp.argTypes);
        w.s(imp.resultType);
    }
    w.u(p.natives.size());
    for (const auto& n : p.natives)
        w.str(n);
    w.u(p.externals.size());
    for (const ExternalRoutine& x : p.externals) {
        w.str(x.name);
        w.str(x.symbol);
        w.str(x.library);
        w.str(x.convention);
        w.u(x.delayLoad ? 1 : 0);
        w.u(x.modes.size());
        for (auto m : x.modes)
            w.u(m);
        writeInts(w, x.argTypes);
        w.s(x.resultType);
    }
    w.u(p.classes.size());
    for (const ClassEntry& c : p.classes) {
        w.str(c.name);
        w.s(c.parent);
    }
    writeInts(w, p.globalTypes);
    writeInts(w, p.globalInit);
    w.u(p.globalNames.size());
    for (const auto& n : p.globalNames)
        w.str(n);
    w.u(p.exports.size());
    for (const ExportedVariable& e : p.exports) {
        w.str(e.upperName);
        w.s(e.global);
        w.s(e.type);
        w.str(e.typeName);
    }
    // positions as differences to the one before: most are a few bytes apart in code and text
    w.u(p.positions.size());
    PositionEntry last{0, 0, 0, 0, 0};
    for (const PositionEntry& pe : p.positions) {
        // The pc only increases, so its difference is unsigned; the offset and row may go down
        // between entries, so theirs are signed; col and module are written whole. Rows 4 then 5
        // write zigzag(1) = 2.
        w.u(pe.pc - last.pc);
        w.s(static_cast<std::int64_t>(pe.offset) - last.offset);
        w.s(static_cast<std::int64_t>(pe.row) - last.row);
        w.s(pe.col);
        w.u(pe.module);
        last = pe;
    }
    w.u(p.modules.size());
    for (const auto& m : p.modules)
        w.str(m);
    // The checksum covers the magic and every section, and is written after them in host byte
    // order.
    std::uint64_t h = fnv(w.out);
    w.raw(&h, 8);
    return std::move(w.out);
}

std::string serializePositions(const Program& p)
{
    Writer w;
    w.out.reserve(outputRoom(p, false));
    // A separate debug format with its own header and no checksum; only the pc is stored as a
    // difference, and offsets and rows are written whole.
    w.raw("LMBPOS1\n", 8);
    w.u(p.modules.size());
    for (const auto& m : p.modules)
        w.str(m);
    w.u(p.routines.size());
    for (const RoutineCode& rc : p.routines) {
        w.str(rc.name);
        w.u(rc.entry);
        w.u(rc.end);
    }
    w.u(p.positions.size());
    std::uint32_t lastPc = 0;
    for (const PositionEntry& pe : p.positions) {
        w.u(pe.pc - lastPc);
        lastPc = pe.pc;
        w.u(pe.offset);
        w.s(pe.row);
        w.s(pe.col);
        w.u(pe.module);
    }
    return std::move(w.out);
}

std::shared_ptr<Program> deserializeProgram(std::string_view bytes)
{
    // 16 bytes is the magic plus the checksum, the least a valid file can hold.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, 8) != 0)
        throw platform::Error("Not a compiled program");
    std::uint64_t stored;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    std::string_view body = bytes.substr(0, bytes.size() - 8);
    // The checksum is checked before anything is parsed, so input that fails it never reaches the
    // Reader.
    if (fnv(body) != stored)
        throw platform::Error("The compiled program is damaged");
    // Reading starts after the magic and stops before the checksum.
    Reader r(body.substr(8));
    auto p = std::make_shared<Program>();
    p->code.resize(r.count());
    for (Instr& in : p->code) {
        in.op = r.u16();
        in.a = r.u16();
        in.b = r.u16();
        in.c = r.u16();
        in.d = r.i32();
    }
    p->routines.resize(r.count());
    for (RoutineCode& rc : p->routines) {
        rc.name = r.str();
        // entry and end are cut to 32 bits here; verifyProgram later checks that they fit the
        // code.
        rc.entry = static_cast<std::uint32_t>(r.u());
        rc.end = static_cast<std::uint32_t>(r.u());
        rc.frameSize = r.u16();
        rc.resultSlot = r.i32();
        rc.resultType = r.i32();
        rc.params.resize(r.count());
        for (ParamInfo& pi : rc.params) {
            pi.name = r.str();
            pi.mode = static_cast<std::uint8_t>(r.u16());
            pi.type = r.i32();
        }
        rc.init.resize(r.count());
        for (auto& [slot, type] : rc.init) {
            slot = r.u16();
            type = r.i32();
        }
    }
    p->mainRoutine = r.i32();
    p->constants.resize(r.count());
    for (Value& v : p->constants)
        v = r.value(0);
    p->types.resize(r.count());
    for (RtType& t : p->types) {
        std::uint64_t kind = r.u();
        // Kinds are checked against the last enumerator before the cast, so no value outside the
        // enum is stored.
        if (kind > static_cast<std::uint64_t>(RtKind::Object))
            Reader::bad();
        t.kind = static_cast<RtKind>(kind);
        t.intKind = static_cast<std::uint8_t>(r.u16());
        t.elem = r.i32();
        t.length = static_cast<std::uint32_t>(r.u());
        t.fields = readInts(r);
        t.name = r.str();
    }
    p->imports.resize(r.count());
    for (Import& imp : p->imports) {
        std::uint64_t kind = r.u();
        if (kind > static_cast<std::uint64_t>(ImportKind::PropSet))
            Reader::bad();
        imp.kind = static_cast<ImportKind>(kind);
        imp.className = r.str();
        imp.name = r.str();
        imp.argCount = r.u16();
        imp.modes.resize(r.count());
        for (auto& m : imp.modes)
            m = static_cast<std::uint8_t>(r.u16());
        imp.argTypes = readInts(r);
        imp.resultType = r.i32();
    }
    p->natives.resize(r.count());
    for (auto& n : p->natives)
        n = r.str();
    p->externals.resize(r.count());
    for (ExternalRoutine& x : p->externals) {
        x.name = r.str();
        x.symbol = r.str();
        x.library = r.str();
        x.convention = r.str();
        x.delayLoad = r.u() != 0;
        x.modes.resize(r.count());
        for (auto& m : x.modes)
            m = static_cast<std::uint8_t>(r.u16());
        x.argTypes = readInts(r);
        x.resultType = r.i32();
    }
    p->classes.resize(r.count());
    for (ClassEntry& c : p->classes) {
        c.name = r.str();
        c.parent = r.i32();
    }
    p->globalTypes = readInts(r);
    p->globalInit = readInts(r);
    p->globalNames.resize(r.count());
    for (auto& n : p->globalNames)
        n = r.str();
    p->exports.resize(r.count());
    for (ExportedVariable& e : p->exports) {
        e.upperName = r.str();
        e.global = r.i32();
        e.type = r.i32();
        e.typeName = r.str();
    }
    p->positions.resize(r.count());
    PositionEntry last{0, 0, 0, 0, 0};
    for (PositionEntry& pe : p->positions) {
        // The fields are rebuilt by adding each difference to the entry before; the row is summed
        // in unsigned 32-bit arithmetic, where wrapping is defined, and the signed overflow that
        // could occur otherwise is avoided.
        pe.pc = last.pc + static_cast<std::uint32_t>(r.u());
        pe.offset = last.offset + static_cast<std::uint32_t>(r.s());
        pe.row = static_cast<std::int32_t>(static_cast<std::uint32_t>(last.row) +
                                           static_cast<std::uint32_t>(r.s()));
        pe.col = r.i32();
        pe.module = r.u16();
        if (pe.pc < last.pc) // a difference that wrapped around
            Reader::bad();
        last = pe;
    }
    p->modules.resize(r.count());
    for (auto& m : p->modules)
        m = r.str();
    // Trailing bytes after the modules make the input damaged, even though its checksum matched.
    if (!r.atEnd())
        Reader::bad();
    // Run last, so the only programs returned are ones that passed the verifier; a failure there
    // throws like any damage found while reading.
    verifyProgram(*p);
    return p;
}

} // namespace pascal
