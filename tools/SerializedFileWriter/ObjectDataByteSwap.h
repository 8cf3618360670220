#pragma once
// Turns one object's little-endian streamed data into big-endian data in
// place, guided by the type tree that describes it: every leaf value and
// every array count is reversed, composite values field by field.
#include <cstddef>
#include <cstdint>

class TypeTree;

// False when the data does not follow the tree (a count or field runs past
// the end, or the tree does not cover all of it); the data is then partly
// swapped.
bool SwapObjectDataToBigEndian(const TypeTree& tree, uint8_t* data, size_t size);
