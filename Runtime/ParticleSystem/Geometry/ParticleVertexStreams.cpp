/*
 * Packs per-particle values into interleaved records that follow an ordered list of byte codes.
 * WriteParticleStreamRecords walks the list once to give the record streams their offsets and
 * slots, then works in blocks of 32 particles: a StreamWriter fills one row per record float, and
 * InterleaveRecords moves the rows into the records. GetParticleStreamRecordStride counts by the
 * same rules, so its result sizes the block beforehand. The four-lane random code and the scalar
 * ParticleRandom must give identical values, so a change to one has to go into the other.
 */
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Floats of each code 0-38; the colour is one 4-byte word.
    const uint8_t kStreamFloats[kMaxVertexStreams] = { 3, 3, 4, 1, 2, 2, 2, 2, 1, 1, 3, 1, 1, 2, 3, 1, 3, 1, 3, 3, 1, 1, 1, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4,
        1, 2, 3, 4 };

    // Component k of a random stream adds this plus k to the seed, so neighbouring seeds overlap:
    // component 1 of seed 0 equals component 0 of seed 1.
    constexpr uint32_t kRandomStreamOffset = 1068538453u;
    // Particles whose records are written together.
    constexpr size_t kRecordBlockParticles = 32;
    // The most floats a record's streams hold: 39 streams of up to four.
    constexpr uint32_t kMaxRecordFloats = 4 * kMaxVertexStreams;

    // One block's values, one row per float of the record, before they are
    // interleaved into the records; filled tells the rows some stream wrote.
    struct RecordColumns
    {
        // The row index is the byte offset in the record divided by 4. The rows take 156 × 32 × 4
        // = 19968 bytes of stack.
        alignas(16) float rows[kMaxRecordFloats][kRecordBlockParticles];
        bool filled[kMaxRecordFloats];
    };

    // Only tells that a fixed channel is listed.
    uint8_t s_FixedChannelMark;

    typedef uint32_t WordLanes __attribute__((vector_size(16)));
    typedef int32_t SignedLanes __attribute__((vector_size(16)));
    typedef float FloatLanes __attribute__((vector_size(16)));

    // ParticleRandom of four seeds plus their offsets.
    FloatLanes ParticleRandomLanes(WordLanes x)
    {
        const WordLanes w = x * 1790253981u + 1900727103u;
        const WordLanes t = x ^ (x << 11);
        const WordLanes r = w ^ (w >> 19) ^ t ^ (t >> 8);
        // The mask keeps 23 bits, so the signed conversion is exact and not negative. The factor
        // lies a hair above 2^-23, which makes the largest value, 8388607, round to exactly 1.
        return __builtin_convertvector(SignedLanes(r & 0x7FFFFFu), FloatLanes) * 1.1920930e-7f;
    }

    // The age as the random streams count it, four at once: a signed 32-bit
    // number, saturated, NaN 0; the conversion sees only values it can hold.
    WordLanes AgeStepsLanes(FloatLanes agePercent)
    {
        // 100000 steps per percent: an age of 25 gives 2500000.
        const FloatLanes steps = agePercent * 100000.0f;
        const SignedLanes isNumber = steps == steps;
        // 2^31 is the first float beyond int32. These lanes are noted before the clamp lowers
        // them.
        const SignedLanes tooLarge = steps >= 2147483648.0f;
        const FloatLanes low = FloatLanes{} - 2147483648.0f;
        // The largest float below 2^31; converting a higher one to int32 is undefined.
        const FloatLanes high = FloatLanes{} + 2147483520.0f;
        // NaN fails both comparisons and passes through the clamps, until the isNumber mask turns
        // it into 0.
        FloatLanes held = steps < low ? low : steps;
        held = held > high ? high : held;
        held = isNumber ? held : FloatLanes{};
        const SignedLanes converted = __builtin_convertvector(held, SignedLanes);
        const SignedLanes largest = SignedLanes{} + std::numeric_limits<int32_t>::max();
        // Lanes at 2^31 or more end at 2147483647, not at the clamp's 2147483520. The cast keeps
        // the bits, so negative steps wrap when added to the seed.
        return WordLanes(tooLarge ? largest : converted);
    }

    // Writes one block, particles begin up to end, into the rows. It holds references, so it must
    // not outlive what it was built from.
    struct StreamWriter
    {
        const ParticleStorage& p;
        const ParticleStreamRenderInputs& render;
        bool rotation3D;
        RecordColumns& columns;
        size_t begin;
        size_t end;

        // One float a particle at the byte offset, from value(i): a tight
        // contiguous loop per component, its sources chosen before it.
        template<class Value>
        void Column(uint32_t offset, Value value) const
        {
            float* out = columns.rows[offset / 4];
            for (size_t i = begin; i < end; ++i)
                out[i - begin] = value(i);
        }

        // A stream without a source still has to write: its rows are marked filled, and stale or
        // uninitialised floats would reach the records.
        void Zero(uint32_t offset) const
        {
            Column(offset, [](size_t) { return 0.0f; });
        }

        void Copy(uint32_t offset, const float* source) const
        {
            Column(offset, [source](size_t i) { return source[i]; });
        }

        // (x, y, z), or (0, 0, z) without full.
        void Vector(uint32_t offset, const float* x, const float* y, const float* z, bool full) const
        {
            if (full)
            {
                Copy(offset, x);
                Copy(offset + 4, y);
            }
            else
            {
                Zero(offset);
                Zero(offset + 4);
            }
            Copy(offset + 8, z);
        }

        // The frame value times the frame count, or with blend the fraction of that: 0.3 of 8
        // frames gives index 2.4 and blend 0.4.
        void Frames(uint32_t offset, bool blend) const
        {
            if (render.frameValues == nullptr)
                return Zero(offset);
            const float* frames = render.frameValues;
            const float frameCount = render.frameCount;
            if (blend)
                Column(offset, [frames, frameCount](size_t i) {
                    const float v = frames[i] * frameCount;
                    return v - std::trunc(v);
                });
            else
                Column(offset, [frames, frameCount](size_t i) { return frames[i] * frameCount; });
        }

        void Velocity(uint32_t offset) const
        {
            const float* own[3] = { p.velocityX.data(), p.velocityY.data(), p.velocityZ.data() };
            const float* animated[3] = { p.animatedVelocityX.data(), p.animatedVelocityY.data(), p.animatedVelocityZ.data() };
            for (uint32_t k = 0; k < 3; ++k)
            {
                const float* a = own[k];
                const float* b = animated[k];
                Column(offset + 4 * k, [a, b](size_t i) { return a[i] + b[i]; });
            }
        }

        // The length of the summed velocity, not the sum of two lengths: (3, 0, 0) plus an
        // animated (0, 4, 0) gives 5.
        void Speed(uint32_t offset) const
        {
            const float *vx = p.velocityX.data(), *vy = p.velocityY.data(), *vz = p.velocityZ.data();
            const float *ax = p.animatedVelocityX.data(), *ay = p.animatedVelocityY.data(), *az = p.animatedVelocityZ.data();
            Column(offset, [=](size_t i) {
                const float x = vx[i] + ax[i], y = vy[i] + ay[i], z = vz[i] + az[i];
                return std::sqrt(x * x + y * y + z * z);
            });
        }

        // Four particles a step into a block of values, then into the
        // records. The streams hold the count rounded up to four.
        void Randoms(uint32_t offset, uint32_t components, bool byAge) const
        {
            // Reads whole groups of four: of 70 particles the last block has n = 6 and reads 8
            // seeds, up to index 71, which needs the storage's rounding.
            const uint32_t* seeds = p.randomSeed.data() + begin;
            const float* ages = p.agePercent.data() + begin;
            const size_t n = end - begin;
            WordLanes bases[kRecordBlockParticles / 4];
            for (size_t i = 0; i < n; i += 4)
            {
                WordLanes seed, steps = {};
                std::memcpy(&seed, seeds + i, sizeof(seed));
                if (byAge)
                {
                    FloatLanes age;
                    std::memcpy(&age, ages + i, sizeof(age));
                    steps = AgeStepsLanes(age);
                }
                // The sum is the same for all components, so the age is converted once per
                // particle, not once per component.
                bases[i / 4] = seed + steps;
            }
            for (uint32_t k = 0; k < components; ++k)
            {
                const uint32_t first = kRandomStreamOffset + k;
                float* out = columns.rows[offset / 4 + k];
                for (size_t i = 0; i < n; i += 4)
                {
                    const FloatLanes r = ParticleRandomLanes(bases[i / 4] + first);
                    // Stores four floats even for a short last group. The surplus stays inside the
                    // row of 32, and InterleaveRecords does not copy it out.
                    std::memcpy(out + i, &r, sizeof(r));
                }
            }
        }

        void Custom(uint32_t offset, uint32_t components, int32_t stream) const
        {
            for (uint32_t k = 0; k < components; ++k)
            {
                if (p.hasCustomData[stream])
                    Copy(offset + 4 * k, p.customData[stream][k].data());
                else
                    Zero(offset + 4 * k);
            }
        }

        // components is the stream's float count, so the numbered variants of a family share a
        // case and differ in how many leading components they write.
        void WriteValues(uint32_t code, uint32_t offset, uint32_t components) const
        {
            const float* sizes[3] = { render.sizeX, render.sizeY, render.sizeZ };
            switch (code)
            {
                case StreamFrameBlend: Frames(offset, true); break;
                case StreamFrameIndex: Frames(offset, false); break;
                case StreamSize1:
                case StreamSize2:
                case StreamSize3:
                    for (uint32_t k = 0; k < components; ++k)
                        Copy(offset + 4 * k, sizes[k]);
                    break;
                case StreamRotation1: Copy(offset, p.rotationZ.data()); break;
                case StreamRotation3: Vector(offset, p.rotationX.data(), p.rotationY.data(), p.rotationZ.data(), rotation3D); break;
                case StreamSpin1:
                    // The rotation speed arrays are read only behind this flag; without it the
                    // spin is 0.
                    if (p.hasRotationSpeed)
                        Copy(offset, p.rotationSpeedZ.data());
                    else
                        Zero(offset);
                    break;
                case StreamSpin3:
                    if (p.hasRotationSpeed)
                        Vector(offset, p.rotationSpeedX.data(), p.rotationSpeedY.data(), p.rotationSpeedZ.data(), rotation3D);
                    else
                        for (uint32_t k = 0; k < 3; ++k)
                            Zero(offset + 4 * k);
                    break;
                case StreamVelocity: Velocity(offset); break;
                case StreamSpeed: Speed(offset); break;
                case StreamAgeFraction:
                {
                    const float* ages = p.agePercent.data();
                    Column(offset, [ages](size_t i) { return ages[i] * 0.01f; });
                    break;
                }
                case StreamInverseStartLifetime: Copy(offset, p.inverseStartLifetime.data()); break;
                case StreamSeedRandom1:
                case StreamSeedRandom2:
                case StreamSeedRandom3:
                case StreamSeedRandom4: Randoms(offset, components, false); break;
                case StreamAgeRandom1:
                case StreamAgeRandom2:
                case StreamAgeRandom3:
                case StreamAgeRandom4: Randoms(offset, components, true); break;
                case StreamCustomA1:
                case StreamCustomA2:
                case StreamCustomA3:
                case StreamCustomA4: Custom(offset, components, 0); break;
                case StreamCustomB1:
                case StreamCustomB2:
                case StreamCustomB3:
                case StreamCustomB4: Custom(offset, components, 1); break;
                // The caller filters out fixed channels and slot-only codes, so what arrives has a
                // case above. A new stream needs one too, as its rows count as filled.
                default: break;
            }
        }
    };

    // The block's rows into its records: four particles and four record
    // floats at a time through a transpose where all four rows were
    // written, one float at a time elsewhere; rows no stream wrote (the
    // geometry's own) are left alone.
    void InterleaveRecords(const RecordColumns& columns, uint32_t floats, uint8_t* records, uint32_t stride, size_t count)
    {
        for (size_t i = 0; i < count; i += 4)
        {
            // Six particles make groups of 4 and 2; storing all four lanes of the second would
            // write past the last record.
            const size_t lanes = std::min<size_t>(4, count - i);
            uint8_t* first = records + i * stride;
            uint32_t j = 0;
            for (; j + 4 <= floats; j += 4)
            {
                const bool* f = columns.filled + j;
                // The first group with an unwritten row ends the transpose for the rest of the
                // record: if rows 4 and 5 belong to the geometry, floats 4 onwards go singly.
                if (!(f[0] && f[1] && f[2] && f[3]))
                    break;
                __m128 a = _mm_loadu_ps(columns.rows[j] + i), b = _mm_loadu_ps(columns.rows[j + 1] + i);
                __m128 c = _mm_loadu_ps(columns.rows[j + 2] + i), d = _mm_loadu_ps(columns.rows[j + 3] + i);
                // Before this a holds float j of four particles; after it, floats j to j + 3 of
                // the first one.
                _MM_TRANSPOSE4_PS(a, b, c, d);
                const __m128 rows[4] = { a, b, c, d };
                // The 16 bytes stay inside the record because j + 4 <= floats, provided the stride
                // is at least 4 × floats.
                for (size_t q = 0; q < lanes; ++q)
                    _mm_storeu_ps(reinterpret_cast<float*>(first + q * stride) + j, rows[q]);
            }
            for (; j < floats; ++j)
            {
                if (!columns.filled[j])
                    continue;
                for (size_t q = 0; q < lanes; ++q)
                    std::memcpy(first + q * stride + j * 4, columns.rows[j] + i + q, sizeof(float));
            }
        }
    }

    // The geometry writes these per vertex or per particle itself.
    bool IsSlotOnly(uint32_t code)
    {
        return (code >= StreamUV && code <= StreamUV4) || code == StreamCenter || code == StreamCornerIndex;
    }
}

