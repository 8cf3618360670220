/*
 * Solves normal · (origin + enter * direction) + distance = 0 for enter.
 */
#include "Scripts/Engine/Math/Plane.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Ray.h"

namespace TarvoEngine
{
    bool Plane::Raycast(Ray ray, float& enter) const
    {
        const float a = Vector3::Dot(ray.get_direction(), m_Normal);
        const float b = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
        if (Mathf::Approximately(a, 0.0f))
        {
            enter = 0.0f;
            return false;
        }
        // From (0, 5, 0) straight down onto y = 0: a = -1, b = -5, enter = 5.
        enter = b / a;
        return enter > 0.0f;
    }
}
