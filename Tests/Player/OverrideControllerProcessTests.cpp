// The game level with the walled-in (armed) enemy's Animator running an
// override of its controller that plays a walk clip of the player's
// colours in place of its own: in the player's test build the enemy shows
// the override's frames while it walks, never its own walk frames, its
// other states still play the base's clips, and the captured frames draw
// the override's colour where the walking enemy's body is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/AnimatorOverrideController.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/GameLevelRoute.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
// The walled-in enemy walks through the gap from about frame 70 on.
constexpr int32_t kOverrideFrames = 130;
// Frames 60, 62 and so on up to 130 are captured, 36 in all; starting before the walk leaves room
// for it to begin a little early.
constexpr int32_t kOverrideCaptureFrom = 60;
constexpr int32_t kOverrideCaptureStep = 2;
// The enemy's roaming draws from the engine's generator.
const char kOverrideSeed[] = "7";

// A frame's texture and sprite share its name.
template<class T>
T* AssetNamed(const ScriptedLevel& level, const std::string& name, const TypeRecord& type)
{
    // The type test keeps a texture from being returned for the sprite of the same name and makes
    // the cast valid; null entries are skipped and the first match wins.
    for (Object* asset : level.assets)
        if (asset != nullptr && asset->IsDerivedFrom(&type) && name == asset->GetName())
            return static_cast<T*>(asset);
    return nullptr;
}

// The screen probe, the player's capture list and the final colour check all take their frames
// from here, so a logged position and a captured image exist for the same numbers.
std::vector<int32_t> OverrideCapturedFrames()
{
    std::vector<int32_t> frames;
    for (int32_t frame = kOverrideCaptureFrom; frame <= kOverrideFrames; frame += kOverrideCaptureStep)
        frames.push_back(frame);
    return frames;
}

// The level of the game whose walled-in enemy's Animator plays the override;
// the objects made here are kept by objects until the data is written.
testing::AssertionResult WriteOverriddenLevel(const PlayerBundle& bundle, SampleObjects& objects)
{
    ScriptedBuild build = GameLevelBuild();
    // A reference into build, so each change below reaches the data written at the end.
    ScriptedLevel& level = build.scenes[0];
    const std::string actor = kGameWalledEnemyName;
    AnimatorController* base = AssetNamed<AnimatorController>(level, actor + "Animator", TypeRecords::AnimatorController);
    AnimationClip* walk = AssetNamed<AnimationClip>(level, actor + "WalkPose", TypeRecords::AnimationClip);
    Sprite* frames[2] = { AssetNamed<Sprite>(level, kGamePlayerFrameNames[kGameActorFrameWalkA], TypeRecords::Sprite),
        AssetNamed<Sprite>(level, kGamePlayerFrameNames[kGameActorFrameWalkB], TypeRecords::Sprite) };
    // The lookups go by names put together from the actor's name; a renamed asset ends here with a
    // message instead of as a null dereference further down.
    if (base == nullptr || walk == nullptr || frames[0] == nullptr || frames[1] == nullptr)
        return testing::AssertionFailure() << "the level has no armed enemy controller, walk clip or player walk frames";

    const float t = kGameActorWalkFrameSeconds;
    // The clip keys the enemy's own body but with the player's sprites: the first at 0, the second
    // at t, the first again at 2t, so the second pose also has a closing key and lasts as long as
    // the first.
    AnimationClip* replacement = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
    if (replacement == nullptr ||
        !CompileClip(FrameClip((actor + "OverrideWalkPose").c_str(), GameActorBodyName(kGameWalledEnemyName),
                         { { 0.0f, frames[0] }, { t, frames[1] }, { 2 * t, frames[0] } }, true),
            *replacement))
        return testing::AssertionFailure() << "the override's walk clip could not be made";
    AnimatorOverrideController* override = objects.Make<AnimatorOverrideController>(TypeRecords::AnimatorOverrideController);
    if (override == nullptr)
        return testing::AssertionFailure() << "no override controller";
    override->SetName((actor + "OverrideAnimator").c_str());
    override->m_Controller = PPtr<RuntimeAnimatorController>(base->GetInstanceID());
    // The pair is the base's clip, then the one to play instead. Only the walk clip is listed, so
    // the idle frames expected later must come from the base's own clip.
    override->m_Clips.push_back(AnimationClipOverride{ PPtr<AnimationClip>(walk->GetInstanceID()), PPtr<AnimationClip>(replacement->GetInstanceID()) });
    // References are held by instance ID, so the new clip and controller have to be among the
    // level's assets to be written along with the Animator that uses them.
    level.assets.insert(level.assets.end(), { replacement, override });

    bool replaced = false;
    const int32_t overrideID = override->GetInstanceID();
    for (ScriptedLevelComponent& component : level.components)
        if (component.type == &TypeRecords::Animator && actor == component.object)
        {
            // This replaces whatever configure the component had, so the controller and the
            // culling mode are both set here. The ID is captured by value because the function
            // runs after this loop is done.
            component.configure = [overrideID](Object& made) {
                Animator& animator = static_cast<Animator&>(made);
                animator.m_Controller = PPtr<RuntimeAnimatorController>(overrideID);
                animator.m_CullingMode = Animator::kCullingUpdateTransforms;
                return true;
            };
            replaced = true;
        }
    // Without this check a level left unchanged would only show up later as wrong sprites in the
    // run.
    if (!replaced)
        return testing::AssertionFailure() << "the armed enemy has no Animator";

    level.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.ScreenProbe", true });
    level.orders.push_back({ "PlayerTests.ScreenProbe", 1000 });
    // The level's own fill is copied before being replaced; the new one calls the copy first and
    // adds the probes only if it succeeds. Calling level.fill from inside would recurse.
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) {
        const char* body = GameActorBodyName(kGameWalledEnemyName);
        ScriptFrameScope frame;
        return fill(contents) && ProbeEveryFrame(contents, "LevelProbe", kOverrideFrames, { body }) &&
            ProbeScreenAt(contents, "LevelProbe", OverrideCapturedFrames(), { body }) != nullptr;
    };
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), build))
        return testing::AssertionFailure() << "the data could not be written";
    return testing::AssertionSuccess();
}

