/*
 * Checks a legacy Animation from script in a single chosen frame and echoes the animation events
 * sent to a second component. Each result becomes a log line, so the order of the calls is the
 * order of the log. The registration at the end describes both classes, and the three fields the
 * check reads, to the script runtime.
 */
#include "Tests/PlayerTestBuild/LegacyStateProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    std::string LegacyProbeText(const Ref<String>& text) { return text.IsNull() ? std::string() : std::string(ScriptStringToUTF8(text).c_str()); }
}

void LegacyStateProbe::LateUpdate()
{
    // The test is for equality, so a probe that first runs after that frame logs nothing at all.
    if (TarvoEngine::Time::get_frameCount() != frame)
        return;
    Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(target);
    // A missing object and an object without an Animation both give a null reference here and
    // share the "none" line.
    Ref<TarvoEngine::Animation> animation = object ? object->GetComponent<TarvoEngine::Animation>() : Ref<TarvoEngine::Animation>();
    if (!animation)
    {
        LogLine("legacy none " + LegacyProbeText(target));
        return;
    }
    const int32_t count = animation->GetStateCount();
    LogLine("legacy count " + std::to_string(count));
    Ref<TarvoEngine::AnimationState> found = animation->get_Item(state);
    LogLine("legacy found " + LegacyProbeText(state) + " " + (found ? "1" : "0"));
    LogLine(std::string("legacy found Swim ") + (animation->get_Item(String::NewFromUTF8("Swim")) ? "1" : "0"));
    try
    {
        // Valid indices end at count - 1, so with 3 states this asks for index 3. The "none" line
        // is reached only if the call returns without throwing.
        animation->GetStateAtIndex(count);
        LogLine("legacy index " + std::to_string(count) + " none");
    }
    catch (Exception* exception)
    {
        // Catching ends the C++ throw, but the runtime keeps its own record of the exception in
        // flight, which is cleared before more script calls are made.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        const Ref<String> message = exception->GetMessage();
        LogLine("legacy index " + std::to_string(count) + " " + exception->GetClass()->name + ": " + LegacyProbeText(message));
    }
    // This waits until after the index check, so that check is logged whether or not the state
    // exists.
    if (!found)
        return;
    found->set_speed(0.0f);
    found->set_wrapMode(TarvoEngine::WrapMode::ClampForever);
    LogLine("legacy frozen " + LegacyProbeText(state));
}

void AnimationEventEcho::OnBobTop(Ref<TarvoEngine::AnimationEvent> event)
{
    if (!event)
    {
        LogLine("event none");
        return;
    }
    LogLine("event " + LegacyProbeText(event->get_functionName()) + " " + std::to_string(event->get_time()) + " sentByAnimation " +
        (event->get_sentByAnimation() ? "1" : "0") + " state " + (event->get_senderState() ? "1" : "0"));
}

void RegisterLegacyStateProbe(ScriptRegistration& r)
{
    r.Class<AnimationEventEcho>(kNamespace, "AnimationEventEcho").MessageMethods().TARVO_METHOD(AnimationEventEcho, OnBobTop);
    r.Class<LegacyStateProbe>(kNamespace, "LegacyStateProbe")
        .MessageMethods()
        .TARVO_FIELD(LegacyStateProbe, frame, kFieldPublic)
        .TARVO_FIELD(LegacyStateProbe, target, kFieldPublic)
        .TARVO_FIELD(LegacyStateProbe, state, kFieldPublic);
}
}
