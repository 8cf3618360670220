/*
 * Formats a ray as text, the origin before the stored direction.
 */
#include "Scripts/Engine/Math/Ray.h"

#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    Ref<String> Ray::ToString() const { return ValueTypes::FormatVectors("(origin {0}, direction {1})", m_Origin, m_Direction); }
}
