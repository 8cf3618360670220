#pragma once
// Small helpers of the engine's internal script namespace
// ("TarvoEngineInternal"): a stack of script objects, the float limits and
// the attribute naming the rule by which a method's result type follows from
// its arguments.
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngineInternal
{
    using TarvoEngine::kEngineImage;

    class ScriptObjectStack : public Stack<Ref<ScriptObject>>
    {
        TARVO_CLASS_NAMED(ScriptObjectStack, Stack<Ref<ScriptObject>>, "ScriptObjectStack", "TarvoEngineInternal", kEngineImage)
    };

    class FloatLimits : public ScriptObject
    {
        TARVO_CLASS_NAMED(FloatLimits, ScriptObject, "FloatLimits", "TarvoEngineInternal", kEngineImage)
    public:
        static void StaticCtor();
        static float GetMinNormal();
        static float GetMinDenormal();
        static bool IsFlushToZeroEnabled();

    private:
        static inline float s_MinNormal = 0;
        static inline float s_MinDenormal = 0;
        static inline bool s_IsFlushToZeroEnabled = false;
    };

    enum TypeInferenceRule : int32_t
    {
        TypeOfFirstArgument = 0,
        TypeOfSecondArgument = 1,
        ArrayOfTypeOfFirstArgument = 2,
        ElementTypeOfFirstArgument = 3
    };

    class ResultTypeRuleAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(ResultTypeRuleAttribute, Attribute, "ResultTypeRuleAttribute", "TarvoEngineInternal", kEngineImage)
    public:
        // The rule's name.
        void Ctor(TypeInferenceRule rule);
        void Ctor(const Ref<String>& rule) { m_Rule = rule; }
        Ref<String> ToString() const { return m_Rule; }

    private:
        Ref<String> m_Rule;
    };
}
