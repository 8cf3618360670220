#pragma once
// The stored form of the muscle clip constant, transferred as one blob into
// the chained allocator that the caller sets as the serializer's user data.
// Every kind but reference remapping (the constant holds no references).
#include <cstdint>
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"

// "m_MuscleClipSize" ("unsigned int") then "m_MuscleClip"
// ("ClipMuscleConstant" version 3). Reading and writing first create the
// constant when there is none; a read reserves the stored size in the
// allocator when that size is believable for the data left (at most twice
// the bytes left plus the constant's own size), else allocates block by
// block. The type tree walks a local default constant.
template<class TransferFunction>
void TransferMuscleClipBlob(motus::ClipMuscleConstant*& constant, uint32_t& muscleClipSize, TransferFunction& transfer);
