/*
 * Keeps the particle streams of one system at a common length while particles are added, moved and
 * killed. Three visitors list the streams in use, and reserving, resizing and copying go through
 * them, so a stream whose flag is off is skipped and keeps whatever it held. The switches
 * therefore fill a stream to the current count before its flag goes on. Killing and emission build
 * on Resize, which either brings the streams to the new length or takes them back to a shared one.
 * The free functions at the end size the reservation made for play.
 */
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

namespace
{
constexpr size_t kMaxReservedForPlay = 50000;

// Needs a nonzero multiple; 33 to a multiple of 32 gives 64, while 0 and exact multiples stay as
// they are.
size_t RoundUpTo(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// count copies of value; false when the memory was not there.
template<class T>
bool Fill(dynamic_array<T>& stream, size_t count, T value)
{
    // Emptied first so that every row gets the value: a stream that was switched off can still
    // hold old rows at an old length, and growing it would initialize only the added ones.
    stream.clear();
    stream.resize_initialized(count, value);
    return stream.size() == count;
}

bool CopyStream(dynamic_array<float>& to, const dynamic_array<float>& from)
{
    to.resize_uninitialized(from.size());
    if (to.size() != from.size())
        return false;
    std::copy(from.begin(), from.end(), to.begin());
    return true;
}

void ResizeBits(ParticleWordStream& words, size_t oldCount, size_t n)
{
    // Only whole added words come in as zero. Going from 40 particles to 33 and back to 40 keeps
    // two words throughout, so bits 33 to 39 have to be cleared one by one.
    words.resize_initialized(GetBitArrayWordCount(n), 0u);
    // Bits of particles removed earlier may still be set in the last word.
    for (size_t i = oldCount; i < n; ++i)
        ClearBit(words.data(), i);
}
}

ParticleStorage* ParticleStorage::Create(ParticleSystemModules* modules)
{
    ParticleStorage* storage = NewWithLabel<ParticleStorage>(kMemParticles);
    // On null the module set has not been taken over and remains with the caller.
    if (storage != nullptr)
        storage->m_Modules = modules;
    return storage;
}

void ParticleStorage::Release(ParticleStorage* storage)
{
    // fetch_sub returns the count before the decrement, so 1 marks the last holder. The
    // acquire-release order makes the writes of the other holders visible before the storage is
    // destroyed.
    if (storage == nullptr || storage->m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    ParticleSystemModules::Destroy(storage->m_Modules);
    DeleteWithLabel(storage, kMemParticles);
}

// visit(stream, value of a new row) for every stream in use.
template<class Visit>
void ParticleStorage::ForEachFloatStream(Visit visit)
{
    // A new per-particle float stream has to be listed in this visitor, or Resize and CopyParticle
    // pass it by and its rows stop matching the others. Position x comes first, so Count() changes
    // as soon as a resizing visit begins.
    for (ParticleFloatStream* stream : { &positionX, &positionY, &positionZ, &velocityX, &velocityY, &velocityZ, &animatedVelocityX, &animatedVelocityY,
             &animatedVelocityZ, &rotationZ, &sizeX, &agePercent, &inverseStartLifetime })
        visit(*stream, 0.0f);
    if (hasEmitterVelocity)
        for (ParticleFloatStream* stream : { &emitterVelocityX, &emitterVelocityY, &emitterVelocityZ })
            visit(*stream, 0.0f);
    if (hasAxisOfRotation)
    {
        visit(axisOfRotationX, 0.0f);
        visit(axisOfRotationY, 1.0f);
        visit(axisOfRotationZ, 0.0f);
    }
    if (has3DRotation)
    {
        visit(rotationX, 0.0f);
        visit(rotationY, 0.0f);
    }
    if (hasRotationSpeed)
    {
        // The x and y speeds are in use only with both flags on; whichever of the two switches
        // comes second makes them.
        visit(rotationSpeedZ, 0.0f);
        if (has3DRotation)
        {
            visit(rotationSpeedX, 0.0f);
            visit(rotationSpeedY, 0.0f);
        }
    }
    if (has3DSize)
    {
        visit(sizeY, 0.0f);
        visit(sizeZ, 0.0f);
    }
    for (int32_t i = 0; i < subEmitterAccumulatorCount; ++i)
        visit(subEmitterAccumulators[i], 0.0f);
    for (int32_t i = 0; i < kParticleCustomDataStreams; ++i)
        if (hasCustomData[i])
            for (ParticleFloatStream& component : customData[i])
                visit(component, 0.0f);
}

template<class Visit>
void ParticleStorage::ForEachWordStream(Visit visit)
{
    visit(color);
    visit(randomSeed);
}

// Apart from the word streams because the length here is in words of 32 particles, so callers
// convert the count before sizing.
template<class Visit>
void ParticleStorage::ForEachBitStream(Visit visit)
{
    if (hasLightFlags)
        visit(lightFlags);
    if (hasTriggerFlags)
        visit(triggerFlags);
}

// Reports no failure itself; Resize finds out by comparing lengths afterwards. Trail rings are
// only ever grown here, as a smaller n leaves them alone.
void ParticleStorage::Reserve(size_t n)
{
    ForEachFloatStream([n](ParticleFloatStream& stream, float) { stream.reserve(n); });
    ForEachWordStream([n](ParticleWordStream& stream) { stream.reserve(n); });
    ForEachBitStream([n](ParticleWordStream& words) { words.reserve(GetBitArrayWordCount(n)); });
    if (hasTrails && n > trailData.particleCapacity)
        trailData.Resize(n, -1);
}

bool ParticleStorage::Resize(size_t n)
{
    // Read before the visits, since Count() is the length of position x and that stream is among
    // those about to change.
    const size_t oldCount = Count();
    // Kernels read whole groups of four past the count.
    Reserve(RoundUpTo(n, 4));
    ForEachFloatStream([n](ParticleFloatStream& stream, float value) { stream.resize_initialized(n, value); });
    ForEachWordStream([n](ParticleWordStream& stream) { stream.resize_initialized(n, 0u); });
    ForEachBitStream([oldCount, n](ParticleWordStream& words) { ResizeBits(words, oldCount, n); });
    // Bounded by the ring capacity as well, because the reservation may have failed to grow it;
    // the check below then reports the failure.
    if (hasTrails)
        for (size_t i = oldCount; i < std::min<size_t>(n, trailData.particleCapacity); ++i)
            trailData.EmptyRing(i);
    bool complete = true;
    ForEachFloatStream([n, &complete](ParticleFloatStream& stream, float) { complete = complete && stream.size() == n; });
    ForEachWordStream([n, &complete](ParticleWordStream& stream) { complete = complete && stream.size() == n; });
    ForEachBitStream([n, &complete](ParticleWordStream& words) { complete = complete && words.size() == GetBitArrayWordCount(n); });
    complete = complete && (!hasTrails || trailData.particleCapacity >= n);
    if (complete)
        return true;
    // Without the memory for every stream all go back to a length each has;
    // shrinking needs none.
    const size_t kept = std::min(oldCount, n);
    ForEachFloatStream([kept](ParticleFloatStream& stream, float) { stream.resize_uninitialized(kept); });
    ForEachWordStream([kept](ParticleWordStream& stream) { stream.resize_uninitialized(kept); });
    ForEachBitStream([kept](ParticleWordStream& words) { words.resize_uninitialized(GetBitArrayWordCount(kept)); });
    return false;
}

// Overwrites row to in the streams in use. The trigger lists hold indices and are not adjusted.
void ParticleStorage::CopyParticle(size_t to, size_t from)
{
    if (to == from)
        return;
    ForEachFloatStream([to, from](ParticleFloatStream& stream, float) { stream[to] = stream[from]; });
    ForEachWordStream([to, from](ParticleWordStream& stream) { stream[to] = stream[from]; });
    ForEachBitStream([to, from](ParticleWordStream& words) {
        if (IsBitSet(words.data(), from))
            SetBit(words.data(), to);
        else
            ClearBit(words.data(), to);
    });
    if (hasTrails)
        trailData.CopyParticle(to, from);
}

// With 5 particles, killing 1 moves particle 4 into slot 1 and leaves 4. A caller walking upwards
// must look at slot i again, as it now holds a particle not yet visited. Killing the last one only
// shortens the streams.
void ParticleStorage::KillBySwap(size_t i)
{
    const size_t count = Count();
    if (i >= count)
        return;
    CopyParticle(i, count - 1);
    Resize(count - 1);
}

void ParticleStorage::Clear()
{
    if (hasTriggerFlags && triggerFlags.capacity() != 0)
        std::memset(triggerFlags.data(), 0, triggerFlags.capacity() * sizeof(uint32_t));
    for (ParticleWordStream& list : triggerLists)
        list.clear();
    Resize(0);
}

// With 5 live particles and 3 to emit, the first index is 8 and the length 12: rows 5 to 7 repeat
// particle 4 and row 11 is padding with new-row values. Count() thus includes gap and padding, and
// only the returned number says how many rows from firstIndex are real. On a return of 0
// firstIndex should not be used to reach rows.
size_t ParticleStorage::GrowForEmission(size_t requested, size_t maxNumParticles, size_t& firstIndex)
{
    const size_t count = Count();
    firstIndex = count;
    // A limit lowered below the live particles emits nothing.
    if (maxNumParticles <= count || requested == 0)
        return 0;
    // Cannot wrap, since the limit is above the count here.
    const size_t n = std::min(requested, maxNumParticles - count);
    firstIndex = RoundUpTo(count, 4);
    // (count + 3) | 3 equals firstIndex + 3, so this is firstIndex + n rounded up to four.
    const size_t length = (n + ((count + 3) | 3)) & ~size_t(3);
    // Capacity goes up to a multiple of 32, so that several small emissions fit into one
    // reservation.
    Reserve(RoundUpTo(length, 32));
    if (!Resize(length))
        return 0;
    // The gap before the new group reads as the last particle.
    for (size_t i = count; i < firstIndex && count != 0; ++i)
        CopyParticle(i, count - 1);
    return n;
}

void ParticleStorage::EnableAxisOfRotation()
{
    if (hasAxisOfRotation)
        return;
    const size_t count = Count();
    // The flag goes on only when all three are filled. After a failure a later call starts over,
    // as Fill empties each stream first.
    hasAxisOfRotation = Fill(axisOfRotationX, count, 0.0f) && Fill(axisOfRotationY, count, 1.0f) && Fill(axisOfRotationZ, count, 0.0f);
}

void ParticleStorage::EnableRotationSpeed()
{
    if (hasRotationSpeed)
        return;
    const size_t count = Count();
    hasRotationSpeed = Fill(rotationSpeedZ, count, 0.0f) && (!has3DRotation || (Fill(rotationSpeedX, count, 0.0f) && Fill(rotationSpeedY, count, 0.0f)));
}

void ParticleStorage::Set3DRotation(bool on)
{
    // Turning off leaves the x and y rows in memory but out of the visitors, so they go stale;
    // turning on again refills them.
    if (on == has3DRotation || !on)
    {
        has3DRotation = on;
        return;
    }
    const size_t count = Count();
    has3DRotation = Fill(rotationX, count, 0.0f) && Fill(rotationY, count, 0.0f) &&
        (!hasRotationSpeed || (Fill(rotationSpeedX, count, 0.0f) && Fill(rotationSpeedY, count, 0.0f)));
}

void ParticleStorage::Set3DSize(bool on)
{
    if (on == has3DSize || !on)
    {
        has3DSize = on;
        return;
    }
    // Copying x keeps the size of live particles unchanged, as a system without 3D size uses x for
    // all three axes.
    has3DSize = CopyStream(sizeY, sizeX) && CopyStream(sizeZ, sizeX);
}

void ParticleStorage::EnableEmitterVelocity()
{
    if (hasEmitterVelocity)
        return;
    const size_t count = Count();
    hasEmitterVelocity = Fill(emitterVelocityX, count, 0.0f) && Fill(emitterVelocityY, count, 0.0f) && Fill(emitterVelocityZ, count, 0.0f);
}

void ParticleStorage::EnableLightFlags()
{
    if (hasLightFlags)
        return;
    hasLightFlags = Fill(lightFlags, GetBitArrayWordCount(Count()), 0u);
}

void ParticleStorage::EnableTrailData()
{
    if (hasTrails)
        return;
    // Sized by capacity rather than count, because Resize needs a ring for each particle and
    // Reserve adds rings only when asked for more than there are.
    hasTrails = trailData.Resize(std::max(positionX.capacity(), Count()), -1);
}

void ParticleStorage::EnableCustomData(int32_t stream)
{
    if (stream < 0 || stream >= kParticleCustomDataStreams || hasCustomData[stream])
        return;
    bool filled = true;
    for (ParticleFloatStream& component : customData[stream])
        filled = filled && Fill(component, Count(), 0.0f);
    hasCustomData[stream] = filled;
}

void ParticleStorage::SetSubEmitterAccumulators(int32_t count)
{
    const int32_t wanted = std::clamp(count, 0, int32_t(kMaxParticleSubEmitterAccumulators));
    // Never lowers the count. Each stream is counted only once filled, so a failure leaves the
    // earlier ones usable.
    while (subEmitterAccumulatorCount < wanted && Fill(subEmitterAccumulators[subEmitterAccumulatorCount], Count(), 0.0f))
        ++subEmitterAccumulatorCount;
}

void ParticleStorage::SetTriggerFlags(bool on)
{
    if (on == hasTriggerFlags)
        return;
    if (on)
        hasTriggerFlags = Fill(triggerFlags, GetBitArrayWordCount(Count()), 0u);
    else
    {
        hasTriggerFlags = false;
        triggerFlags.clear_dealloc();
    }
}

void ParticleStorage::ExportParticles(size_t first, size_t count, ParticleExportRecord* out) const
{
    const size_t end = std::min(first + count, Count());
    for (size_t i = first; i < end; ++i, ++out)
    {
        ParticleExportRecord& r = *out;
        r.position = Vector3f(positionX[i], positionY[i], positionZ[i]);
        r.velocity = Vector3f(velocityX[i], velocityY[i], velocityZ[i]);
        r.animatedVelocity = Vector3f(animatedVelocityX[i], animatedVelocityY[i], animatedVelocityZ[i]);
        r.emitterVelocity = hasEmitterVelocity ? Vector3f(emitterVelocityX[i], emitterVelocityY[i], emitterVelocityZ[i]) : Vector3f();
        r.axisOfRotation = hasAxisOfRotation ? Vector3f(axisOfRotationX[i], axisOfRotationY[i], axisOfRotationZ[i]) : Vector3f(0.0f, 1.0f, 0.0f);
        r.rotation = has3DRotation ? Vector3f(rotationX[i], rotationY[i], rotationZ[i]) : Vector3f(0.0f, 0.0f, rotationZ[i]);
        if (hasRotationSpeed)
            r.rotationSpeed = has3DRotation ? Vector3f(rotationSpeedX[i], rotationSpeedY[i], rotationSpeedZ[i]) : Vector3f(0.0f, 0.0f, rotationSpeedZ[i]);
        r.size = has3DSize ? Vector3f(sizeX[i], sizeY[i], sizeZ[i]) : Vector3f(sizeX[i], sizeX[i], sizeX[i]);
        r.color = std::bit_cast<ColorRGBA32>(color[i]);
        r.randomSeed = randomSeed[i];
        // At age 25 with an inverse lifetime of 0.5 this gives 0.75 / 0.5 = 1.5 of 2 seconds. The
        // inverse must be nonzero, which the zero rows made by Resize are not until they are set.
        r.remainingLifetime = (1.0f - agePercent[i] / 100.0f) / inverseStartLifetime[i];
        r.startLifetime = 1.0f / inverseStartLifetime[i];
        for (int32_t k = 0; k < kMaxParticleSubEmitterAccumulators; ++k)
            r.subEmitterAccumulators[k] = k < subEmitterAccumulatorCount ? subEmitterAccumulators[k][i] : 0.0f;
    }
}

size_t EstimateMaxParticles(float maxStartLifetime, float maxRate, const ParticleBurstEstimate* bursts, size_t burstCount)
{
    // Kept within what play can reserve; a negative or undefined product
    // counts nothing.
    const double continuous = std::ceil(double(maxStartLifetime) * double(maxRate));
    // The comparison is false for NaN as well, and the cap comes before the cast so that the value
    // fits the integer.
    size_t estimate = continuous > 0.0 ? size_t(std::min(continuous, double(kMaxReservedForPlay))) : 0;
    uint64_t largest = 0;
    for (size_t i = 0; i < burstCount; ++i)
    {
        uint64_t sum = bursts[i].maxCount;
        // Each burst opens a window one lifetime long over the entries after it, which relies on
        // ascending times. With lifetime 2 and bursts of 10, 20 and 25 at times 0, 1 and 5, the
        // sums are 30, 20 and 25, so 30 counts. The 64-bit sum keeps large 32-bit counts from
        // wrapping.
        for (size_t j = i + 1; j < burstCount; ++j)
            if (bursts[j].time <= bursts[i].time + maxStartLifetime)
                sum += bursts[j].maxCount;
        largest = std::max(largest, sum);
    }
    return estimate + size_t(std::min<uint64_t>(largest, kMaxReservedForPlay));
}

size_t ParticlesReservedForPlay(size_t estimate, size_t maxNumParticles)
{
    // Rounding comes last, so the result can pass the limit by up to 31: a limit of 100 reserves
    // 128. This is capacity only; GrowForEmission applies the limit to the particles.
    return RoundUpTo(std::min({ estimate, kMaxReservedForPlay, maxNumParticles }), 32);
}
