#pragma once
// Controller values read by id: the entry of the value layout whose id
// matches, then the value at its index in the typed array of its type. An
// id the layout lacks, or an index past the array, reads as absent.
#include <cstdint>

namespace motus
{
struct ValueArray;
struct ValueArrayConstant;
struct ValueConstant;

// The entry with that id, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* constant, uint32_t id);

// The float, int or bool (a trigger too) of the entry; false when the entry
// is null, of another type or indexes past its array.
bool ReadFloatParameter(const ValueConstant* entry, const ValueArray& values, float& value);
bool ReadIntParameter(const ValueConstant* entry, const ValueArray& values, int32_t& value);
bool ReadBoolParameter(const ValueConstant* entry, const ValueArray& values, bool& value);

// The float of that id, or fallback when absent.
float FloatParameterOr(const ValueArrayConstant* constant, const ValueArray& values, uint32_t id, float fallback);
}
