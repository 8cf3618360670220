#pragma once
// "TarvoEngine.RaycastHit": the physics queries' hit record as scripts see
// it. The collider is the hit collider's script object; the members beyond
// the point are defined with the physics API (Scripts/Engine/Physics).
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class Collider;
    class Rigidbody;

    struct RaycastHit
    {
        TARVO_STRUCT_NAMED(RaycastHit, "RaycastHit", "TarvoEngine", kEngineImage)
        Vector3 m_Point;
        Vector3 m_Normal;
        int32_t m_FaceID = 0;
        float m_Distance = 0;
        Vector2 m_UV;
        Ref<Collider> m_Collider;

        Vector3 get_point() const { return m_Point; }
        Vector3 get_normal() const { return m_Normal; }
        float get_distance() const { return m_Distance; }
        Ref<Collider> get_collider() const;
        // The collider's attached body while the collider is live, else null.
        Ref<Rigidbody> get_rigidbody() const;
        // The body's transform while the body is live, else the live
        // collider's, else null.
        Ref<Transform> get_transform() const;
    };
    static_assert(offsetof(RaycastHit, m_Point) == 0 && offsetof(RaycastHit, m_Normal) == 12 && offsetof(RaycastHit, m_FaceID) == 24 &&
        offsetof(RaycastHit, m_Distance) == 28 && offsetof(RaycastHit, m_UV) == 32 && offsetof(RaycastHit, m_Collider) == 40 && sizeof(RaycastHit) == 48,
        "RaycastHit has the layout of the physics queries' hit record");
}
