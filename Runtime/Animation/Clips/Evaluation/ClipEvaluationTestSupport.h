#pragma once
// Clip curve data for the evaluation tests: a Clip whose blocks point at
// vectors the fixture owns, and a stream built frame by frame.
#include <cstring>
#include <vector>
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"

namespace ClipEvaluationTestSupport
{
using namespace motus;

struct StreamKey
{
    uint32_t curve;
    float a, b, c, d;
};

struct ClipData
{
    std::vector<uint32_t> stream;
    std::vector<float> dense;
    std::vector<float> constants;
    Clip clip;

    static uint32_t Word(float value)
    {
        uint32_t word;
        memcpy(&word, &value, sizeof(word));
        return word;
    }

    void Frame(float time, std::initializer_list<StreamKey> keys)
    {
        stream.push_back(Word(time));
        stream.push_back(uint32_t(keys.size()));
        for (const StreamKey& key : keys)
            stream.insert(stream.end(), { key.curve, Word(key.a), Word(key.b), Word(key.c), Word(key.d) });
    }

    // Points the clip's blocks at the vectors as they now stand.
    Clip& Finish(uint32_t streamedCurves, int32_t denseFrames, uint32_t denseCurves, float sampleRate, float beginTime)
    {
        clip.m_StreamedClip.curveCount = streamedCurves;
        clip.m_StreamedClip.dataSize = uint32_t(stream.size());
        clip.m_StreamedClip.data.Reset(stream.empty() ? nullptr : stream.data());
        clip.m_DenseClip.m_FrameCount = denseFrames;
        clip.m_DenseClip.m_CurveCount = denseCurves;
        clip.m_DenseClip.m_SampleRate = sampleRate;
        clip.m_DenseClip.m_BeginTime = beginTime;
        clip.m_DenseClip.m_SampleArraySize = uint32_t(dense.size());
        clip.m_DenseClip.m_SampleArray.Reset(dense.empty() ? nullptr : dense.data());
        clip.m_ConstantClip.dataSize = uint32_t(constants.size());
        clip.m_ConstantClip.data.Reset(constants.empty() ? nullptr : constants.data());
        return clip;
    }
};
}
