/*
 * Turns objects about z so that their up axis points at a target, either in place or as a returned
 * rotation.
 */
#include "Scripts/Game/Actors/Facing2D.h"

#include <cmath>
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The z angle that turns the up axis onto the direction (dx, dy).
        float UpAngle(float dx, float dy) { return std::atan2(dy, dx) * Facing2D::kRadiansToDegrees - 90.0f; }
    }

    void Facing2D::RotateTowards(const Ref<Transform>& t, Vector3 point)
    {
        // Local coordinates already include the present rotation, so the angle is the turn still
        // missing: 0 straight up, -90 to the right.
        const Vector3 local = t->InverseTransformPoint(point);
        t->Rotate(Vector3(0.0f, 0.0f, UpAngle(local.x, local.y)));
    }

    Quaternion Facing2D::LookRotation(const Ref<Transform>& from, Vector3 point)
    {
        const Vector3 d = point - from->get_position();
        return Quaternion::Euler(0.0f, 0.0f, UpAngle(d.x, d.y));
    }
}
