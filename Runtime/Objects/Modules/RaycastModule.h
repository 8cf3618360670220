#pragma once
// The seam to the 3D physics module's scene queries. Null until the physics
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;

// One hit of a physics query. The face ID is the source mesh's triangle for
// a mesh shape and -1 for every other shape; the UV are the hit's
// barycentric coordinates on a mesh face and 0 elsewhere. The script twin
// shares this layout.
struct RaycastHit
{
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_FaceID;
    float m_Distance;
    Vector2f m_UV;
    Collider* m_Collider;
};
static_assert(offsetof(RaycastHit, m_Point) == 0 && offsetof(RaycastHit, m_Normal) == 12 && offsetof(RaycastHit, m_FaceID) == 24 &&
                  offsetof(RaycastHit, m_Distance) == 28 && offsetof(RaycastHit, m_UV) == 32 && offsetof(RaycastHit, m_Collider) == 40,
    "RaycastHit keeps the layout its script twin shares");

class IRaycast
{
public:
    virtual ~IRaycast() = default;
};

IRaycast* GetIRaycast();
// Installs (or, with null, removes) the interface; main thread.
void SetIRaycast(IRaycast* raycast);
