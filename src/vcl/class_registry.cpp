// The class registry: lookups by name over the types and classes the class tables describe.
#include "vcl/class_registry.h"

#include "platform/errors.h"
#include "vcl/class_table_parser.h"

namespace vcl {

ClassRegistry::ClassRegistry() = default;
ClassRegistry::~ClassRegistry() = default;

std::unique_ptr<ClassRegistry> ClassRegistry::fromTables(const std::vector<std::string_view>& tables)
{
    // The tables are parsed in the given order into a new registry; a table error leaves
    // parseClassTables as platform::Error and no registry is returned.
    auto reg = std::make_unique<ClassRegistry>();
    parseClassTables(*reg, tables);
    return reg;
}

const ClassRegistry& ClassRegistry::instance()
{
    // Built on the first call, stock table before studio table, so studio classes can derive from
    // stock ones; if building throws, the language retries the initialization on the next call.
    static const std::unique_ptr<ClassRegistry> reg = fromTables({stockClassTable(), studioClassTable()});
    return *reg;
}

const ClassInfo* ClassRegistry::findClass(std::string_view name) const
{
    const auto it = m_classByName.find(name);
    return it == m_classByName.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::findStreamableClass(std::string_view name) const
{
    const ClassInfo* c = findClass(name);
    // A class that exists but is not marked streamed gives nullptr, exactly like an unknown name.
    return c && c->streamable ? c : nullptr;
}

const TypeInfo* ClassRegistry::findType(std::string_view name) const
{
    const auto it = m_typeByName.find(name);
    return it == m_typeByName.end() ? nullptr : it->second;
}

const ClassInfo& ClassRegistry::classNamed(std::string_view name) const
{
    // The throwing counterparts of findClass and findType, for names the caller requires to exist.
    if (const ClassInfo* c = findClass(name))
        return *c;
    throw platform::Error("Class " + std::string(name) + " not found");
}

const TypeInfo& ClassRegistry::typeNamed(std::string_view name) const
{
    if (const TypeInfo* t = findType(name))
        return *t;
    throw platform::Error("Type " + std::string(name) + " not found");
}

} // namespace vcl
