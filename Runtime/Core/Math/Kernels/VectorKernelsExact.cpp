#include <emmintrin.h>

#include <cmath>

#include "Runtime/Core/Math/Kernels/VectorKernelPaths.h"

namespace
{
// One exactly rounded fused multiply-add per lane: the same bits as the
// processor's fused instruction, on processors without it.
struct ExactKernelLanes
{
    static __m128 MulAdd(__m128 a, __m128 b, __m128 c)
    {
        alignas(16) float x[4], y[4], z[4];
        _mm_store_ps(x, a);
        _mm_store_ps(y, b);
        _mm_store_ps(z, c);
        return _mm_setr_ps(std::fma(x[0], y[0], z[0]), std::fma(x[1], y[1], z[1]), std::fma(x[2], y[2], z[2]), std::fma(x[3], y[3], z[3]));
    }
};
}

#include "Runtime/Core/Math/Kernels/VectorKernelBodies.h"

const VectorKernelTable& GetExactVectorKernelTable()
{
    return KernelBodies<ExactKernelLanes>::kTable;
}
