/*
 * Compares, hashes and formats a motion value. Equality is approximate for each component, and the
 * operators in the header rest on it, while the hash uses the exact float bits.
 */
#include "Scripts/Kits/Camera2D/MotionValue.h"

#include <bit>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Math/Mathf.h"

namespace Camera2DKit
{
    namespace
    {
        // 17 x 23^3: the hash's seed before the three components.
        constexpr uint32_t kMotionValueHashSeed = 206839u;
        constexpr uint32_t kMotionValueHashFactor = 23u;

        uint32_t MotionComponentBits(float value) { return std::bit_cast<uint32_t>(value); }
    }

    bool MotionValue::Equals(const MotionValue& other) const
    {
        using TarvoEngine::Mathf;
        return Mathf::Approximately(x, other.x) && Mathf::Approximately(y, other.y) && Mathf::Approximately(zoom, other.zoom);
    }

    bool MotionValue::Equals(const Ref<ScriptObject>& other) const
    {
        // The type test has to precede Unbox, which needs a boxed MotionValue.
        if (other.IsNull() || other->GetClass() != ScriptClassOf<MotionValue>())
            return false;
        return Equals(Unbox<MotionValue>(other));
    }

    int32_t MotionValue::GetHashCode() const
    {
        // Gives the same sum as starting at 17 and, for each component, multiplying by 23 and
        // adding its bits. Unsigned arithmetic lets it wrap without undefined behaviour. For x, y
        // and zoom all 0 the bits are 0 and the result is 206839.
        uint32_t hash = kMotionValueHashSeed;
        hash += MotionComponentBits(x) * kMotionValueHashFactor * kMotionValueHashFactor;
        hash += MotionComponentBits(y) * kMotionValueHashFactor;
        hash += MotionComponentBits(zoom);
        return static_cast<int32_t>(hash);
    }

    Ref<String> MotionValue::ToString() const
    {
        return Strings::Format(String::NewFromUTF8(KitTexts::kMotionValueFormat), x, y, zoom);
    }
}
