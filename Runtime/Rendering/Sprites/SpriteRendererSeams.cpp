/*
 * Answers questions about a game object's sprite renderer through one static object that
 * implements both query interfaces. A query finds the renderer on the game object at call time, so
 * nothing is cached here, and a false result means there was no renderer.
 * InstallSpriteRendererSeams registers the object for both interfaces, and
 * RemoveSpriteRendererSeams withdraws it only where it is still the registered one.
 */
#include "Runtime/Rendering/Sprites/SpriteRendererSeams.h"
#include "Runtime/Rendering/Sprites/SpriteColliderTiling.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/SpriteRendererSeam.h"
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"

namespace
{
SpriteRenderer* FindSpriteRendererOf(const GameObject& gameObject)
{
    return static_cast<SpriteRenderer*>(gameObject.FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
}

class SpriteRendererSeamServices : public SpriteRendererQuery, public SpriteTilingServices
{
public:
    bool GetRendererSprite(const GameObject& gameObject, RendererSprite& out) override
    {
        const SpriteRenderer* renderer = FindSpriteRendererOf(gameObject);
        if (renderer == nullptr)
            return false;
        // Cleared first, so a renderer without a sprite returns true with hasSprite false and
        // nothing left over from the caller's earlier use of the record.
        out = RendererSprite{};
        const Sprite* sprite = renderer->GetCachedSprite();
        out.hasSprite = sprite != nullptr;
        if (sprite == nullptr)
            return true;
        out.rectWidth = sprite->GetRect().width;
        out.rectHeight = sprite->GetRect().height;
        out.pixelsPerUnit = sprite->GetPixelsToUnits();
        const Vector3f low = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false).GetMin();
        out.boundsMin = Vector2f(low.x, low.y);
        return true;
    }

    bool GetSpriteTilingProperty(const GameObject& gameObject, SpriteTilingInfo& out) override
    {
        const SpriteRenderer* renderer = FindSpriteRendererOf(gameObject);
        if (renderer == nullptr)
            return false;
        renderer->GetTilingInfo(out);
        return true;
    }

    bool GetSpriteBounds(const GameObject& gameObject, AABB& out) override
    {
        const SpriteRenderer* renderer = FindSpriteRendererOf(gameObject);
        if (renderer == nullptr)
            return false;
        // Computed for the renderer's current draw mode, so a sliced or tiled renderer reports its
        // drawn size and not the sprite's.
        out = renderer->GetLocalBounds(renderer->GetDrawMode());
        return true;
    }

    bool GenerateSpriteTilingColliderOutline(const Vector2f& rectMin, const Vector2f& rectMax, const SpriteTilingInfo& tiling, float weldTolerance,
        SpriteTilingOutline& out, JobFence& fence) override
    {
        ScheduleSpriteColliderTiling(fence, tiling, rectMin, rectMax, out, weldTolerance);
        return true;
    }
};

SpriteRendererSeamServices s_SpriteRendererSeamServices;
}

void InstallSpriteRendererSeams()
{
    SetSpriteRendererQuery(&s_SpriteRendererSeamServices);
    SetSpriteTilingServices(&s_SpriteRendererSeamServices);
}

void RemoveSpriteRendererSeams()
{
    // If another provider has been registered since, the comparison leaves it in place; the two
    // interfaces are checked separately because they can be replaced separately.
    if (GetSpriteRendererQuery() == &s_SpriteRendererSeamServices)
        SetSpriteRendererQuery(nullptr);
    if (&GetSpriteTilingServices() == &s_SpriteRendererSeamServices)
        SetSpriteTilingServices(nullptr);
}
