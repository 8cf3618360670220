// The animation module's flag step: script class caches built while the
// module is up say whether their class is a state machine behaviour and
// whether it is shared between animators; after its cleanup they say
// nothing.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Module/AnimationModule.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace AnimationModuleTests
{
// Shared by the class declarations and the registration, so both name the same image.
constexpr const char* kImage = "AnimationModuleTests.dll";

class PlainBrain : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(PlainBrain, TarvoEngine::StateMachineBehaviour, "PlainBrain", "Tests", kImage)
};

class SharedBrain : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(SharedBrain, TarvoEngine::StateMachineBehaviour, "SharedBrain", "Tests", kImage)
};

// The attribute on a class that is no state machine behaviour.
class SharedWalker : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(SharedWalker, TarvoEngine::MonoBehaviour, "SharedWalker", "Tests", kImage)
};

// The plain case: neither the base class nor the attribute, so both flags must stay 0.
class Walker : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Walker, TarvoEngine::MonoBehaviour, "Walker", "Tests", kImage)
};

// Holds no data: an empty value is handed to Attributes, and the static function supplies the
// attribute's script class.
struct SharedBetweenAnimators
{
    static const ScriptClass* AttributeClass() { return TarvoEngine::SharedBetweenAnimatorsAttribute::StaticClass(); }
};

void EnsureRegistered()
{
    // The lambda runs only on the first call, as the initialiser of a function-local static; later
    // calls reuse the stored error count and register nothing again.
    static const int32_t s_Errors = [] {
        EnsureEngineScriptRegistry();
        ScriptRegistration r(kImage);
        r.Class<PlainBrain>("Tests", "PlainBrain");
        r.Class<SharedBrain>("Tests", "SharedBrain").Attributes(SharedBetweenAnimators{});
        r.Class<SharedWalker>("Tests", "SharedWalker").Attributes(SharedBetweenAnimators{});
        r.Class<Walker>("Tests", "Walker");
        return r.GetErrorCount();
    }();
    // Outside the lambda, so each test that calls this sees a failed registration, not just the
    // first one.
    EXPECT_EQ(0, s_Errors);
}

struct Flags
{
    int behaviour;
    int shared;
};

// Builds a cache for the class and reads back what the registered callbacks wrote into it. The
// result depends on whether the module is up at the time of the call.
Flags FlagsOf(const ScriptClass* klass)
{
    MonoScriptCache* cache = BuildMonoScriptCache(klass, nullptr, 0);
    // Copied out before Release, because the cache must not be read once this reference is given
    // up.
    const Flags flags{ cache->isStateMachineBehaviour, cache->sharedBetweenAnimators };
    cache->Release();
    return flags;
}

TEST(AnimationModule, CachesBuiltWhileTheModuleIsUpCarryTheStateMachineBehaviourFlags)
{
    EnsureRegistered();
    AnimationModuleInitialize();
    // A second start adds no second step.
    AnimationModuleInitialize();
    // The rows cover all four combinations of the two flags. SharedWalker with { 0, 1 } shows that
    // the shared flag does not depend on the class being a behaviour.
    const struct
    {
        const ScriptClass* klass;
        Flags flags;
    } cases[] = {
        { PlainBrain::StaticClass(), { 1, 0 } },
        { SharedBrain::StaticClass(), { 1, 1 } },
        { SharedWalker::StaticClass(), { 0, 1 } },
        { Walker::StaticClass(), { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // The class name is added to the message so that a failure tells which row it came from.
        const Flags flags = FlagsOf(c.klass);
        EXPECT_EQ(c.flags.behaviour, flags.behaviour) << c.klass->name;
        EXPECT_EQ(c.flags.shared, flags.shared) << c.klass->name;
    }
    AnimationModuleCleanup();
    // SharedBrain had both flags set while the module was up, so two zeros here show that cleanup
    // took the flag step away.
    const Flags after = FlagsOf(SharedBrain::StaticClass());
    EXPECT_EQ(0, after.behaviour);
    EXPECT_EQ(0, after.shared);
}
}