uint32_t GetParticleVertexStreamSize(uint32_t code)
{
    return code < kMaxVertexStreams ? 4u * kStreamFloats[code] : 0u;
}

bool IsParticleStreamInRecord(uint32_t code)
{
    // Relies on the enum order: the fixed channels come first and end with StreamColor.
    return code > StreamColor && code < StreamEnd;
}

uint32_t GetParticleStreamRecordStride(const uint8_t* list)
{
    uint32_t stride = 0;
    // n is tested before list[n] is read, so a full list of 39 codes needs no StreamEnd. Invalid
    // codes and fixed channels add nothing, as in WriteParticleStreamRecords.
    for (int32_t n = 0; n < kMaxVertexStreams && list[n] != StreamEnd; ++n)
        if (IsParticleStreamInRecord(list[n]))
            stride += GetParticleVertexStreamSize(list[n]);
    return stride;
}

float ParticleRandom(uint32_t seed, uint32_t offset)
{
    const uint32_t x = seed + offset;
    // The seeding's three steps w = 1812433253 z + 1 from y and z, folded
    // into one (mod 2^32).
    const uint32_t w = 1790253981u * x + 1900727103u;
    const uint32_t t = x ^ (x << 11);
    const uint32_t r = w ^ (w >> 19) ^ t ^ (t >> 8);
    return float(r & 0x7FFFFFu) * 1.1920930e-7f;
}

