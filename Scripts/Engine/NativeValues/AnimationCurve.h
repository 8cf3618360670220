#pragma once
// "TarvoEngine.AnimationCurve" and its "Keyframe": a script object owning a
// native curve from its constructor until it is finalized.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // Four floats, the layout of the native Keyframe: native code copies
    // arrays of them as they are.
    struct Keyframe
    {
        TARVO_STRUCT_NAMED(Keyframe, "Keyframe", "TarvoEngine", kEngineImage)
        float time = 0, value = 0, inSlope = 0, outSlope = 0;

        // Flat: both slopes 0.
        void Ctor(float inTime, float inValue) { time = inTime, value = inValue, inSlope = 0, outSlope = 0; }
        void Ctor(float inTime, float inValue, float inTangent, float outTangent)
        {
            time = inTime, value = inValue, inSlope = inTangent, outSlope = outTangent;
        }

        // The keyframe has no mode: it always reads 0 and a write is dropped.
        int32_t get_mode() const { return 0; }
        void set_mode(int32_t) {}
    };

    class AnimationCurve : public ScriptObject
    {
        TARVO_CLASS_NAMED(AnimationCurve, ScriptObject, "AnimationCurve", "TarvoEngine", kEngineImage)
    public:
        // An empty curve.
        void Ctor() { Init(nullptr); }
        // The keys sorted by time.
        void Ctor(const Ref<Array<Keyframe>>& keys) { Init(keys); }
        // Cleanup, then the base finalizer even when Cleanup raised, which
        // is raised again afterwards.
        void Finalize() override;

        // Two keys from (start time, start value) to (end time, end value):
        // the straight line's slope leaving the first and entering the
        // second, or every slope 0. Equal times give an infinite or NaN
        // slope.
        static Ref<AnimationCurve> CreateLinearRamp(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static Ref<AnimationCurve> CreateEaseRamp(float timeStart, float valueStart, float timeEnd, float valueEnd);

        void Init(const Ref<Array<Keyframe>>& keys);
        void Cleanup();
        // The curve's value at time; without a native curve (never
        // initialised, or cleaned up) NullReferenceException.
        float Evaluate(float time);

        // The native curve; null once cleaned up.
        intptr_t m_Ptr = 0;
    };
}
