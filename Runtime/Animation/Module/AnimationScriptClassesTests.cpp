// The module's script classes: found once in the engine image; missing
// required ones reported once, the quiet ones never.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include "Runtime/Animation/Module/AnimationScriptClasses.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/LogSink.h"

namespace AnimationScriptClassesTests
{
TEST(AnimationScriptClasses, TheEngineClassesAreFoundOnceAndOnlyRequiredMissingOnesAreReported)
{
    LogCapture log;
    const AnimationScriptClasses& classes = GetAnimationScriptClasses();
    EXPECT_EQ(TarvoEngine::StateMachineBehaviour::StaticClass(), classes.stateMachineBehaviour);
    EXPECT_EQ(TarvoEngine::SharedBetweenAnimatorsAttribute::StaticClass(), classes.sharedBetweenAnimatorsAttribute);
    EXPECT_NE(nullptr, classes.animatorStateInfo);
    // Those without script classes in this image are reported, each once,
    // and nothing else is.
    const std::pair<const ScriptClass*, const char*> playables[] = { { classes.animationClipPlayable, "AnimationClipPlayable" },
        { classes.animationLayerMixerPlayable, "AnimationLayerMixerPlayable" }, { classes.animationMixerPlayable, "AnimationMixerPlayable" },
        { classes.animationOffsetPlayable, "AnimationOffsetPlayable" }, { classes.animationPlayable, "AnimationPlayable" },
        { classes.animatorControllerPlayable, "AnimatorControllerPlayable" } };
    for (const auto& [klass, name] : playables)
        if (klass == nullptr)
            log.ExpectMessage(std::string("Unable to find type [TarvoEngine.dll]TarvoEngine.Experimental.Director.") + name, kLogTypeError);
    const size_t reported = log.GetMessages().size();
    EXPECT_EQ(&classes, &GetAnimationScriptClasses());
    EXPECT_EQ(reported, log.GetMessages().size()) << "a second use looks nothing up";
}
}
