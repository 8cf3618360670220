/*
 * Keeps the last sprite tiling record and rebuilds the collider only when a renderer message may
 * have changed it.
 */
#include "Runtime/Physics2D/ColliderTilingExtension.h"

#include <cmath>

namespace
{
const float kTilingThresholdTolerance = 0.000001f;
}

bool IsSameSpriteTiling(const SpriteTilingInfo& a, const SpriteTilingInfo& b)
{
    return a.border == b.border && a.pivot == b.pivot && a.oldSize == b.oldSize && a.newSize == b.newSize && a.drawMode == b.drawMode
        && a.adaptiveTiling == b.adaptiveTiling && std::fabs(a.adaptiveTilingThreshold - b.adaptiveTilingThreshold) <= kTilingThresholdTolerance;
}

void ColliderTilingExtension::AdoptSpriteTiling(const SpriteTilingInfo& tiling)
{
    if (!IsSameSpriteTiling(tiling, m_SpriteTilingProperty))
        m_SpriteTilingProperty = tiling;
}

void ColliderTilingExtension::OnSpriteTilingPropertyChange(const SpriteTilingInfo* tiling)
{
    // Null clears only the draw mode. The other fields stay, so resending the earlier record with
    // a nonzero draw mode still differs and rebuilds.
    if (tiling == nullptr)
        m_SpriteTilingProperty.drawMode = 0;
    else if (IsSameSpriteTiling(*tiling, m_SpriteTilingProperty))
        return;
    else
        m_SpriteTilingProperty = *tiling;
    // Runs after the store so the rebuild reads the new record.
    RefreshCollider();
}
