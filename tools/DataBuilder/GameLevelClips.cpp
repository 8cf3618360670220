#include "tools/DataBuilder/GameLevelClips.h"

#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGamePickupBobClipName[] = "PickupBob";
const char kGameGoalSpinClipName[] = "GoalSpin";

namespace
{
const float kActorSampleRate = 30.0f;

AuthoredKey Key3(float time, float x, float y, float z)
{
    return AuthoredVectorKey(time, x, y, z);
}

AuthoredCurve KeyedCurve(AuthoredCurve::Kind kind, std::vector<AuthoredKey> keys)
{
    return AuthoredKeyedCurve(kind, std::move(keys));
}

AuthoredCurve SpriteCurve(PPtr<Object> sprite, std::vector<float> times)
{
    AuthoredCurve curve;
    curve.kind = AuthoredCurve::kSprite;
    curve.attribute = "m_Sprite";
    curve.classID = &TypeRecords::SpriteRenderer;
    for (float time : times)
        curve.sprites.emplace_back(time, sprite);
    return curve;
}

AuthoredClip ActorClip(const char* name, std::vector<AuthoredCurve> curves)
{
    AuthoredClip clip;
    clip.name = name;
    clip.sampleRate = kActorSampleRate;
    clip.wrapMode = kGameLoopWrapMode;
    clip.curves = std::move(curves);
    return clip;
}

// A stride: the body squashes at mid-step.
AuthoredClip Stride(const char* name, PPtr<Object> sprite, float step)
{
    return ActorClip(name, { KeyedCurve(AuthoredCurve::kScale, { Key3(0.0f, 1, 1, 1), Key3(step, 1.0f, 0.9f, 1.0f), Key3(2 * step, 1, 1, 1) }),
                               SpriteCurve(sprite, { 0.0f, step }) });
}

// A shot: the body recoils and returns.
AuthoredClip Recoil(const char* name, float back)
{
    return ActorClip(name, { KeyedCurve(AuthoredCurve::kPosition, { Key3(0.0f, 0, 0, 0), Key3(back, -0.1f, 0.0f, 0.0f), Key3(3 * back, 0, 0, 0) }) });
}
}

std::vector<AuthoredClip> GameLevelClipDescriptions(PPtr<Object> playerSprite, PPtr<Object> enemySprite)
{
    std::vector<AuthoredClip> clips = {
        Stride(GameTexts::kRunClipName, playerSprite, 0.2f),
        Stride(GameTexts::kFastRunClipName, playerSprite, 0.1f),
        Recoil(GameTexts::kStandingFireClipName, 0.05f),
        ActorClip(GameTexts::kIdleClipName, { KeyedCurve(AuthoredCurve::kScale, { Key3(0.0f, 1, 1, 1), Key3(0.5f, 1.0f, 1.03f, 1.0f), Key3(1.0f, 1, 1, 1) }) }),
        Stride(GameTexts::kWalkClipName, enemySprite, 0.3f),
        Recoil(GameTexts::kShootClipName, 0.1f),
    };
    // The pickup's body bobs up and down, announcing the top of each bob.
    const float half = kGamePickupBobSeconds * 0.5f;
    AuthoredCurve rise = KeyedCurve(AuthoredCurve::kPosition,
        { Key3(0.0f, 0, 0, 0), Key3(half, 0.0f, kGamePickupBobHeight, 0.0f), Key3(kGamePickupBobSeconds, 0, 0, 0) });
    rise.path = kGamePickupBodyName;
    AuthoredClip bob = ActorClip(kGamePickupBobClipName, { rise });
    AnimationEvent top;
    top.time = half;
    top.functionName = "OnBobTop";
    bob.events.push_back(top);
    clips.push_back(bob);
    // The goal's pivot turns once about its axis in four seconds, stored
    // compressed.
    AuthoredCurve spin;
    spin.kind = AuthoredCurve::kRotation;
    spin.path = kGameGoalPivotName;
    spin.keys = { AuthoredKey{ 0.0f, { 0, 0, 0, 1 }, {}, {} }, AuthoredKey{ 2.0f, { 0, 0, 1, 0 }, {}, {} }, AuthoredKey{ 4.0f, { 0, 0, 0, -1 }, {}, {} } };
    AuthoredClip goal = ActorClip(kGameGoalSpinClipName, { spin });
    goal.compressed = true;
    clips.push_back(goal);
    return clips;
}

std::vector<Object*> MakeGameLevelClips(SampleObjects& objects, PPtr<Object> playerSprite, PPtr<Object> enemySprite)
{
    std::vector<Object*> made;
    for (const AuthoredClip& description : GameLevelClipDescriptions(playerSprite, enemySprite))
    {
        AnimationClip* clip = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
        if (clip == nullptr)
            return {};
        WriteLegacyClip(description, *clip);
        made.push_back(clip);
    }
    return made;
}
