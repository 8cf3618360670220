/*
 * Fills four function pointers by asking a lookup for each call name, so a raycaster needs only a
 * null test before it queries. The shared instance is handed out by mutable reference, so its
 * slots can be replaced after binding.
 */
#include "Scripts/UI/Events/PhysicsQueryBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace TarvoUI
{
    PhysicsQueryBindings::PhysicsQueryBindings(CallLookup isRegistered)
    {
        using TarvoEngine::Physics;
        using TarvoEngine::Physics2D;
        // The four tests are independent: a lookup that knows only the 2D names leaves both 3D
        // slots null.
        if (isRegistered(Physics::kRaycastCall))
            raycast3D = &Physics::Raycast;
        if (isRegistered(Physics2D::kRaycastCall))
            raycast2D = &Physics2D::Raycast;
        if (isRegistered(Physics::kRaycastAllCall))
            raycastAll3D = &Physics::RaycastAll;
        if (isRegistered(Physics2D::kGetRayIntersectionAllCall))
            rayIntersectionAll2D = &Physics2D::GetRayIntersectionAll;
    }

    PhysicsQueryBindings& PhysicsQueryBindings::get_instance()
    {
        static PhysicsQueryBindings s_Instance(&InternalCalls::IsRegistered);
        return s_Instance;
    }
}