// Compares red, green and blue only, each within 2: 100 against 102 passes, 100 against 103 does
// not. The fourth byte is ignored.
bool NearColour(const uint8_t* pixel, const uint8_t (&colour)[4])
{
    for (int32_t k = 0; k < 3; ++k)
        if (std::abs(int32_t(pixel[k]) - int32_t(colour[k])) > 2)
            return false;
    return true;
}
}

TEST(OverrideControllerProcess, TheWalkingEnemyShowsTheOverridesWalkFramesInItsColour)
{
    PlayerBundle bundle;
    SampleObjects objects;
    // The sample objects live in the test's scope, so they outlast the writing of the data that
    // refers to them.
    ASSERT_TRUE(WriteOverriddenLevel(bundle, objects));
    const std::string folder = bundle.DataFolder() + "/../captures";
    // mkdir fails on a folder that already exists, so this also requires that the bundle has no
    // captures yet.
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::string frameList;
    for (int32_t frame : OverrideCapturedFrames())
        frameList += (frameList.empty() ? "" : ",") + std::to_string(frame);
    // The route brings the player to the post the walled-in enemy walks
    // towards through the gap.
    const std::string script = bundle.DataFolder() + "/../input.txt";
    {
        // The enclosing block closes the stream, which flushes the script to disk before the
        // player is started.
        std::ofstream out(script);
        out << GameLevelRoute::InputScript();
        ASSERT_TRUE(out.good());
    }
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kOverrideFrames + 1,
        { "-random-seed", kOverrideSeed, "-input-script", script, "-capture-frames", frameList, "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    std::vector<ProbeFrame> probes;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, probes, error)) << error;
    const std::string body = GameActorBodyName(kGameWalledEnemyName);

    // The override's walk frames in turn while it walks, never its own.
    std::map<std::string, int32_t> shown;
    // Frame number to the walk pose shown in it; frames with any other sprite get no entry and are
    // left out of the colour check.
    std::map<int32_t, int32_t> walkPoses;
    for (const ProbeFrame& probe : probes)
        if (probe.sprites.count(body) != 0)
        {
            const std::string& sprite = probe.sprites.at(body);
            ++shown[sprite];
            for (int32_t pose : { kGameActorFrameWalkA, kGameActorFrameWalkB })
                if (sprite == kGamePlayerFrameNames[pose])
                    walkPoses[probe.frame] = pose;
        }
    // Indexing the map gives 0 for a sprite never seen, so absence needs no separate lookup.
    EXPECT_EQ(0, shown[kGameEnemyFrameNames[kGameActorFrameWalkA]]);
    EXPECT_EQ(0, shown[kGameEnemyFrameNames[kGameActorFrameWalkB]]);
    EXPECT_GT(shown[kGamePlayerFrameNames[kGameActorFrameWalkA]], 0);
    EXPECT_GT(shown[kGamePlayerFrameNames[kGameActorFrameWalkB]], 0);
    EXPECT_GT(shown[kGameEnemyFrameNames[kGameActorFrameIdle]], 0) << "the base's other clips still play";

    // Where the captured frames show the body walking, its centre has the
    // override frame's colour.
    std::map<int32_t, std::vector<float>> screens;
    for (const std::string& line : LinesStartingWith(run.output, "screen "))
    {
        // The trailing space keeps a longer name that begins with the body's from matching. The 9
        // is the length of " object " plus that space: for a body "Foo" in "72 object Foo 10 20
        // 5", at is 2 and the position starts at 2 + 3 + 9 = 14.
        const size_t at = line.find(" object " + body + " ");
        if (at != std::string::npos)
            screens[std::stoi(line.substr(0, at))] = ProbedPosition(line.substr(at + body.size() + 9));
    }
    int32_t checked = 0;
    for (int32_t number : OverrideCapturedFrames())
    {
        const auto pose = walkPoses.find(number);
        const auto screen = screens.find(number);
        // A frame counts only if the body was walking in it and its screen position was logged
        // with all three numbers.
        if (pose == walkPoses.end() || screen == screens.end() || screen->second.size() != 3)
            continue;
        SCOPED_TRACE(number);
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, number));
        ASSERT_FALSE(frame.pixels.empty());
        // Rounding down sends -0.4 to -1, which the bounds test rejects; a plain cast would make
        // it pixel 0.
        const int32_t x = int32_t(std::floor(screen->second[0])), y = int32_t(std::floor(screen->second[1]));
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
            continue;
        const uint8_t* centre = frame.At(x, y);
        // The expected colour is that of the pose logged for this very frame, so a picture one
        // pose behind fails when the two colours differ.
        EXPECT_TRUE(NearColour(centre, kGamePlayerFrameColors[pose->second])) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
        ++checked;
    }
    // Frames may be skipped above, so without this the colour check could pass having looked at
    // nothing.
    EXPECT_GT(checked, 0) << "no captured frame shows the enemy walking";
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
