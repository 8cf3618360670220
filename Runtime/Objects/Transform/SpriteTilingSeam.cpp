/*
 * Answers through the installed sprite services or, while the pointer is null, a stateless
 * fallback that returns false to everything, so callers get a usable reference without a null
 * check.
 */
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"

namespace
{
class NoSpriteTilingServices : public SpriteTilingServices
{
public:
    bool GetSpriteTilingProperty(const GameObject&, SpriteTilingInfo&) override { return false; }
    bool GetSpriteBounds(const GameObject&, AABB&) override { return false; }
    bool GenerateSpriteTilingColliderOutline(const Vector2f&, const Vector2f&, const SpriteTilingInfo&, float, SpriteTilingOutline&, JobFence&) override
    {
        return false;
    }
};

NoSpriteTilingServices s_NoSpriteTilingServices;
SpriteTilingServices* s_SpriteTilingServices = nullptr;
}

SpriteTilingServices& GetSpriteTilingServices()
{
    return s_SpriteTilingServices != nullptr ? *s_SpriteTilingServices : s_NoSpriteTilingServices;
}

// The pointer is borrowed: replacing it deletes nothing.
void SetSpriteTilingServices(SpriteTilingServices* services)
{
    s_SpriteTilingServices = services;
}
