#pragma once
// One object's streamed form in a byte array and back (copying an object's
// serialized state, undo snapshots). Mismatches are reported; the data is
// kept either way.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;

// Empties the array (freeing its storage) and writes the object into it; the
// array ends exactly as long as the data, its capacity trimmed.
void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags);
// Reads the object from the whole array under the object's memory label.
// A read that runs past the array logs "Error while reading serialized data.".
void ReadObjectFromBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags);
