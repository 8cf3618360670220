#pragma once
// The 16-bit index copies every dynamic batch is built from: indices made
// relative to the batch's vertices, strips stitched between meshes, and
// quads turned into triangles before any device sees them.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

// Writes count indices made relative to baseVertex (index - firstVertex +
// baseVertex). Strips after the first mesh (baseVertex above 0) are first
// stitched with the previous last index and the first new one, and an odd
// strip repeats its last index so the next mesh keeps the winding. Returns
// the indices written.
uint32_t CopyIndicesRebased(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex, uint32_t baseVertex, bool strip);
// Each quad of count indices as two triangles (0, 1, 2, 0, 2, 3); returns
// the indices written (count / 4 x 6).
uint32_t ExpandQuadIndices(uint16_t* destination, const uint16_t* source, uint32_t count);
// One mesh's indices appended to a batch of topology: quads expanded into
// scratch first, then copied rebased (stitched for strips). Returns the
// indices written.
uint32_t AppendBatchIndices(uint16_t* destination, const uint16_t* source, uint32_t count, int32_t topology, uint32_t firstVertex, uint32_t baseVertex,
    dynamic_array<uint16_t>& scratch);
