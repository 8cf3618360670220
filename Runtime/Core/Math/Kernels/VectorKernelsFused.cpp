// Built with -mfma (see this folder's CMake): only reached once the
// processor is known to have the instructions.
#include <immintrin.h>

#include "Runtime/Core/Math/Kernels/VectorKernelPaths.h"

namespace
{
struct FusedKernelLanes
{
    static __m128 MulAdd(__m128 a, __m128 b, __m128 c) { return _mm_fmadd_ps(a, b, c); }
};
}

#include "Runtime/Core/Math/Kernels/VectorKernelBodies.h"

const VectorKernelTable& GetFusedVectorKernelTable()
{
    return KernelBodies<FusedKernelLanes>::kTable;
}
