#pragma once
// The counted record through which sounds reach the clip they belong to;
// the clip clears its target when it goes.
#include "Runtime/Files/Compression/WeakPtrSharedData.h"

class SampleClip;

class SampleClipWeakData : public WeakPtrSharedData
{
public:
    explicit SampleClipWeakData(SampleClip* clip) : WeakPtrSharedData(kMemAudio), m_Clip(clip) {}
    void* GetTarget() const override { return m_Clip; }
    SampleClip* GetClip() const { return m_Clip; }
    void ClearTarget() { m_Clip = nullptr; }

private:
    SampleClip* m_Clip;
};
