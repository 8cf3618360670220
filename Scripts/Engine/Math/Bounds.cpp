/*
 * Gives the box its object methods: exact comparison with a boxed value, hash and text.
 */
#include "Scripts/Engine/Math/Bounds.h"

#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    bool Bounds::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }

    int32_t Bounds::GetHashCode() const
    {
        // The shift keeps equal centre and extents hashes from cancelling to 0. It is done
        // unsigned, so bits pushed past the top just drop out.
        return m_Center.GetHashCode() ^ static_cast<int32_t>(static_cast<uint32_t>(m_Extents.GetHashCode()) << 2);
    }

    Ref<String> Bounds::ToString() const { return ValueTypes::FormatVectors("(center {0}, extents {1})", m_Center, m_Extents); }
}
