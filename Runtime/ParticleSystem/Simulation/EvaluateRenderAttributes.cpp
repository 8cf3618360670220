/*
 * Copies the colour and size streams of the live particles into the renderer's arrays, writing
 * nothing when there are none.
 */
#include "Runtime/ParticleSystem/Simulation/EvaluateRenderAttributes.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    template<class T>
    void CopyRounded(const dynamic_array<T>& source, size_t count, T* out)
    {
        std::copy(source.begin(), source.begin() + count, out);
        // With count 5 the fill ends at 8, so slots 5 to 7 repeat source[4]. Reading source[count
        // - 1] needs count above 0.
        std::fill(out + count, out + (count + 3) / 4 * 4, source[count - 1]);
    }
}

void EvaluateRenderAttributes(const ParticleSystemModules&, const ParticleStorage& particles, const ParticleRenderAttributeBuffers& out)
{
    const size_t count = particles.Count();
    if (count == 0)
        return;
    CopyRounded(particles.color, count, out.color);
    CopyRounded(particles.sizeX, count, out.sizeX);
    if (particles.has3DSize && out.sizeY != nullptr && out.sizeZ != nullptr)
    {
        CopyRounded(particles.sizeY, count, out.sizeY);
        CopyRounded(particles.sizeZ, count, out.sizeZ);
    }
}
