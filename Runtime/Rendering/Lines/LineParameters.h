#pragma once
// LineParameters: the shape settings of a line or trail ribbon (width
// curve, colour gradient, corner and cap vertex counts, alignment, texture
// mode). A renderer and the geometry jobs of the frame share one record by
// reference count; the renderer copies it before any change while a job
// still holds it (MakeThreadSharedPrivate), so a build in progress never
// sees an edit.
#include <cstdint>
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

enum LineAlignment
{
    kLineAlignmentView = 0,
    kLineAlignmentTransform = 1
};

// How the texture coordinate u runs along the line.
enum LineTextureMode
{
    kLineTextureStretch = 0,          // distance / total length
    kLineTextureTile = 1,             // distance itself
    kLineTextureDistributePerSegment = 2, // k / (m - 1)
    kLineTextureRepeatPerSegment = 3  // k
};

enum { kMaxLineExtraVertices = 90 };

class LineParameters : public ThreadSharedObject
{
public:
    explicit LineParameters(MemoryLabel label);
    // A copy (the curve's keys duplicated) under the same label, with one
    // reference; null when memory is refused.
    LineParameters* Clone() const;
    void Release() { ThreadSharedObject::Release(m_Label); }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

    // Width 1 along the whole line, white, no corners or caps, camera-facing,
    // stretched texture.
    void ResetToDefaults();
    // widthMultiplier not above 0 becomes 0; the vertex counts are kept
    // within [0, 90].
    void Clamp();

    static const char* GetTypeString() { return "LineParameters"; }
    // "LineParameters" version 2. Older data keeps its two widths and two
    // colours after the current fields; they become the multiplier, the
    // curve and the gradient.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float widthMultiplier;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    int32_t numCornerVertices;
    int32_t numCapVertices;
    int32_t alignment;
    int32_t textureMode;

private:
    LineParameters(const LineParameters& other);
    MemoryLabel m_Label;
};

// Copy-on-write for shared records with Clone and Release: when another
// holder still references *shared, *shared becomes a private copy and the
// reference to the old one is dropped. A refused copy keeps the shared one.
// The copy is out of line: callers on hot paths (a trail's every point)
// find the record private and then pay only the count's test.
template<class T>
[[gnu::noinline]] void ReplaceThreadSharedWithCopy(T*& shared)
{
    T* copy = shared->Clone();
    if (copy == nullptr)
        return;
    shared->Release();
    shared = copy;
}

template<class T>
void MakeThreadSharedPrivate(T*& shared)
{
    if (shared->GetRefCount() != 1)
        ReplaceThreadSharedWithCopy(shared);
}

// A width curve holding the two keys (0, start) and (1, end).
void SetTwoKeyWidthCurve(AnimationCurve& curve, float start, float end);