void WriteParticleStreamRecords(const uint8_t* list, uint8_t* recordBase, uint32_t recordStride, bool rotation3D, const ParticleStreamRenderInputs& render,
    const ParticleStorage& particles, StreamSlotTable& slots)
{
    // The caller's table may be uninitialised, and unlisted streams have to read as null.
    std::memset(slots.slots, 0, sizeof(slots.slots));
    // The streams to write and where, from one walk over the list.
    struct Written
    {
        uint32_t code;
        uint32_t offset;
    } written[kMaxVertexStreams];
    int32_t writtenCount = 0;
    uint32_t offset = 0;
    for (int32_t n = 0; n < kMaxVertexStreams; ++n)
    {
        const uint32_t code = list[n];
        if (code == StreamEnd)
            break;
        // The offset stays put, so the list StreamSize1, 200, StreamAgeFraction puts the age at
        // byte 4, right behind the size.
        if (code > StreamEnd)
        {
            ErrorString(Format("Unexpected Particle System vertex stream (%d)", int(code)).c_str());
            continue;
        }
        if (!IsParticleStreamInRecord(code))
        {
            slots.slots[code] = &s_FixedChannelMark;
            continue;
        }
        // A null base leaves null slots. A stream listed twice gets room twice, and its slot
        // points to the later copy.
        slots.slots[code] = recordBase != nullptr ? recordBase + offset : nullptr;
        if (!IsSlotOnly(code) && recordBase != nullptr)
            written[writtenCount++] = Written{ code, offset };
        // Slot-only streams take their room too, or the streams after them would no longer match
        // the stride.
        offset += GetParticleVertexStreamSize(code);
    }
    // Block by block: every stream into the block's rows, then the rows
    // into the records.
    const size_t count = particles.Count();
    // The slots are already set here, so the caller gets them even without particles.
    if (writtenCount == 0 || count == 0)
        return;
    RecordColumns columns;
    // Even 39 repeats of a four-float stream make 156 floats, so the rows hold any list.
    const uint32_t floats = std::min(offset / 4, kMaxRecordFloats);
    std::fill(columns.filled, columns.filled + floats, false);
    for (int32_t k = 0; k < writtenCount; ++k)
        std::fill_n(columns.filled + written[k].offset / 4, kStreamFloats[written[k].code], true);
    // 70 particles go as 0-31, 32-63 and 64-69. begin stays a multiple of four, which keeps the
    // group reads in Randoms within the rounded-up storage.
    for (size_t begin = 0; begin < count; begin += kRecordBlockParticles)
    {
        const size_t end = std::min(count, begin + kRecordBlockParticles);
        const StreamWriter writer{ particles, render, rotation3D, columns, begin, end };
        for (int32_t k = 0; k < writtenCount; ++k)
            writer.WriteValues(written[k].code, written[k].offset, kStreamFloats[written[k].code]);
        InterleaveRecords(columns, floats, recordBase + begin * recordStride, recordStride, end - begin);
    }
}
