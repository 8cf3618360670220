/*
 * Turns one sprite at a time into a loose physics piece that no longer depends on its character.
 * BreakOff takes the layer as a number, so one Layer lookup can serve all the sprites of a
 * character.
 */
#include "Scripts/Game/Actors/DeadPieces.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame::DeadPieces
{
    using namespace TarvoEngine;

    int32_t Layer() { return LayerMask::NameToLayer(String::NewFromUTF8(GameTexts::kDeadPiecesLayerName)); }

    void BreakOff(const Ref<SpriteRenderer>& sprite, int32_t layer, Vector3 lastHitForce)
    {
        // The flags are joined as integers because the enum class has no bitwise or of its own.
        // Rotation about z stays free, so a piece can spin in the sprite's plane.
        const RigidbodyConstraints frozen = static_cast<RigidbodyConstraints>(static_cast<int32_t>(RigidbodyConstraints::FreezeRotationX) | static_cast<int32_t>(RigidbodyConstraints::FreezeRotationY));
        sprite->get_transform()->set_parent(Ref<Transform>());
        Ref<GameObject> piece = sprite->get_gameObject();
        piece->AddComponent<SphereCollider>();
        // A sprite on the character's own object breaks off with the body
        // it already moves by: a second one cannot be added.
        Ref<Rigidbody> body = piece->GetComponent<Rigidbody>();
        if (!body)
            body = piece->AddComponent<Rigidbody>();
        piece->set_layer(layer);
        body->set_angularDrag(kAngularDrag);
        body->set_constraints(frozen);
        // A last hit force of (3, 0, 0) adds 30 along x to a random push of length 100.
        body->AddForce(Random::get_onUnitSphere() * kPushForce + lastHitForce * kHitForceFactor);
        sprite->set_color(Color::get_red());
    }
}
