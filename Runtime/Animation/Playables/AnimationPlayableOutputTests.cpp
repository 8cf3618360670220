/*
 * Checks which phases an animation output picks, when its target lists it, how outputs share the
 * passes and how a changed connection shows further up the graph. The recording target logs calls
 * as strings and whole logs are compared, so an extra call fails as surely as a missing one. The
 * tests invoke the registered callbacks by hand with their own list of outputs. Targets live on
 * the stack while the outputs belong to the graph, so a test detaches its targets before they go
 * out of scope.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

using namespace AnimationPlayableTestSupport;

namespace
{
class AnimationOutputTest : public AnimationPlayableTest
{
protected:
    void TearDown() override
    {
        // The cases overwrite this global, and later tests in the same process would otherwise
        // inherit the last value.
        g_GameWorldRunningThisFrame = m_WasRunning;
        AnimationPlayableTest::TearDown();
    }

    std::vector<int32_t> Phases(AnimationPlayableOutput& output)
    {
        PlayableOutputFrameCallbacks callbacks;
        output.RegisterFrameCallbacks(callbacks);
        std::vector<int32_t> phases;
        for (const PlayableOutputFrameCallback& callback : callbacks)
            phases.push_back(callback.phase);
        return phases;
    }

    // Initialized with the fixture, before the test body can change the global.
    bool m_WasRunning = g_GameWorldRunningThisFrame;
};

TEST_F(AnimationOutputTest, TheUpdateModeAndThePlayingWorldChooseThePassesPhases)
{
    // The last row sets the physics mode, which alone would give 0 and 1, and expects 2 and 5
    // because the world is not playing.
    const struct
    {
        bool playing;
        bool target;
        int32_t updateMode;
        std::vector<int32_t> phases;
    } cases[] = {
        { true, false, 0, { 3, 4 } },
        { true, true, 0, { 3, 4 } },
        { true, true, 1, { 0, 1 } },
        { true, true, 2, { 3, 4 } },
        { false, false, 0, { 2, 5 } },
        { false, true, 1, { 2, 5 } },
    };
    for (const auto& c : cases)
    {
        RecordingTarget target;
        target.updateMode = c.updateMode;
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "AnimatorOuput");
        ASSERT_NE(nullptr, output);
        if (c.target)
            output->SetTargetAnimator(&target);
        g_GameWorldRunningThisFrame = c.playing;
        EXPECT_EQ(c.phases, Phases(*output)) << c.playing << " " << c.target << " " << c.updateMode;
        // The target ends with this iteration but the output stays in the graph, and its
        // destructor would otherwise call the dead target.
        output->SetTargetAnimator(nullptr);
    }
}

TEST_F(AnimationOutputTest, TheTargetListsTheOutputWhileItHasASourceAndRunsEachPassOnce)
{
    RecordingTarget target;
    AnimationPlayableOutput* first = CreateAnimationPlayableOutput(*graph, "AnimatorOuput");
    AnimationPlayableOutput* second = CreateAnimationPlayableOutput(*graph, "AnimatorOuput");
    first->SetTargetAnimator(&target);
    // There was no earlier target to be removed from, and without a source there is nothing to
    // list, so no call is made.
    EXPECT_TRUE(target.events.empty());
    AnimationMixerPlayable* root = Add<AnimationMixerPlayable>();
    EXPECT_TRUE(first->SetSourcePlayable(root));
    second->SetTargetAnimator(&target);
    second->SetSourcePlayable(root);
    // Each remove and add pair comes from one SetSourcePlayable call; the remove is sent although
    // the output was not listed yet.
    EXPECT_EQ((std::vector<std::string>{ "remove", "add", "remove", "add" }), target.events);
    // The refusal leaves root as the source, which the topology notices further down depend on.
    EXPECT_FALSE(first->SetSourcePlayable(Add<RecordingKindPlayable>()));

    target.events.clear();
    dynamic_array<PlayableOutput*> outputs(kMemTempAlloc);
    outputs.push_back(first);
    outputs.push_back(second);
    PlayableOutputFrameCallbacks callbacks;
    first->RegisterFrameCallbacks(callbacks);
    // Both outputs are passed but share one target, so each pass may be logged only once.
    for (const PlayableOutputFrameCallback& callback : callbacks)
        callback.callback(outputs);
    EXPECT_EQ((std::vector<std::string>{ "pass 0", "pass 1" }), target.events);

    target.events.clear();
    second->OnAnimatorDestroyed(&target);
    EXPECT_EQ(nullptr, second->GetTargetAnimator());
    // Logs nothing, because this output has just forgotten its target; the two topology entries
    // below come from the first output.
    second->NotifyTopologyChanged();
    first->NotifyTopologyChanged();
    // Raises the inputs-changed flag on root, which makes the second notice read differently from
    // the first.
    ASSERT_TRUE(Playable::Connect(Add<AnimationClipPlayable>(), root, 0, -1));
    first->NotifyTopologyChanged();
    EXPECT_EQ((std::vector<std::string>{ "remove", "topology", "topology changed inputs" }), target.events);
    first->OnAnimatorDestroyed(&target);
}

TEST_F(AnimationOutputTest, AnyConnectionMarksTheInputsChangedUntilTheNextCapture)
{
    AnimationMixerPlayable* root = Add<AnimationMixerPlayable>();
    AnimationClipPlayable* clip = Add<AnimationClipPlayable>();
    EXPECT_FALSE(root->HasInputsChanged());
    // The connection to port 5 fails, and the flag is raised all the same.
    EXPECT_FALSE(root->SetInputConnection(clip, 5));
    EXPECT_TRUE(root->HasInputsChangedFlag());
    // A null pose will do: root has no inputs yet, and the capture it inherits would only hand the
    // pointer on.
    root->CapturePose(settings, nullptr);
    EXPECT_FALSE(root->HasInputsChanged());

    AnimationMixerPlayable* child = Add<AnimationMixerPlayable>();
    ASSERT_TRUE(Playable::Connect(child, root, 0, -1));
    // Clears the flag that connecting child has just raised on root, so what follows can only come
    // from the connection below child.
    root->CapturePose(settings, nullptr);
    ASSERT_TRUE(Playable::Connect(clip, child, 0, -1));
    EXPECT_TRUE(root->HasInputsChanged());
    // The change sits one level down: root's own flag stays clear, while the recursive query finds
    // the one on child.
    EXPECT_FALSE(root->HasInputsChangedFlag());
    EXPECT_FALSE(root->HasDescendantRequest());
    // Capturing at the root also reaches child and clears its flag.
    root->CapturePose(settings, nullptr);
    EXPECT_FALSE(root->HasInputsChanged());
}

// A target that runs its first pass in a stage it shares with the others of
// its kind.
class StagedTarget final : public IAnimationOutputTarget
{
public:
    int32_t GetUpdateMode() const override { return 0; }
    void AddTargetOutput(AnimationPlayableOutput&) override {}
    void RemoveTargetOutput(AnimationPlayableOutput&) override {}
    void OnOutputTopologyChanged(AnimationPlayableOutput&, AnimationPlayable*) override {}
    void RunUpdatePass(int32_t pass) override { passes.push_back(pass); }
    // Null for pass 1 sends that pass through RunUpdatePass, so one target covers both routes.
    AnimationOutputStage GetUpdateStage(int32_t pass) const override { return pass == 0 ? &Stage : nullptr; }

    // Copies the list, since the caller's is a temporary that is gone after the call.
    static void Stage(const dynamic_array<AnimationPlayableOutput*>& outputs) { s_Staged.emplace_back(outputs.begin(), outputs.end()); }

    std::vector<int32_t> passes;
    static std::vector<std::vector<AnimationPlayableOutput*> > s_Staged;
};
std::vector<std::vector<AnimationPlayableOutput*> > StagedTarget::s_Staged;

TEST_F(AnimationOutputTest, TargetsSharingAStageRunItOnceWithTheirOutputsInOrderAndTheOthersTheirOwnPasses)
{
    StagedTarget first;
    StagedTarget second;
    RecordingTarget plain;
    // The first target appears twice and the one without a stage stands between the staged ones,
    // which tests both the single call per target and the order of the staged outputs.
    IAnimationOutputTarget* targets[] = { &first, &plain, &second, &first };
    dynamic_array<PlayableOutput*> outputs(kMemTempAlloc);
    std::vector<AnimationPlayableOutput*> made;
    for (IAnimationOutputTarget* target : targets)
    {
        made.push_back(CreateAnimationPlayableOutput(*graph, "AnimatorOuput"));
        // No output gets a source here: the passes look only at the target, and the plain target's
        // log stays free of list calls.
        made.back()->SetTargetAnimator(target);
        outputs.push_back(made.back());
    }
    // The record is static and would keep entries from an earlier run of this test.
    StagedTarget::s_Staged.clear();
    PlayableOutputFrameCallbacks callbacks;
    // One output's callbacks are enough, because each callback is given the whole list.
    made[0]->RegisterFrameCallbacks(callbacks);
    for (const PlayableOutputFrameCallback& callback : callbacks)
        callback.callback(outputs);

    ASSERT_EQ(1u, StagedTarget::s_Staged.size()) << "the first pass: one stage";
    // Index 1 is left out, as its target has no stage; index 3 is kept although its target already
    // came at 0, because the stage receives outputs, not distinct targets.
    EXPECT_EQ((std::vector<AnimationPlayableOutput*>{ made[0], made[2], made[3] }), StagedTarget::s_Staged[0]);
    EXPECT_EQ((std::vector<int32_t>{ 1 }), first.passes) << "no stage for the second pass: once per target";
    EXPECT_EQ((std::vector<int32_t>{ 1 }), second.passes);
    EXPECT_EQ((std::vector<std::string>{ "pass 0", "pass 1" }), plain.events);
    for (AnimationPlayableOutput* output : made)
        output->SetTargetAnimator(nullptr);
}
}
