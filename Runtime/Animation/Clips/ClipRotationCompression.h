#pragma once
// The clip's compressed rotation curves: the writer packs every rotation
// curve in curve order, the readers unpack them back into the curves.
#include <vector>
#include "Runtime/Animation/Clips/ClipCurves.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Graphics/Mesh/Compression/CompressedAnimationCurve.h"

typedef std::vector<CompressedAnimationCurve, stl_allocator<CompressedAnimationCurve, kMemAnimation> > CompressedRotationCurves;
typedef std::vector<QuaternionCurve, stl_allocator<QuaternionCurve, kMemAnimation> > RotationCurves;

// "CompressedAnimationCurve": m_Path, m_Times, m_Values, m_Slopes,
// m_PreInfinity, m_PostInfinity.
template<>
struct SerializeTraits<CompressedAnimationCurve>
{
    static const char* GetTypeString(const CompressedAnimationCurve*) { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Path, "m_Path");
        transfer.Transfer(data.m_Times, "m_Times");
        transfer.Transfer(data.m_Values, "m_Values");
        transfer.Transfer(data.m_Slopes, "m_Slopes");
        transfer.Transfer(data.m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(data.m_PostInfinity, "m_PostInfinity");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 48;
};

// One record per curve, in order. The first curve that starts before time 0
// logs the negative-time warning for the clip (once per call).
void CompressRotationCurves(const RotationCurves& curves, CompressedRotationCurves& compressed, const char* clipName, int32_t clipInstanceID);
// The curves become one per record; a corrupt record leaves its curve empty
// (the record's error is logged).
void DecompressRotationCurves(const CompressedRotationCurves& compressed, RotationCurves& curves);
