// The behaviour messages in the script method cache: the declared forms
// are taken, other parameter types are left out with a script error.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Animator/StateMachineBehaviourChecks.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace StateMachineBehaviourChecksTests
{
constexpr const char* kImage = "StateMachineBehaviourChecksTests.dll";

// Covers three outcomes at once: two messages in their short form, one with a wrong parameter
// type, and the remaining ones not declared.
class ListeningBrain : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(ListeningBrain, TarvoEngine::StateMachineBehaviour, "ListeningBrain", "Tests", kImage)
public:
    void OnStateEnter(const Ref<TarvoEngine::Animator>&, TarvoEngine::AnimatorStateInfo, int32_t) {}
    void OnStateMachineEnter(const Ref<TarvoEngine::Animator>&, int32_t) {}
    // An int where the state information belongs.
    void OnStateExit(const Ref<TarvoEngine::Animator>&, int32_t, int32_t) {}
};

TEST(StateMachineBehaviourChecks, TheDeclaredFormsFillTheirSlotsAndOtherParametersAreLeftOutWithAScriptError)
{
    // The static initialiser registers the class once per process, even when the test is repeated,
    // and keeps the error count for the assertion.
    static const int32_t s_Errors = [] {
        EnsureEngineScriptRegistry();
        ScriptRegistration r(kImage);
        r.Class<ListeningBrain>("Tests", "ListeningBrain").MessageMethods();
        return r.GetErrorCount();
    }();
    ASSERT_EQ(0, s_Errors);
    // The checks have to be in place before the cache below is built, since building it is what
    // applies them.
    RegisterStateMachineBehaviourChecks();
    // The refused "OnStateExit" logs an error on purpose, so the capture has to tolerate errors.
    LogCapture log(LogCapture::kAllowErrors);
    MonoScriptCache* cache = BuildMonoScriptCache(ListeningBrain::StaticClass(), nullptr, 0);
    EXPECT_FALSE(cache->GetMethod(kFirstAnimatorSlot).IsNull()) << "OnStateEnter";
    // This slot is empty because the signature was refused, the next because the class has no such
    // method.
    EXPECT_TRUE(cache->GetMethod(kFirstAnimatorSlot + 1).IsNull()) << "OnStateExit";
    EXPECT_TRUE(cache->GetMethod(kFirstAnimatorSlot + 2).IsNull()) << "no OnStateUpdate";
    EXPECT_FALSE(cache->GetMethod(kFirstAnimatorSlot + 5).IsNull()) << "OnStateMachineEnter";
    cache->Release();
    int scriptErrors = 0;
    for (const CapturedLogMessage& message : log.GetMessages())
        scriptErrors += message.message.find("Script error") != std::string::npos ? 1 : 0;
    // Only the refused method may complain; messages the class doesn't declare must stay silent.
    EXPECT_EQ(1, scriptErrors);
}
}
