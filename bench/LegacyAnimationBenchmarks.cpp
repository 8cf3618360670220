// One update of 50 legacy Animation components, each playing 3 states whose
// clips drive 50 curves (a position and a rotation on each of 25 child
// transforms), beside a naive evaluator in the same binary that
// binary-searches each curve's key pair, evaluates the Hermite segment,
// sums by weight and writes the same transforms.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Together these give 1,250 child transforms and 7,500 curve evaluations per update: 50
// components, 3 clips, 25 children and 2 curves each.
const int kComponents = 50;
const int kStates = 3;
const int kChildren = 25;
const int kKeys = 5;

// The same slope goes on both sides of the key, so the curve passes through it without a kink.
template<class T>
KeyframeTpl<T> MakeKey(float time, const T& value, const T& slope)
{
    KeyframeTpl<T> key;
    key.time = time;
    key.value = value;
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// The variant shifts the phase, so the three clips hold different values on the same paths.
// Variant 1, child 2, key 3 gives phase 6 at time 0.75.
AnimationClip* MakeBenchClip(int variant)
{
    AnimationClip* clip = ProduceResetObject<AnimationClip>();
    clip->m_Legacy = true;
    // Looping keeps the clip producing new poses as the time runs past its last key at 1 second;
    // NaiveCurveBlend gets the same effect by dropping the whole seconds.
    clip->m_WrapMode = kWrapLoop;
    for (int child = 0; child < kChildren; ++child)
    {
        // The path has to equal the name given to the child object in LegacyBenchData, "c0" to
        // "c24", as it is what ties a curve to its transform.
        const std::string path = "c" + std::to_string(child);
        Vector3Curve position;
        QuaternionCurve rotation;
        std::vector<KeyframeTpl<Vector3f> > positionKeys;
        std::vector<KeyframeTpl<Quaternionf> > rotationKeys;
        for (int k = 0; k < kKeys; ++k)
        {
            const float time = float(k) / float(kKeys - 1);
            const float phase = float(variant + child + k);
            positionKeys.push_back(MakeKey(time, Vector3f(std::sin(phase), std::cos(phase), 0.1f * phase), Vector3f(0.5f, -0.5f, 0.0f)));
            const float angle = 0.3f * phase;
            // A unit quaternion about the z axis. The zero slopes flatten the curve at each key,
            // and values between keys are in general no longer of unit length.
            rotationKeys.push_back(MakeKey(time, Quaternionf(0.0f, 0.0f, std::sin(angle), std::cos(angle)), Quaternionf(0.0f, 0.0f, 0.0f, 0.0f)));
        }
        position.curve.Assign(positionKeys.data(), positionKeys.data() + positionKeys.size());
        position.path = path.c_str();
        rotation.curve.Assign(rotationKeys.data(), rotationKeys.data() + rotationKeys.size());
        rotation.path = path.c_str();
        // Curves are appended in child order, so index n in both arrays belongs to child n.
        // NaiveCurveBlend relies on this instead of looking up paths.
        clip->m_PositionCurves.push_back(position);
        clip->m_RotationCurves.push_back(rotation);
    }
    return clip;
}

struct LegacyBenchData
{
    LegacyBenchData()
    {
        // The three clips are made once and shared by all 50 components.
        for (int s = 0; s < kStates; ++s)
            clips.push_back(MakeBenchClip(s));
        for (int c = 0; c < kComponents; ++c)
        {
            GameObject* root = ProduceResetObject<GameObject>();
            Transform* rootTransform = ProduceResetObject<Transform>();
            root->AppendComponentPair(rootTransform);
            for (int child = 0; child < kChildren; ++child)
            {
                GameObject* gameObject = ProduceResetObject<GameObject>();
                gameObject->SetName(("c" + std::to_string(child)).c_str());
                Transform* transform = ProduceResetObject<Transform>();
                gameObject->AppendComponentPair(transform);
                // The link is made by hand in both directions, the parent's list and the child's
                // parent pointer, so the two lines belong together.
                rootTransform->GetChildrenInternal().push_back(transform);
                transform->SetParentInternal(rootTransform);
                // Child k of component c lands at index c * 25 + k, the order in which
                // NaiveCurveBlend walks the list.
                transforms.push_back(transform);
            }
            Animation* animation = ProduceResetObject<Animation>();
            root->AddComponentInternal(animation);
            for (AnimationClip* clip : clips)
                animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
            // Children, components and clips are all in place before the root awakes and is
            // activated, and the states are fetched only afterwards.
            rootTransform->AwakeAfterLoad(kDidLoadFromDisk);
            root->Activate();
            for (int s = 0; s < kStates; ++s)
            {
                AnimationState& state = *animation->GetStateAtIndex(s);
                state.SetEnabled(true);
                // Equal weights for all states; the naive evaluator gives each clip a third.
                state.SetWeight(1.0f);
            }
            animations.push_back(animation);
            roots.push_back(rootTransform);
        }
    }

    std::vector<AnimationClip*> clips;
    std::vector<Animation*> animations;
    std::vector<Transform*> roots;
    std::vector<Transform*> transforms;
};

// Built on the first call, which both benchmarks make before their loops, so the setup is not
// timed. Both write to the same transforms.
LegacyBenchData& BenchData()
{
    static LegacyBenchData data;
    return data;
}

void LegacyAnimationUpdate(benchmark::State& state)
{
    LegacyBenchData& data = BenchData();
    double time = 0.0;
    for (auto _ : state)
    {
        // Steps of 16 ms move the evaluated time on each iteration, so no update repeats the pose
        // of the one before.
        time += 0.016;
        for (Animation* animation : data.animations)
            animation->UpdateAnimation(time);
        benchmark::ClobberMemory();
    }
}

// The Hermite value of the curve at time, its key pair found by binary search.
template<class T>
T EvaluateNaive(const AnimationCurveTpl<T>& curve, float time)
{
    const int count = curve.GetKeyCount();
    // The search walks raw pointers from the first key, so the curve must hold at least one key
    // and keep its keys contiguous and sorted by time.
    const KeyframeTpl<T>* begin = &curve.GetKey(0);
    const KeyframeTpl<T>* end = begin + count;
    // Finds the first key later than time, so a time exactly on a key makes that key the left one.
    // With keys every 0.25, time 0.3 gives left 0.25 and right 0.5.
    const KeyframeTpl<T>* right = std::upper_bound(begin, end, time, [](float t, const KeyframeTpl<T>& key) { return t < key.time; });
    if (right == begin)
        return begin->value;
    // Times at or past the last key hold its value, as times before the first hold the first.
    if (right == end)
        return (end - 1)->value;
    const KeyframeTpl<T>& left = *(right - 1);
    // Never zero: the right key is later than time and the left key is not.
    const float dt = right->time - left.time;
    const float t = (time - left.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Slopes are per second, so they are scaled by dt to fit the 0 to 1 segment. At time 0.3, t is
    // 0.2 and the value weights are 0.896 and 0.104, which sum to 1; the slope weights are 0.032
    // and -0.008.
    return left.value * h00 + left.outSlope * (h10 * dt) + right->value * h01 + right->inSlope * (h11 * dt);
}

void NaiveCurveBlend(benchmark::State& state)
{
    LegacyBenchData& data = BenchData();
    const float weight = 1.0f / float(kStates);
    double time = 0.0;
    for (auto _ : state)
    {
        time += 0.016;
        // The whole seconds are removed in double before narrowing to float, which keeps the
        // fraction precise as time grows: 1.016 becomes 0.016.
        const float wrapped = float(time - std::floor(time));
        size_t next = 0;
        for (size_t c = 0; c < data.animations.size(); ++c)
        {
            for (int child = 0; child < kChildren; ++child)
            {
                Vector3f position(0.0f, 0.0f, 0.0f);
                Quaternionf rotation(0.0f, 0.0f, 0.0f, 0.0f);
                for (AnimationClip* clip : data.clips)
                {
                    position += EvaluateNaive(clip->m_PositionCurves[size_t(child)].curve, wrapped) * weight;
                    const Quaternionf q = EvaluateNaive(clip->m_RotationCurves[size_t(child)].curve, wrapped);
                    // q and -q are the same rotation, so a quaternion pointing away from the sum
                    // is added negated; otherwise the two would cancel. The first clip meets a
                    // zero sum, whose dot product of 0 keeps the weight positive.
                    const float w = Dot(rotation, q) < 0.0f ? -weight : weight;
                    rotation = Quaternionf(rotation.x + q.x * w, rotation.y + q.y * w, rotation.z + q.z * w, rotation.w + q.w * w);
                }
                Transform& transform = *data.transforms[next++];
                transform.SetLocalPositionWithoutNotification(position);
                // A weighted sum of quaternions is not of unit length, so it is normalized before
                // it becomes a rotation.
                transform.SetLocalRotationWithoutNotification(Normalize(rotation));
            }
            // The setters above send no notification; one call on the root follows once its 25
            // children are written.
            data.roots[c]->SendTransformChanged(3);
        }
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(LegacyAnimationBenchmarks)
{
    // Runs before any benchmark does, and so before BenchData first creates its objects and clips.
    StartObjectModelBenchmark(argc, argv, nullptr, &RegisterAnimationClipClasses);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LegacyAnimationUpdate", LegacyAnimationUpdate);
    benchmark::RegisterBenchmark("NaiveCurveBlend", NaiveCurveBlend);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (the same curves, weights and transform writes):\n");
    PrintTimeRatio(reporter, "LegacyAnimationUpdate", "NaiveCurveBlend");
    benchmark::Shutdown();
    return 0;
}
