#pragma once
// Fixtures of the animation playable tests: a layout of one position, two
// floats and one int; clips whose curves run linearly from a start pose to
// a stop pose; a node that writes a fixed pose; a recording output target;
// and settings, input and pose buffers over the layout.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "Runtime/Animation/Playables/AnimationOutputTarget.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

namespace AnimationPlayableTestSupport
{
using namespace motus;

// A pose of the layout: position, the two floats, the int.
struct TestPose
{
    float4 position = { 0.0f, 0.0f, 0.0f, 0.0f };
    float f0 = 0.0f;
    float f1 = 0.0f;
    int32_t i = 0;
};

inline TestPose ReadPose(const ValueArray& values)
{
    TestPose p;
    p.position = values.m_PositionValues.Get()[0];
    p.f0 = values.m_FloatValues.Get()[0];
    p.f1 = values.m_FloatValues.Get()[1];
    p.i = values.m_IntValues.Get()[0];
    return p;
}

inline void WritePose(ValueArray& values, const TestPose& p)
{
    values.m_PositionValues.Get()[0] = p.position;
    values.m_FloatValues.Get()[0] = p.f0;
    values.m_FloatValues.Get()[1] = p.f1;
    values.m_IntValues.Get()[0] = p.i;
}

// The written flags of position, f0, f1 and the int.
inline std::vector<int> ReadMask(const PlayableEvalOutput& pose)
{
    const ValueArrayMask& m = *pose.m_ValuesMask;
    return { m.m_PositionValues.Get()[0], m.m_FloatValues.Get()[0], m.m_FloatValues.Get()[1], m.m_IntValues.Get()[0] };
}

// Ids of the layout's values: the position's bone path hash and the
// attributes of the others.
const uint32_t kBonePath = 300;
const uint32_t kFloat0 = 100;
const uint32_t kFloat1 = 101;
const uint32_t kInt = 200;

// A clip of length `length` whose six dense curves (position x, y, z, the
// floats and the int table row) run linearly from `start` to `stop`.
struct TestClip
{
    AnimationClip* clip = nullptr;
    // The clip's constant, for a case to adjust before it binds the clip.
    ClipMuscleConstant* constant = nullptr;
    std::vector<float> samples;
    std::vector<int16_t> positionCurves{ 0 };
    std::vector<int16_t> floatCurves{ 3, 4 };
    std::vector<int16_t> intCurves{ 5 };
    ClipBindingTable table;

    TestClip(const TestPose& start, const TestPose& stop, float length, bool loop)
    {
        clip = ProduceForTest<AnimationClip>();
        constant = clip->CreateMuscleClip(1024);
        constant->m_StartTime = 0.0f;
        constant->m_StopTime = length;
        constant->m_LoopTime = loop;
        for (const TestPose* p : { &start, &stop })
            samples.insert(samples.end(), { p->position[0], p->position[1], p->position[2], p->f0, p->f1, float(p->i) });
        DenseClip& dense = constant->m_Clip->m_DenseClip;
        dense.m_FrameCount = 2;
        dense.m_CurveCount = 6;
        dense.m_SampleRate = 1.0f / length;
        dense.m_BeginTime = 0.0f;
        dense.m_SampleArraySize = uint32_t(samples.size());
        dense.m_SampleArray.Reset(samples.data());
        table.m_PositionCurves = positionCurves.data();
        table.m_FloatCurves = floatCurves.data();
        table.m_IntCurves = intCurves.data();
        table.m_IntTable = IntTable();
        table.m_IntTableRowCount = 16;
    }
    ~TestClip() { DestroySingleObject(clip); }
    TestClip(const TestClip&) = delete;
    TestClip& operator=(const TestClip&) = delete;

    // Row r of the int table holds r.
    static const uint8_t* IntTable()
    {
        static const int32_t rows[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        return reinterpret_cast<const uint8_t*>(rows);
    }
};

// Writes a fixed pose (all four values) and counts the event collections.
class FixedPosePlayable : public AnimationPlayable
{
public:
    explicit FixedPosePlayable(int32_t kind) : AnimationPlayable(kind) {}

