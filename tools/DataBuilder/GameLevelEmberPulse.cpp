/*
 * Makes a looping animation that varies the embers' emission rate, and can also compute that rate
 * directly. One table of keys feeds both: PulseClip turns it into a curve of straight segments,
 * which PulseController wraps in a controller with a single state, while GameEmbersPulseRate
 * evaluates the same segments itself. A change to the table therefore reaches both.
 */
#include "tools/DataBuilder/GameLevelEmberPulse.h"

#include <cmath>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelParticles.h"

const char kGameEmbersPulseName[] = "EmbersPulse";

namespace
{
// The wave's keys as fractions of the period with their rates.
struct PulseKey
{
    // Must rise strictly from 0 to 1, since PulseSlope divides by the gap between neighbours. The
    // first and last rates are equal, so the loop joins without a jump.
    float share;
    float rate;
};
const PulseKey kPulseKeys[] = { { 0.0f, float(kGameEmbersRate) }, { 0.25f, kGameEmbersPulseHigh }, { 0.75f, kGameEmbersPulseLow },
    { 1.0f, float(kGameEmbersRate) } };
constexpr int kPulseKeyCount = int(sizeof(kPulseKeys) / sizeof(kPulseKeys[0]));

// In rate per second, for from 0 to kPulseKeyCount - 2. The middle segment, 0.25 to 0.75, spreads
// its change over half a period.
float PulseSlope(int from)
{
    const PulseKey& a = kPulseKeys[from];
    const PulseKey& b = kPulseKeys[from + 1];
    return (b.rate - a.rate) / ((b.share - a.share) * kGameEmbersPulsePeriod);
}

AuthoredClip PulseClip()
{
    AuthoredCurve curve;
    curve.kind = AuthoredCurve::kFloat;
    curve.attribute = "EmissionModule.rateOverTime.scalar";
    curve.classID = &TypeRecords::ParticleSystem;
    for (int k = 0; k < kPulseKeyCount; ++k)
    {
        // Straight lines between the keys: each key's slopes are its
        // segments'.
        const float in = k > 0 ? PulseSlope(k - 1) : PulseSlope(0);
        // An end key has one segment only and uses its slope on both sides: segment 0 for the
        // first key, segment 2 for the last.
        const float out = k + 1 < kPulseKeyCount ? PulseSlope(k) : PulseSlope(kPulseKeyCount - 2);
        curve.keys.push_back(AuthoredKey{ kPulseKeys[k].share * kGameEmbersPulsePeriod, { kPulseKeys[k].rate }, { in }, { out } });
    }
    AuthoredClip clip;
    clip.name = kGameEmbersPulseName;
    clip.wrapMode = 2;
    clip.curves = { curve };
    return clip;
}

AuthoredController PulseController(const AnimationClip& clip)
{
    AuthoredController controller;
    controller.name = kGameEmbersPulseName;
    controller.clips = { PPtr<AnimationClip>(clip.GetInstanceID()) };
    AuthoredLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    controller.layers = { base };
    AuthoredMotion motion;
    motion.kind = AuthoredMotion::kClip;
    motion.leaves.resize(1);
    AuthoredState pulse;
    pulse.name = "Pulse";
    pulse.motions = { motion };
    pulse.loop = true;
    AuthoredStateMachine machine;
    machine.name = "Base";
    machine.states = { pulse };
    machine.defaultState = pulse.name;
    controller.stateMachines = { machine };
    return controller;
}
}

float GameEmbersPulseRate(double seconds)
{
    // The part of the current period gone by; floor keeps it from going negative for times below
    // zero. At 2.25 periods it is 0.25, where the first segment ends on kGameEmbersPulseHigh.
    const double share = seconds / kGameEmbersPulsePeriod - std::floor(seconds / kGameEmbersPulsePeriod);
    for (int k = 0; k + 1 < kPulseKeyCount; ++k)
        if (share <= kPulseKeys[k + 1].share)
            return float(kPulseKeys[k].rate + (share - kPulseKeys[k].share) * kGameEmbersPulsePeriod * PulseSlope(k));
    return kPulseKeys[kPulseKeyCount - 1].rate;
}

AnimatorController* MakeGameEmbersPulse(SampleObjects& objects, std::vector<Object*>& assets)
{
    AnimationClip* clip = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
    AnimatorController* controller = objects.Make<AnimatorController>(TypeRecords::AnimatorController);
    // The order matters: nulls are ruled out before the dereferences, and the clip is compiled
    // before the controller that refers to it by instance ID. On failure nothing has been added to
    // assets.
    if (clip == nullptr || controller == nullptr || !CompileClip(PulseClip(), *clip) || !CompileController(PulseController(*clip), controller->GetFields()))
    {
        ErrorString("Sample data: the embers' pulse could not be made.");
        return nullptr;
    }
    controller->SetName(kGameEmbersPulseName);
    assets.push_back(clip);
    assets.push_back(controller);
    return controller;
}
