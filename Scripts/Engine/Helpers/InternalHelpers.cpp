/*
 * Fills the float limits in a static constructor that each getter triggers through
 * EnsureClassInitialized before it reads, and turns an inference rule into the text its attribute
 * stores.
 */
#include "Scripts/Engine/Helpers/InternalHelpers.h"

#include <bit>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

namespace TarvoEngineInternal
{
    void FloatLimits::StaticCtor()
    {
        // Bit patterns give exact values: exponent field 1 with an empty fraction is 2^-126, the
        // smallest normal float.
        s_MinNormal = std::bit_cast<float>(0x00800000u);
        s_MinDenormal = std::bit_cast<float>(0x00000001u);
        s_IsFlushToZeroEnabled = true;
    }

    float FloatLimits::GetMinNormal()
    {
        EnsureClassInitialized<FloatLimits>();
        return s_MinNormal;
    }

    float FloatLimits::GetMinDenormal()
    {
        EnsureClassInitialized<FloatLimits>();
        return s_MinDenormal;
    }

    bool FloatLimits::IsFlushToZeroEnabled()
    {
        EnsureClassInitialized<FloatLimits>();
        return s_IsFlushToZeroEnabled;
    }

    void ResultTypeRuleAttribute::Ctor(TypeInferenceRule rule) { m_Rule = ObjectToString(AsObject(rule)); }
}
