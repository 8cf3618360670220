/*
 * Each state entry and each clip event becomes one log line, and the entries also steer the state
 * machine. Entering Idle sets Go, which leads to Run, and the first entry of Run fades back to
 * Idle, so Go is set a second time. The listener only reads its event and changes nothing.
 */
#include "Tests/PlayerTestBuild/BehaviourProbeScripts.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"
#include "Scripts/Engine/Director/AnimatorControllerPlayable.h"

namespace PlayerTests
{
namespace
{
    // A null name becomes "none", so the log line keeps its number of words.
    std::string NameText(const Ref<String>& text)
    {
        return text == nullptr ? std::string("none") : std::string(ScriptStringToUTF8(text).c_str());
    }
}

    void BehaviourProbeState::OnStateEnter(const Ref<TarvoEngine::Animator>&, TarvoEngine::AnimatorStateInfo info, int32_t layer,
        const Ref<TarvoEngine::AnimatorControllerPlayable>& playable)
    {
        // Shared by all instances and not reset, so the fade back to Idle happens once per
        // process.
        static int32_t s_RunEntries = 0;
        const bool idle = info.MatchesName(String::NewFromUTF8("Idle"));
        std::string line = std::string("behaviour enter ") + (idle ? "Idle" : "Run") + " layer " + std::to_string(layer) + " playable " +
            (playable != nullptr ? "1" : "0");
        // The rest of the line is read from the playable, so without one the line ends here.
        if (playable == nullptr)
        {
            LogLine(line);
            return;
        }
        const TarvoEngine::AnimatorStateInfo current = playable->GetCurrentAnimatorStateInfo(layer);
        Ref<TarvoEngine::AnimatorControllerParameter> first = playable->GetParameter(0);
        line += std::string(" current ") + (current.get_fullPathHash() == info.get_fullPathHash() ? "1" : "0") + " speed " +
            Number(playable->GetFloat(String::NewFromUTF8("Speed"))) + " parameter " + (first != nullptr ? NameText(first->get_name()) : std::string("none")) +
            " random " + Number(playable->GetFloat(String::NewFromUTF8("RandomSpeed")));
        // Logged before the trigger or the fade, so the line shows the playable as it was on
        // entry.
        LogLine(line);
        // The post-increment gives 0 on the first entry of Run and 1 on the second, so the entries
        // run Idle, Run, Idle, Run and then stop.
        if (idle)
            playable->SetTrigger(String::NewFromUTF8("Go"));
        else if (s_RunEntries++ == 0)
            playable->CrossFade(String::NewFromUTF8("Idle"), 0.0f);
    }

    void BehaviourProbeListener::OnProbeEvent(const Ref<TarvoEngine::AnimationEvent>& event)
    {
        const TarvoEngine::AnimatorStateInfo state = event->get_senderStateInfo();
        LogLine("behaviour event " + NameText(event->get_functionName()) + " sentByAnimation " + (event->get_sentByAnimation() ? "1" : "0") +
            " sentByAnimator " + (event->get_sentByAnimator() ? "1" : "0") + " state " +
            (state.MatchesName(String::NewFromUTF8("Idle")) ? "Idle" : "Run") + " weight " + Number(event->get_senderClipInfo().m_Weight));
    }

    void RegisterBehaviourProbeScripts(ScriptRegistration& r)
    {
        r.Class<BehaviourProbeState>(kNamespace, "BehaviourProbeState").MessageMethods();
        r.Class<BehaviourProbeListener>(kNamespace, "BehaviourProbeListener").Method<&BehaviourProbeListener::OnProbeEvent>("OnProbeEvent");
    }
}
