// Reading class-table text into a class registry (see class_table_stock.cpp for the language).
#pragma once

#include "vcl/class_registry.h"

#include <string_view>
#include <vector>

namespace vcl {

// Reads the tables in order, then resolves what refers forward; throws platform::Error naming the
// line of a mistake.
void parseClassTables(ClassRegistry& registry, const std::vector<std::string_view>& tables);

} // namespace vcl
