/*
 * Hashes float keys for dictionaries through one shared instance, which the class initialization
 * creates before it is first handed out.
 */
#include "Scripts/Game/Pathfinding/FloatKeyComparer.h"
#include <bit>
#include <cstdint>
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

namespace TarvoGame
{
    void FloatKeyComparer::StaticCtor() { s_Instance = New<FloatKeyComparer>(); }

    Ref<FloatKeyComparer> FloatKeyComparer::get_Instance()
    {
        EnsureClassInitialized<FloatKeyComparer>();
        return s_Instance.Get();
    }

    int32_t FloatKeyComparer::GetHashCode(const float& value)
    {
        // -0 hashes as +0, as it compares equal to it.
        uint32_t bits = std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value);
        // A product carries bits only upwards; the shift then lets upper bits change lower ones.
        bits *= 0x9E3779B1u;
        bits ^= bits >> 15;
        return static_cast<int32_t>(bits);
    }
}
