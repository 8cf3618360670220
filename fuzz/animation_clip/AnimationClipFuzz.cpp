// Arbitrary bytes read as an animation clip by the streamed reader, the
// byte-swapped reader and the safe reader over the clip's own type tree.
// After each read the clip's range is computed, every array of its muscle
// clip is walked, and the clip is sampled forward and back with its root
// motion and human pose extracted, as a clip playable evaluates it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipRootMotion.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/FuzzObjectReads.h"
#include "fuzz/animation_clip/AnimationClipFuzzStartup.h"

namespace
{
// Built once at initialization, then used by the two safe reads of every input.
TypeTree* s_ClipTree = nullptr;

// Touches every element so that a count larger than its array shows up as a read past the end. The
// first four bytes of each element are copied with memcpy, which works for any plain type without
// aliasing trouble; T must therefore be at least four bytes, and the rest of a larger element is
// not added. The sum may wrap.
template<class T>
uint32_t SumWords(const T* values, uint32_t count)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t word;
        memcpy(&word, &values[i], sizeof(word));
        sum += word;
    }
    return sum;
}

// Samples at times forward, back and far outside the clip, each pair
// turned into root motion and a human pose.
uint32_t EvaluateClip(const motus::ClipMuscleConstant& muscle)
{
    motus::memory::MotusAllocator allocator{ kMemAnimation };
    const motus::Clip& parts = *muscle.m_Clip;
    motus::ClipSamplingMemory* memory = motus::CreateStreamedClipMemory(parts, motus::ClipCurveCount(parts), allocator);
    motus::ClipValueBuffer* previous = motus::CreateClipValueBuffer(parts, allocator);
    motus::ClipValueBuffer* current = motus::CreateClipValueBuffer(parts, allocator);
    uint32_t sum = 0;
    if (memory != nullptr && previous != nullptr && current != nullptr)
    {
        // With last starting at 0, the pairs are (0, 0), (0, 0.5), (0.5, 0.25), (0.25, 1.5), (1.5,
        // -1) and (-1, 1e9).
        const float times[] = { 0.0f, 0.5f, 0.25f, 1.5f, -1.0f, 1e9f };
        float last = 0.0f;
        for (float time : times)
        {
            // Both samples go through the same sampling memory, the earlier time first, so
            // whatever position it holds from the last call must also serve a jump backwards, as
            // from 0.5 to 0.25.
            motus::SampleClipValues(parts, last, *memory, *previous);
            motus::SampleClipValues(parts, time, *memory, *current);
            motus::ClipMotionInput input;
            input.m_PreviousTime = last;
            input.m_Time = time;
            motus::RootMotionFrame frame;
            motus::ExtractClipRootMotion(muscle, input, *previous, *current, frame, true);
            motus::HumanPose pose;
            motus::HumanPoseFromClip(muscle, input, *current, frame, pose);
            // The comparisons give 0 or 1 whatever the floats hold; converting the values
            // themselves would be undefined for NaN or numbers out of range.
            sum += uint32_t(frame.m_DeltaTime != 0.0f) + uint32_t(pose.m_DoFArray[0] != 0.0f);
            last = time;
        }
    }
    motus::DestroyClipValueBuffer(current, allocator);
    motus::DestroyClipValueBuffer(previous, allocator);
    motus::DestroyClipSamplingMemory(memory, allocator);
    return sum;
}

// Runs on the clip after each read. The returned sum has no meaning of its own; it gives the
// values read a use.
uint32_t WalkClip(AnimationClip& clip)
{
    const std::pair<float, float> range = clip.GetRange();
    uint32_t sum = uint32_t(range.first == range.second);
    const motus::ClipMuscleConstant* muscle = clip.GetMuscleClip();
    // Without a muscle clip there are no arrays to walk and nothing to sample, so only the range
    // has been exercised.
    if (muscle == nullptr)
        return sum;
    const motus::Clip& parts = *muscle->m_Clip;
    sum += SumWords(parts.m_StreamedClip.data.Get(), parts.m_StreamedClip.dataSize);
    sum += SumWords(parts.m_DenseClip.m_SampleArray.Get(), parts.m_DenseClip.m_SampleArraySize);
    sum += SumWords(parts.m_ConstantClip.data.Get(), parts.m_ConstantClip.dataSize);
    const motus::ValueArrayConstant& binding = *parts.m_Binding;
    for (uint32_t i = 0; i < binding.m_Count; ++i)
        sum += binding.m_ValueArray.Get()[i].m_ID;
    sum += SumWords(muscle->m_ValueArrayDelta.Get(), muscle->m_ValueArrayDeltaCount);
    sum += SumWords(muscle->m_ValueArrayReferencePose.Get(), muscle->m_ValueArrayReferencePoseCount);
    for (const GenericBinding& generic : clip.m_ClipBindingConstant.genericBindings)
        sum += generic.attribute;
    return sum + EvaluateClip(*muscle);
}

// Every read gets a new clip, so fields set by one reader can't hide what the next one leaves
// unset.
template<class Read>
void ReadClip(Read read)
{
    ReadIntoNewObject<AnimationClip>(TypeRecords::AnimationClip, read, &WalkClip);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithClipsForFuzzing();
    // Comes after the engine start, which registers the clip classes this tree is made from.
    s_ClipTree = NewTypeTreeOf(TypeRecords::AnimationClip);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    // One copy of the input serves all five reads.
    dynamic_array<uint8_t> bytes = CopyFuzzInput(input, size);
    ReadClip([&](AnimationClip& clip) { ReadObjectStreamed<StreamedReader>(clip, bytes, 0); });
    ReadClip([&](AnimationClip& clip) { ReadObjectStreamed<SwappedStreamedReader>(clip, bytes, kTransferSwapEndianess); });
    ReadClip([&](AnimationClip& clip) { ReadObjectStreamed<StreamedReader>(clip, bytes, kTransferSkipCompressedRotationCurves); });
    ReadClip([&](AnimationClip& clip) { ReadObjectSafe(clip, *s_ClipTree, bytes, 0); });
    // The safe reader is one class for both byte orders and is told by the flag alone, while the
    // streamed reader has a separate swapped class.
    ReadClip([&](AnimationClip& clip) { ReadObjectSafe(clip, *s_ClipTree, bytes, kTransferSwapEndianess); });
    return 0;
}
