#pragma once
// The shader property names of the terrain, tree and tree-wind code, queued
// in their fixed order when the module registers, so they take their ids
// in that order when the engine starts (a repeated name shares its id).
#include <cstdint>

namespace TerrainShaderNames
{
// The names' slots in queue order; the groups follow one another.
enum Slot : int32_t
{
    kDetailFirst = 0,
    kDetailCount = 9,
    kSplatFirst = kDetailFirst + kDetailCount,
    kSplatCount = 27,
    kTreeFirst = kSplatFirst + kSplatCount,
    kTreeCount = 3,
    kTreeWindFirst = kTreeFirst + kTreeCount,
    kTreeWindCount = 17,
    kBillboardFirst = kTreeWindFirst + kTreeWindCount,
    kBillboardCount = 8,
    kSlotCount = kBillboardFirst + kBillboardCount
};

// The text of a slot; null outside.
const char* GetSlotName(int32_t slot);
// The id the slot received; -1 outside or before the engine started.
int32_t GetSlotID(int32_t slot);
// Queues every slot (interns at once once the name table exists).
void QueueAll();
}
