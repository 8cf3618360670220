/*
 * Builds clip constants inside an allocator's memory and checks their dense part. Creation places
 * the outer constant, then has the completion step add the inner Clip and its binding; a null from
 * any allocation ends the work and is reported to the caller.
 */
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"

#include <new>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
ClipMuscleConstant::ClipMuscleConstant()
{
    for (int32_t& index : m_IndexArray)
        index = -1;
}

ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipMuscleConstant), 16);
    if (memory == nullptr)
        return nullptr;
    ClipMuscleConstant* constant = new (memory) ClipMuscleConstant();
    return CompleteClipMuscleConstant(*constant, allocator) ? constant : nullptr;
}

bool CompleteClipMuscleConstant(ClipMuscleConstant& constant, memory::Allocator& allocator)
{
    // Only missing parts are created, so a constant that already has them passes through
    // unchanged.
    if (constant.m_Clip.IsNull())
    {
        void* memory = allocator.Allocate(sizeof(Clip), 8);
        if (memory == nullptr)
            return false;
        constant.m_Clip.Reset(new (memory) Clip());
    }
    Clip& clip = *constant.m_Clip;
    if (clip.m_Binding.IsNull())
    {
        void* memory = allocator.Allocate(sizeof(ValueArrayConstant), 8);
        if (memory == nullptr)
            return false;
        clip.m_Binding.Reset(new (memory) ValueArrayConstant());
    }
    return true;
}

const char* FindClipMuscleConstantFault(const ClipMuscleConstant& constant)
{
    // A constant without a clip has no samples to check.
    if (constant.m_Clip.IsNull())
        return nullptr;
    const DenseClip& dense = constant.m_Clip->m_DenseClip;
    // Tested before the cast below, which would turn -1 into a huge count.
    if (dense.m_FrameCount < 0)
        return "a negative dense frame count";
    // Widened to 64 bits because 65536 x 65536 would wrap to 0 in 32.
    if (uint64_t(dense.m_FrameCount) * dense.m_CurveCount != dense.m_SampleArraySize)
        return "dense samples that are not frame count x curve count";
    return nullptr;
}
}
