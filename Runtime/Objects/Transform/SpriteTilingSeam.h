#pragma once
// The seam to the sprite module for colliders that follow a SpriteRenderer's
// sliced or tiled layout. Until the sprite module installs itself the null
// services answer that no GameObject has a SpriteRenderer.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

struct AABB;
class GameObject;

// A SpriteRenderer's tiling record, sent with "OnSpriteTilingPropertyChange".
// Without a sprite only drawMode is filled (0 = simple, no tiling).
struct SpriteTilingInfo
{
    // The sprite's nine-slice border (left, bottom, right, top) in units.
    Vector4f border;
    Vector2f pivot;
    // The sprite's own size in units, and the size the renderer draws it at.
    Vector2f oldSize;
    Vector2f newSize;
    int32_t drawMode = 0;
    bool adaptiveTiling = false;
    float adaptiveTilingThreshold = 0.0f;

    // Stored with the threshold ahead of the draw mode.
    static const char* GetTypeString() { return "SpriteTilingProperty"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(border, "border");
        transfer.Transfer(pivot, "pivot");
        transfer.Transfer(oldSize, "oldSize");
        transfer.Transfer(newSize, "newSize");
        transfer.Transfer(adaptiveTilingThreshold, "adaptiveTilingThreshold");
        transfer.Transfer(drawMode, "drawMode");
        transfer.Transfer(adaptiveTiling, "adaptiveTiling");
        transfer.Align();
    }
};

// Quadrilaterals of four points each.
typedef dynamic_array<Vector2f> SpriteTilingOutline;

// What the sprite module supplies.
class SpriteTilingServices
{
public:
    virtual ~SpriteTilingServices() = default;

    // False when the GameObject has no SpriteRenderer.
    virtual bool GetSpriteTilingProperty(const GameObject& gameObject, SpriteTilingInfo& out) = 0;
    // The sprite's bounds as the renderer draws it, flips included (zero
    // without a sprite); false when the GameObject has no SpriteRenderer.
    virtual bool GetSpriteBounds(const GameObject& gameObject, AABB& out) = 0;
    // Schedules the job that writes into out the quadrilaterals covering the
    // sprite's sliced or tiled layout over the rectangle, welding points
    // closer than weldTolerance; the caller waits on fence before reading
    // out. False when nothing was scheduled.
    virtual bool GenerateSpriteTilingColliderOutline(const Vector2f& rectMin, const Vector2f& rectMax, const SpriteTilingInfo& tiling,
        float weldTolerance, SpriteTilingOutline& out, JobFence& fence) = 0;
};

// The installed services, else the null ones; never null.
SpriteTilingServices& GetSpriteTilingServices();
// Installs (or, with null, removes) the process-wide services; main thread.
void SetSpriteTilingServices(SpriteTilingServices* services);
