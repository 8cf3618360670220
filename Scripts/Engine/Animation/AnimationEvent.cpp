/*
 * Gives script-side animation events their starting strings, guards the accessors that depend on
 * the sender, and registers the event with its clip info. The three sender accessors share one
 * check of m_Source, which logs a mismatch but never stops the read. A caller that is unsure
 * should therefore ask get_sentByAnimation or get_sentByAnimator first.
 */
#include "Scripts/Engine/Animation/AnimationEvent.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoEngine
{
namespace
{
    // The kind of sender an accessor needs; logs when the event has another.
    void CheckSender(int32_t source, int32_t needed, const char* accessor)
    {
        // An event with kSentByNothing matches neither kind, so a newly constructed one logs in
        // all three accessors.
        if (source == needed)
            return;
        // The accessor's name goes into the text, as in "AnimationEvent.senderState: the event was
        // not sent by a legacy Animation." Any needed kind other than kSentByAnimation is worded
        // as an Animator.
        Debug::LogError(String::NewFromUTF8((std::string("AnimationEvent.") + accessor + ": the event was not sent by " +
            (needed == AnimationEvent::kSentByAnimation ? "a legacy Animation." : "an Animator.")).c_str()));
    }
}

    void AnimationEvent::Ctor()
    {
        // Only the two strings need setting, so that scripts see empty text and not null; the
        // other members start from their initializers in the class.
        m_FunctionName = String::NewFromUTF8("");
        m_StringParameter = String::NewFromUTF8("");
    }

    Ref<AnimationState> AnimationEvent::get_senderState()
    {
        CheckSender(m_Source, kSentByAnimation, "senderState");
        // Reached after a logged mismatch too, so the result is null when no state was stored.
        return m_StateSender;
    }

    AnimatorStateInfo AnimationEvent::get_senderStateInfo()
    {
        CheckSender(m_Source, kSentByAnimator, "senderStateInfo");
        // Returned by value: changing the result does not change the event.
        return m_StateInfo;
    }

    AnimatorClipInfo AnimationEvent::get_senderClipInfo()
    {
        CheckSender(m_Source, kSentByAnimator, "senderClipInfo");
        return m_ClipInfo;
    }
}

void RegisterAnimationEventScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Registered here because AnimationEvent holds this struct by value as its last field.
    r.Class<AnimatorClipInfo>("TarvoEngine", "AnimatorClipInfo")
        .TARVO_FIELD(AnimatorClipInfo, m_ClipInstanceID, kFieldPrivate)
        .TARVO_FIELD(AnimatorClipInfo, m_Weight, kFieldPrivate);
    // The fields are listed in the order the class declares them, which native code depends on; a
    // new field has to be placed with the native record in mind, both here and in the class.
    r.Class<AnimationEvent>("TarvoEngine", "AnimationEvent")
        .TARVO_FIELD(AnimationEvent, m_Time, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_FunctionName, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_StringParameter, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_ObjectReferenceParameter, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_FloatParameter, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_IntParameter, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_MessageOptions, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_Source, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_StateSender, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_StateInfo, kFieldPrivate)
        .TARVO_FIELD(AnimationEvent, m_ClipInfo, kFieldPrivate)
        .TARVO_METHOD(AnimationEvent, get_time)
        .TARVO_METHOD(AnimationEvent, set_time)
        .TARVO_METHOD(AnimationEvent, get_functionName)
        .TARVO_METHOD(AnimationEvent, set_functionName)
        .TARVO_METHOD(AnimationEvent, get_stringParameter)
        .TARVO_METHOD(AnimationEvent, set_stringParameter)
        .TARVO_METHOD(AnimationEvent, get_data)
        .TARVO_METHOD(AnimationEvent, set_data)
        .TARVO_METHOD(AnimationEvent, get_objectReferenceParameter)
        .TARVO_METHOD(AnimationEvent, set_objectReferenceParameter)
        .TARVO_METHOD(AnimationEvent, get_floatParameter)
        .TARVO_METHOD(AnimationEvent, set_floatParameter)
        .TARVO_METHOD(AnimationEvent, get_intParameter)
        .TARVO_METHOD(AnimationEvent, set_intParameter)
        .TARVO_METHOD(AnimationEvent, get_messageOptions)
        .TARVO_METHOD(AnimationEvent, set_messageOptions)
        .TARVO_METHOD(AnimationEvent, get_sentByAnimation)
        .TARVO_METHOD(AnimationEvent, get_sentByAnimator)
        .TARVO_METHOD(AnimationEvent, get_senderState)
        .TARVO_METHOD(AnimationEvent, get_senderStateInfo)
        .TARVO_METHOD(AnimationEvent, get_senderClipInfo);
}
