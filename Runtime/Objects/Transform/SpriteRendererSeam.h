#pragma once
// The seam to the sprite module: what a rectangle transform reads of its
// GameObject's SpriteRenderer when it is reset on a new component. Until the
// sprite module installs itself there are no SpriteRenderers.
#include "Runtime/Core/Math/Vector2.h"

class GameObject;

// The renderer's sprite as a rectangle transform needs it.
struct RendererSprite
{
    // False when the renderer holds no sprite (the rest is then unset).
    bool hasSprite;
    // The sprite's rectangle in its texture, in pixels.
    float rectWidth;
    float rectHeight;
    float pixelsPerUnit;
    // Lower corner of the sprite's bounds at offset (0, 0), not flipped.
    Vector2f boundsMin;
};

// What the sprite module supplies to rectangle transforms.
class SpriteRendererQuery
{
public:
    virtual ~SpriteRendererQuery() = default;

    // False when the GameObject has no SpriteRenderer; otherwise its sprite.
    virtual bool GetRendererSprite(const GameObject& gameObject, RendererSprite& sprite) = 0;
};

// Null until the sprite module installs itself.
SpriteRendererQuery* GetSpriteRendererQuery();
// Installs (or, with null, removes) the process-wide query; main thread.
void SetSpriteRendererQuery(SpriteRendererQuery* query);
