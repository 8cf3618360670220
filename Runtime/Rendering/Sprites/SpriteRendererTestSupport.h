/*
 * Creates sprites and renderer objects for tests and remembers them by instance ID instead of by
 * pointer, so a test may destroy one itself. The destructor looks each ID up again and destroys
 * what still exists, game objects before the sprites their renderers may be showing.
 */
#pragma once
// Test support for sprite renderers: sprites over filled textures and
// active game objects with a sprite renderer, destroyed with the fixture.
#include <vector>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"

class SpriteRendererTest : public Texture2DTest
{
protected:
    ~SpriteRendererTest() override
    {
        // Newest first; an ID whose object the test has already destroyed resolves to null and is
        // skipped.
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        // Lets the scene process what the destroyed renderers left pending while the sprites still
        // exist.
        GetRendererScene().ApplyPendingChanges();
        for (int32_t id : m_Sprites)
            if (Object* sprite = InstanceIDToObject(id))
                DestroySingleObject(sprite);
    }

    // A sprite over the whole of a white size x size texture, pivot in
    // fractions of the rectangle.
    Sprite& MakeTarvoSprite(int32_t size, float pixelsPerUnit, const Vector4f& border, const Vector2f& pivot)
    {
        Texture2D* texture = MakeFilled(size, size, kTexFormatRGBA32, false, [](size_t) { return 255; });
        Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        sprite->SetName("tarvo_sprite");
        // The rectangle covers the whole texture, so the local size is size / pixelsPerUnit: 64
        // pixels at 100 per unit give 0.64 units. The border is given in pixels, the pivot as a
        // fraction.
        sprite->Initialize(texture, Rectf(0.0f, 0.0f, float(size), float(size)), pivot, 0, kSpriteMeshTypeFullRect, border, pixelsPerUnit);
        m_Sprites.push_back(sprite->GetInstanceID());
        return *sprite;
    }

    SpriteRenderer& MakeSpriteRenderer(const char* name = "tarvo_sprite_renderer")
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "SpriteRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
    }

    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Sprites;
};