    void EvaluatePose(const PlayableEvaluationSettings&, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override
    {
        WritePose(*output.pose->m_Values, pose);
        SetValueArrayMask(*output.pose->m_ValuesMask, 1);
        output.footIK = output.footIK || footIK;
        sawAdditive = input.additive;
    }
    void CollectEventWindows(dynamic_array<ClipEventWindow>&, float weight) override { collectedWeights.push_back(weight); }

    TestPose pose;
    bool footIK = false;
    bool sawAdditive = false;
    std::vector<float> collectedWeights;
};

// A node of another kind than the animation nodes.
class RecordingKindPlayable : public AnimationPlayable
{
public:
    explicit RecordingKindPlayable(int32_t) : AnimationPlayable(1) {}
};

class RecordingTarget final : public IAnimationOutputTarget
{
public:
    int32_t GetUpdateMode() const override { return updateMode; }
    void AddTargetOutput(AnimationPlayableOutput&) override { events.push_back("add"); }
    void RemoveTargetOutput(AnimationPlayableOutput&) override { events.push_back("remove"); }
    void OnOutputTopologyChanged(AnimationPlayableOutput&, AnimationPlayable* root) override
    {
        events.push_back(root != nullptr && root->HasInputsChanged() ? "topology changed inputs" : "topology");
    }
    void RunUpdatePass(int32_t pass) override
    {
        events.push_back("pass " + std::to_string(pass));
        if (onPass)
            onPass(pass);
    }

    int32_t updateMode = 0;
    std::vector<std::string> events;
    std::function<void(int32_t)> onPass;
};

class AnimationPlayableTest : public DirectorTest
{
protected:
    memory::MotusAllocator allocator{ kMemAnimation };
    ValueConstant entries[4] = { { kBonePath, kPositionType, 0 }, { kFloat0, kFloatType, 0 }, { kFloat1, kFloatType, 1 }, { kInt, kIntType, 0 } };
    ValueArrayConstant layout;
    ValueArray* defaults = nullptr;
    PlayableEvaluationSettings settings;
    PlayableEvaluationState state;
    PlayableEvaluationInput input;
    std::vector<ClipBindingEntry> clipBindings;
    std::vector<PlayableEvalOutput*> buffers;
    PlayableGraph* graph = nullptr;

    void SetUp() override
    {
        DirectorTest::SetUp();
        layout.m_Count = 4;
        layout.m_ValueArray.Reset(entries);
        defaults = CreateValueArray(&layout, allocator);
        WritePose(*defaults, DefaultPose());
        settings.valueConstant = &layout;
        settings.bindingValueConstant = &layout;
        settings.defaultValues = defaults;
        settings.intTableStride = sizeof(int32_t);
        input.state = &state;
        graph = MakeGraph();
    }
    void TearDown() override
    {
        for (PlayableEvalOutput* buffer : buffers)
            DestroyPlayableEvalOutput(buffer, allocator);
        DestroyValueArray(defaults, allocator);
        DirectorTest::TearDown();
    }

    static TestPose DefaultPose()
    {
        TestPose p;
        p.position = float4{ 10.0f, 10.0f, 10.0f, 0.0f };
        p.f0 = 10.0f;
        p.f1 = 10.0f;
        p.i = 9;
        return p;
    }

    PlayableEvalOutput* Buffer()
    {
        buffers.push_back(CreatePoseBuffer(settings, allocator));
        return buffers.back();
    }

    void Bind(TestClip& clip)
    {
        clipBindings.push_back(ClipBindingEntry{ clip.clip, 0, &clip.table });
        settings.clipBindings = clipBindings.data();
        settings.clipBindingCount = uint32_t(clipBindings.size());
    }

    template<class T>
    T* Add()
    {
        return CreateAnimationPlayable<T>(*graph);
    }

    FixedPosePlayable* Fixed(const TestPose& pose)
    {
        FixedPosePlayable* node = Add<FixedPosePlayable>();
        node->pose = pose;
        return node;
    }

    static void ConnectInput(Playable* source, Playable* destination, float weight)
    {
        ASSERT_TRUE(Playable::Connect(source, destination, 0, -1));
        destination->SetInputWeight(destination->GetInputCount() - 1, weight);
    }

    // Evaluates root as the animator does: prepare, evaluate, finalize.
    TestPose EvaluateFinished(AnimationPlayable& root, PlayableEvalOutput& pose)
    {
        PlayableEvaluationOutput output{ &pose, false };
        PreparePoseBuffer(settings, input, output);
        root.EvaluatePose(settings, input, output);
        FinalizePoseBuffer(settings, input, output);
        return ReadPose(*pose.m_Values);
    }
};

inline TestPose Pose(float position, float f0, float f1, int32_t i)
{
    TestPose p;
    p.position = float4{ position, position, position, 0.0f };
    p.f0 = f0;
    p.f1 = f1;
    p.i = i;
    return p;
}
}
