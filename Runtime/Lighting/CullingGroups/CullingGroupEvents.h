#pragma once
// Reporting a group's changes to its script object: the spheres that became
// visible first, then every other change, each in its own call of the
// script `CullingGroup.SendEvents` (made even when it carries no event).
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class CullingGroup;

// What SendEvents receives, 8 bytes each.
struct CullingGroupEventRecord
{
    int32_t index;
    uint8_t previousState;
    uint8_t currentState;
    uint8_t padding[2];
};
static_assert(sizeof(CullingGroupEventRecord) == 8, "the script side reads 8-byte events");

// One pass: each sphere, in index order, whose state differs from the one
// last reported (and, for the visible pass, has the visible bit) is
// appended and its state recorded as reported.
void CollectCullingGroupEvents(CullingGroup& group, bool visibleOnly, dynamic_array<CullingGroupEventRecord>& events);

// Both passes, each followed by its call into the script side.
void SendCullingGroupEvents(CullingGroup& group);
