// The host binding table.
#include "pascal/bindings.h"

#include "platform/text_encoding.h"

namespace pascal {

void Bindings::bindRoutine(std::string_view name, HostFn fn)
{
    // Keys are stored upper case, so binding the same name again, in any case, replaces the
    // earlier function.
    m_fns[platform::toUpperAscii(name)] = std::move(fn);
}

void Bindings::bindMethod(std::string_view className, std::string_view method, HostFn fn)
{
    m_fns[platform::toUpperAscii(className) + "." + platform::toUpperAscii(method)] = std::move(fn);
}

void Bindings::bindProperty(std::string_view className, std::string_view property, HostFn getter,
                            HostFn setter)
{
    // Getter and setter share the CLASS.PROPERTY key and differ only by the :GET or :SET suffix;
    // an empty function adds no row, so find() reports that accessor as unbound.
    std::string key = platform::toUpperAscii(className) + "." + platform::toUpperAscii(property);
    if (getter)
        m_fns[key + ":GET"] = std::move(getter);
    if (setter)
        m_fns[key + ":SET"] = std::move(setter);
}

const HostFn* Bindings::find(const std::string& key) const
{
    auto it = m_fns.find(key);
    if (it != m_fns.end())
        return &it->second;
    if (!m_resolver)
        return nullptr;
    // A key missing from the table asks the resolver once. Its answer is cached even when empty,
    // and an empty answer reads as unbound on every later lookup.
    auto known = m_resolved.find(key);
    if (known == m_resolved.end())
        known = m_resolved.emplace(key, m_resolver(key)).first;
    return known->second ? &known->second : nullptr;
}

} // namespace pascal
