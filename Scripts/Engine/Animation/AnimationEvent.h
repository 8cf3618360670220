#pragma once
// "TarvoEngine.AnimationEvent": what an event method of a clip may take.
// Native code fills a record of the same fields, in the same order and
// widths, and copies it into a new object as one block: the field order is
// binding. The sender accessors log an error when the event came from the
// other kind of sender and return the field anyway.
#include <cstdint>
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    // The clip an animator's event came from and its weight.
    struct AnimatorClipInfo
    {
        TARVO_STRUCT_NAMED(AnimatorClipInfo, "AnimatorClipInfo", "TarvoEngine", kEngineImage)
        int32_t m_ClipInstanceID = 0;
        float m_Weight = 0.0f;
    };

    class AnimationEvent : public ScriptObject
    {
        TARVO_CLASS_NAMED(AnimationEvent, ScriptObject, "AnimationEvent", "TarvoEngine", kEngineImage)
    public:
        enum SourceKind : int32_t
        {
            kSentByNothing = 0,
            kSentByAnimation = 1,
            kSentByAnimator = 2
        };

        // Time 0, empty strings, no object or state, every number 0.
        void Ctor();

        float get_time() { return m_Time; }
        void set_time(float value) { m_Time = value; }
        Ref<String> get_functionName() { return m_FunctionName; }
        void set_functionName(const Ref<String>& value) { m_FunctionName = value; }
        Ref<String> get_stringParameter() { return m_StringParameter; }
        void set_stringParameter(const Ref<String>& value) { m_StringParameter = value; }
        // The string parameter under its older name.
        Ref<String> get_data() { return m_StringParameter; }
        void set_data(const Ref<String>& value) { m_StringParameter = value; }
        Ref<Object> get_objectReferenceParameter() { return m_ObjectReferenceParameter; }
        void set_objectReferenceParameter(const Ref<Object>& value) { m_ObjectReferenceParameter = value; }
        float get_floatParameter() { return m_FloatParameter; }
        void set_floatParameter(float value) { m_FloatParameter = value; }
        int32_t get_intParameter() { return m_IntParameter; }
        void set_intParameter(int32_t value) { m_IntParameter = value; }
        int32_t get_messageOptions() { return m_MessageOptions; }
        void set_messageOptions(int32_t value) { m_MessageOptions = value; }

        bool get_sentByAnimation() { return m_Source == kSentByAnimation; }
        bool get_sentByAnimator() { return m_Source == kSentByAnimator; }
        // The legacy state that sent it; an event of an animator logs.
        Ref<AnimationState> get_senderState();
        // The animator's state and clip; an event of another sender logs.
        AnimatorStateInfo get_senderStateInfo();
        AnimatorClipInfo get_senderClipInfo();

        float m_Time = 0.0f;
        Ref<String> m_FunctionName;
        Ref<String> m_StringParameter;
        Ref<Object> m_ObjectReferenceParameter;
        float m_FloatParameter = 0.0f;
        int32_t m_IntParameter = 0;
        int32_t m_MessageOptions = 0;
        int32_t m_Source = kSentByNothing;
        Ref<AnimationState> m_StateSender;
        AnimatorStateInfo m_StateInfo;
        AnimatorClipInfo m_ClipInfo;
    };
}

void RegisterAnimationEventScriptClasses(ScriptRegistration& r);
