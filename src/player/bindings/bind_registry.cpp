// The registry routines on the settings store. Only HKEY_CURRENT_USER exists here (the user's store,
// registry.h); keys under the other roots are not found and cannot be written.
#include "platform/registry.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// This is the root handle accepted as HKEY_CURRENT_USER; every other root yields no store.
constexpr std::uint32_t kCurrentUser = 0x80000001;

// The store for a root key, or null for the roots that do not exist here.
std::shared_ptr<platform::Registry> store(const Value& root)
{
    // Only the low 32 bits are compared. A root passed as the negative 32-bit integer -2147483647
    // is sign-extended to 64 bits, masked back to 0x80000001, and so matches as well.
    if ((static_cast<std::uint64_t>(root.asInt()) & 0xFFFFFFFFu) != kCurrentUser)
        return nullptr;
    return platform::Registry::currentUser();
}

std::string keyPath(const std::string& subKey)
{
    // Every routine builds its path through here, so a sub-key is found the same way whichever
    // routine wrote it.
    return platform::normalizeKeyPath(subKey);
}

template <bool SubKeys> void getNames(Runtime& rt, HostCall& c)
{
    auto reg = store(c.arg(0));
    const std::string key = keyPath(str(c, 1));
    // A foreign root or a missing key answers false and leaves the var parameter untouched.
    if (!reg || !reg->keyExists(key)) {
        c.result = Value::boolean(false);
        return;
    }
    // An existing string list in the var parameter is filled in place. Only when objectAs yields
    // null is a new StringListObject made and stored back into the variable.
    auto* names = c.var(2).objectAs<StringsObject>();
    if (!names) {
        names = new StringListObject(&rt);
        c.var(2) = Value::object(names);
    }
    // The template flag picks sub-key names or value names, and setLines replaces whatever the
    // list held before.
    names->setLines(SubKeys ? reg->subKeys(key) : reg->valueNames(key));
    c.result = Value::boolean(true);
}

bool write(const Value& root, const std::string& subKey, const std::string& name, const platform::RegValue& v)
{
    auto reg = store(root);
    // This is false for any root other than the current user's, so writes elsewhere fail quietly
    // with a false result.
    return reg && reg->setValue(keyPath(subKey), name, v);
}

void writeString(Runtime&, HostCall& c)
{
    c.result = Value::boolean(write(c.arg(0), str(c, 1), str(c, 2), platform::RegValue::string(str(c, 3))));
}
void writeDWord(Runtime&, HostCall& c)
{
    // The integer keeps only its low 32 bits, so -1 is stored as 0xFFFFFFFF.
    c.result =
        Value::boolean(write(c.arg(0), str(c, 1), str(c, 2),
                             platform::RegValue::fromDWord(static_cast<std::uint32_t>(c.arg(3).asInt()))));
}
void writeBinary(Runtime&, HostCall& c)
{
    // Each character of the string becomes one byte of the binary value, so the string may hold
    // any byte including zero.
    const std::string bytes = str(c, 3);
    c.result = Value::boolean(
        write(c.arg(0), str(c, 1), str(c, 2),
              platform::RegValue::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))));
}
void deleteValue(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    c.result = Value::boolean(reg && reg->deleteValue(keyPath(str(c, 1)), str(c, 2)));
}
void valueExists(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    c.result = Value::boolean(reg && reg->value(keyPath(str(c, 1)), str(c, 2)).has_value());
}
void deleteKeyIncludingSubkeys(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    const std::string key = keyPath(str(c, 1));
    // An empty key path is refused, so the store's root cannot be deleted here. The key must also
    // exist before deleteKey is tried.
    c.result = Value::boolean(reg && !key.empty() && reg->keyExists(key) && reg->deleteKey(key));
}
void deleteKeyIfEmpty(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    const std::string key = keyPath(str(c, 1));
    // The key is deleted only when it has neither sub-keys nor values. The checks short-circuit,
    // so deleteKey runs last.
    c.result = Value::boolean(reg && !key.empty() && reg->keyExists(key) && reg->subKeys(key).empty() &&
                              reg->valueNames(key).empty() && reg->deleteKey(key));
}
// ReadFromRegistry(Key, Subkey, Name, Default): the stored value (a string, an integer, or a binary
// value as a string of its bytes), else the default.
void readFromRegistry(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    const auto v = reg ? reg->value(keyPath(str(c, 1)), str(c, 2)) : std::nullopt;
    if (!v) {
        // The default comes back whatever its type, and also when the root is not the current
        // user's.
        c.result = c.arg(3);
        return;
    }
    switch (v->type) {
    case platform::RegValue::Type::String:
        c.result = Value::string(v->text);
        break;
    case platform::RegValue::Type::DWord:
        // DWORD values are read back as signed, so a stored 0xFFFFFFFF comes back as -1.
        c.result = Value::integer(static_cast<std::int32_t>(v->dword));
        break;
    case platform::RegValue::Type::Binary:
        c.result = Value::string(std::string(v->bytes.begin(), v->bytes.end()));
        break;
    }
}
// WriteToRegistry(Key, Subkey, Name, Value): integers and booleans as DWORD, anything else as text.
void writeToRegistry(Runtime&, HostCall& c)
{
    const Value& v = c.arg(3);
    // Only values tagged Int or Bool become DWORD values, through asInt. Every other tag is stored
    // as its asString text.
    const bool number = v.tag() == pascal::Tag::Int || v.tag() == pascal::Tag::Bool;
    // The success of the write is not passed back, and the routine sets no result.
    write(c.arg(0), str(c, 1), str(c, 2),
          number ? platform::RegValue::fromDWord(static_cast<std::uint32_t>(v.asInt()))
                 : platform::RegValue::string(v.asString()));
}

// RegQueryStringValue(Root, SubKey, Name, var Result): a string value only.
void queryString(Runtime&, HostCall& c)
{
    auto reg = store(c.arg(0));
    const auto v = reg ? reg->value(keyPath(str(c, 1)), str(c, 2)) : std::nullopt;
    // A DWORD or binary value under the name answers false, just as a missing one does. The var
    // parameter is written only on success.
    const bool ok = v && v->type == platform::RegValue::Type::String;
    if (ok)
        c.var(3) = Value::string(v->text);
    c.result = Value::boolean(ok);
}

// The multi-string names share the plain string handlers, so they read and write single strings.
constexpr BindingRow kRows[] = {
    routine("RegQueryStringValue", queryString),
    routine("RegQueryMultiStringValue", queryString),
    routine("RegGetSubkeyNames", getNames<true>),
    routine("RegGetValueNames", getNames<false>),
    routine("RegWriteStringValue", writeString),
    routine("RegWriteMultiStringValue", writeString),
    routine("RegWriteDWordValue", writeDWord),
    routine("RegWriteBinaryValue", writeBinary),
    routine("RegDeleteValue", deleteValue),
    routine("RegValueExists", valueExists),
    routine("RegDeleteKeyIncludingSubkeys", deleteKeyIncludingSubkeys),
    routine("RegDeleteKeyIfEmpty", deleteKeyIfEmpty),
    routine("ReadFromRegistry", readFromRegistry),
    routine("WriteToRegistry", writeToRegistry),
};

} // namespace

std::span<const BindingRow> registryBindings()
{
    return kRows;
}

} // namespace player
