#pragma once
// "TarvoGame.FloatKeyComparer": exact equality of float keys with a hash
// that mixes every bit. A float's own hash is its bit pattern, whose low
// bits are zero for the round costs a search produces (multiples of 1/4,
// small integers), so a dictionary masking the low bits would chain them
// all into a few buckets.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class FloatKeyComparer : public ScriptObject, public IEqualityComparer<float>
    {
        TARVO_CLASS_NAMED(FloatKeyComparer, ScriptObject, "FloatKeyComparer", GameTexts::kGameNamespace, KitTexts::kGameImage, IEqualityComparer<float>)
    public:
        static void StaticCtor();
        static Ref<FloatKeyComparer> get_Instance();
        // Equal as the ordering compares them: +0 and -0 alike, NaN never.
        bool Equals(const float& x, const float& y) override { return x == y; }
        int32_t GetHashCode(const float& value) override;

    private:
        static inline StaticRef<FloatKeyComparer> s_Instance;
    };
}
