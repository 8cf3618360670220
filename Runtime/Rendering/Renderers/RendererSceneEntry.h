#pragma once
// One renderer as culling sees it: the renderer, its layer and LOD data and
// the flags culling reads; kept beside a parallel array of world bounds.
#include <cstdint>

class BaseRenderer;

enum RendererSceneEntryBits : uint32_t
{
    kSceneEntryLODGroupMask = 0x0FFFFFFFu,
    // The GameObject handles "OnWillRenderObject".
    kSceneEntryWillRenderObject = 1u << 28,
    // A removal of the entry is pending.
    kSceneEntryRemoved = 1u << 29,
    kSceneEntryShadowCastingShift = 30,
    kSceneEntryShadowCastingMask = 3u << 30
};

struct RendererSceneEntry
{
    // Null for an empty static slot.
    BaseRenderer* renderer;
    int32_t layer;
    // Index in the occlusion data; -1 none.
    int32_t staticIndex;
    uint16_t lodDataIndex;
    // 0: not in an LOD group.
    uint8_t lodMask;
    uint8_t spare;
    uint32_t bits;

    bool IsRemoved() const { return (bits & kSceneEntryRemoved) != 0; }
};
