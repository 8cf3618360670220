#pragma once
// The part of a collider that follows its SpriteRenderer's sliced or tiled
// layout: the last tiling record the renderer sent and whether the shape
// follows it. The renderer's "OnSpriteTilingPropertyChange" lands here.
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"

class ColliderTilingExtension
{
public:
    ColliderTilingExtension() = default;
    virtual ~ColliderTilingExtension() = default;

    // Clears the auto-tiling flag; the tiling record stays.
    virtual void Reset() { m_AutoTiling = false; }
    // Rebuilds the collider's fixtures.
    virtual void RefreshCollider() = 0;

    // A record equal to the stored one changes nothing; another is stored.
    // Null (the renderer stopped sending one) sets the draw mode to 0. Either
    // change rebuilds, auto-tiling or not.
    void OnSpriteTilingPropertyChange(const SpriteTilingInfo* tiling);
    // Stores the record unless equal to the stored one; no rebuild.
    void AdoptSpriteTiling(const SpriteTilingInfo& tiling);
    // The shape follows the sprite's layout rather than being one box.
    bool FollowsSpriteTiling() const { return m_AutoTiling && m_SpriteTilingProperty.drawMode != 0; }

    bool m_AutoTiling = false;
    SpriteTilingInfo m_SpriteTilingProperty;
};

// Every field equal exactly, the threshold within 0.000001.
bool IsSameSpriteTiling(const SpriteTilingInfo& a, const SpriteTilingInfo& b);
