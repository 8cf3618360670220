/*
 * Small per-frame scripts that each write their own object's transform or push its body. Where a
 * script needs a reference or a starting value, Start captures it once and Update reuses it.
 */
#include "Scripts/Game/Effects/Scene/MotionScripts.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // Looked up only here, so a player that appears later is not picked up.
    void FollowTaggedObject::Start() { target = GameObject::FindWithTag(String::NewFromUTF8(GameTexts::kPlayerTag)); }

    // Without a player there is nothing to follow.
    void FollowTaggedObject::Update()
    {
        if (target)
            get_transform()->set_position(target->get_transform()->get_position());
    }

    void ForwardThrust::Start() { body = GetComponent<Rigidbody>(); }

    void ForwardThrust::Update()
    {
        if (body)
            body->AddForce(get_transform()->get_forward() * thrust, ForceMode::Force);
    }

    void LockLocalEuler::Update()
    {
        Ref<Transform> transform = get_transform();
        // All three angles are read and written back together, so unlocked ones keep their current
        // value.
        Vector3 angles = transform->get_localEulerAngles();
        if (lockX)
            angles.x = angleX;
        if (lockY)
            angles.y = angleY;
        if (lockZ)
            angles.z = angleZ;
        transform->set_localEulerAngles(angles);
    }

    // Update restores this value each frame, undoing turns made since.
    void KeepInitialRotation::Start() { initialRotation = get_transform()->get_rotation(); }

    void KeepInitialRotation::Update() { get_transform()->set_rotation(initialRotation); }
}
