// Values between the component model and scripts.
//
// The model keeps enumerations and sets by element name, characters as one-character strings and
// colours as integers; scripts hold ordinals, sets of ordinals and character codes. Object-valued
// properties become script objects: a nested persistent (Font), the component's string list, its
// picture, or the component a reference names.
#pragma once

#include "pascal/value.h"
#include "vcl/component.h"

#include <cstdint>
#include <initializer_list>

namespace player {

class ModelObject;
class Runtime;

pascal::Value scriptValue(const vcl::Value& value, const vcl::TypeInfo& type);
// Throws pascal::RuntimeError when the value cannot be one of the type (an ordinal out of range).
vcl::Value modelValue(const pascal::Value& value, const vcl::TypeInfo& type);

// A property of a model object as a script reads and writes it.
pascal::Value readProperty(Runtime& rt, ModelObject& object, const vcl::PropInfo& prop);
void writeProperty(Runtime& rt, ModelObject& object, const vcl::PropInfo& prop, const pascal::Value& value);

// TPoint and TRect records.
pascal::Value makePoint(std::int64_t x, std::int64_t y);
pascal::Value makeRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
// The fields of a record value in order (missing ones read 0).
std::int64_t recordField(const pascal::Value& record, std::size_t index);

// A script set with these ordinals (0 to 255).
pascal::Value makeSet(std::initializer_list<int> ordinals);
pascal::Value makeSetFromBits(std::uint64_t bits);
// The bits of the first 64 ordinals of a script set.
std::uint64_t setBits(const pascal::Value& set);

} // namespace player
