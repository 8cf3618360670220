#pragma once
// The physics queries the physics raycasters ask, bound once per run: each
// slot points at the physics script API's member when the internal call
// behind it is registered and stays empty otherwise, so the toolkit runs
// without either physics module and reports nothing for a missing one.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"

namespace TarvoUI
{
    class PhysicsQueryBindings
    {
    public:
        using Raycast3D = bool (*)(TarvoEngine::Ray ray, TarvoEngine::RaycastHit& hit, float maxDistance, int32_t layerMask);
        using RaycastAll3D = Ref<Array<TarvoEngine::RaycastHit>> (*)(TarvoEngine::Ray ray, float maxDistance, int32_t layerMask);
        // The hit's collider is none when nothing was hit.
        using Raycast2D = TarvoEngine::RaycastHit2D (*)(TarvoEngine::Vector2 origin, TarvoEngine::Vector2 direction, float distance, int32_t layerMask);
        using RayIntersectionAll2D = Ref<Array<TarvoEngine::RaycastHit2D>> (*)(TarvoEngine::Ray ray, float distance, int32_t layerMask);
        // Whether an internal call is registered under the full name.
        using CallLookup = bool (*)(const char* fullName);

        // Binds raycast3D, raycast2D, raycastAll3D and rayIntersectionAll2D,
        // in that order, each whose internal call the lookup finds.
        explicit PhysicsQueryBindings(CallLookup isRegistered);

        // The shared bindings, bound on first use against the registered
        // internal calls; later registrations are not seen.
        static PhysicsQueryBindings& get_instance();

        Raycast3D raycast3D = nullptr;
        RaycastAll3D raycastAll3D = nullptr;
        Raycast2D raycast2D = nullptr;
        RayIntersectionAll2D rayIntersectionAll2D = nullptr;
    };
}
