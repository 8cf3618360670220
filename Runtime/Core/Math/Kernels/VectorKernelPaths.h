#pragma once
// The two instantiated paths; the dispatch unit chooses between them.
#include "Runtime/Core/Math/Kernels/VectorKernels.h"

// Built with the processor's fused instructions: call only where the
// processor has them.
const VectorKernelTable& GetFusedVectorKernelTable();
// Every fused step through the exactly rounded library fused multiply-add.
const VectorKernelTable& GetExactVectorKernelTable();
