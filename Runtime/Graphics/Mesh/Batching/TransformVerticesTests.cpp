/*
 * Checks TransformVertices against float lists worked out by hand and against the vector kernels.
 * Output buffers given to it start as 0xCD bytes and run past the expected data, so a write beyond
 * the end shows up. The first two tests put one vertex through the constant and the source
 * channels; the last runs random sprite vertices through three ways of naming the extra words and
 * compares the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Batching/TransformVertices.h"

namespace
{
// The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
// ExtraLayout(4, 44) gives 0x000000040000002C.
uint64_t ExtraLayout(uint32_t bytes, uint32_t stride) { return (uint64_t(bytes) << 32) | stride; }
uint64_t WithColour(uint64_t flags, uint32_t colour) { return flags | (uint64_t(colour) << 32); }

std::vector<float> OutputFloats(const std::vector<uint8_t>& bytes, size_t first, size_t count)
{
    std::vector<float> floats(count);
    std::memcpy(floats.data(), bytes.data() + first, count * 4);
    return floats;
}
}

TEST(TransformVertices, ConstantChannelsAndMirrorsUnderTheIdentity)
{
    const float vertex[3] = { 1.0f, 0.0f, 0.0f };
    // The length of expected also fixes the buffer size: the zero uv and tangent case is 3 + 2 + 4
    // = 9 floats, or 36 bytes before the guard bytes.
    struct Case { const char* name; uint64_t flags; std::vector<float> expected; };
    const Case cases[] = {
        { "mirror x", kTransformMirrorX, { -1, 0, 0 } },
        { "mirror y", kTransformMirrorY, { 1, 0, 0 } },
        { "constant normal", kTransformAppendNormal, { 1, 0, 0, 0, 0, 1 } },
        { "mirrored constant normal", kTransformAppendNormal | kTransformMirroredSign, { 1, 0, 0, 0, 0, -1 } },
        { "zero uv and tangent", kTransformAppendZeroUV | kTransformAppendTangent, { 1, 0, 0, 0, 0, 1, 0, 0, 1 } },
        // The constant tangent is the first column before the mirror.
        { "mirrored tangent", kTransformAppendTangent | kTransformMirroredSign | kTransformMirrorX, { -1, 0, 0, 1, 0, 0, -1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(c.expected.size() * 4 + 16, 0xCD);
        // Offsets of -1 leave the normal and tangent to the constants, and a layout of 0 asks for
        // no extra words, so the null extra source adds nothing.
        TransformVertices(out.data(), Matrix4x4f::identity, 1, vertex, -1, -1, 12, nullptr, 0, c.flags);
        EXPECT_EQ(c.expected, OutputFloats(out, 0, c.expected.size()));
        EXPECT_EQ(std::vector<uint8_t>(16, 0xCD), std::vector<uint8_t>(out.end() - 16, out.end()));
    }

    std::vector<uint8_t> untouched(32, 0xCD);
    TransformVertices(untouched.data(), Matrix4x4f::identity, 0, vertex, -1, -1, 12, nullptr, 0, kTransformAppendNormal);
    EXPECT_EQ(std::vector<uint8_t>(32, 0xCD), untouched);
}

TEST(TransformVertices, TheGeneralLayoutTransformsReadChannelsAndCopiesTheRest)
{
    // Position, normal, tangent (w = -1), one extra word.
    const float vertex[11] = { 1.0f, 1.0f, 1.0f, 2.0f, 4.0f, 8.0f, 1.0f, 1.0f, 1.0f, -1.0f, 0.0f };
    uint8_t source[44];
    std::memcpy(source, vertex, 40);
    const uint32_t word = 0xDEADBEEFu;
    std::memcpy(source + 40, &word, 4);
    Matrix4x4f scale;
    // With the x translation of 5, position (1, 1, 1) becomes (2 + 5, 4, 8). The normal (2, 4, 8)
    // becomes (4, 16, 64) through the 3x3 part, or (1, 1, 1) through its inverse-transpose, which
    // divides by the scale. These values are exact in floats, so the checks use equality.
    scale.SetScale(Vector3f(2.0f, 4.0f, 8.0f));
    scale.Get(0, 3) = 5.0f;
    const uint32_t colour = 0x11223344u;
    struct Case { const char* name; uint64_t flags; float normal[3]; };
    // Neither case sets the normal or tangent flag: offsets of 0 or more are enough to have those
    // channels written.
    const Case cases[] = {
        { "3x3 normals", kTransformAppendColor | kTransformAppendZeroUV, { 4, 16, 64 } },
        { "inverse-transpose normals", kTransformAppendColor | kTransformAppendZeroUV | kTransformNormalsInverseTranspose, { 1, 1, 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(56 + 16, 0xCD);
        TransformVertices(out.data(), scale, 1, source, 12, 24, 44, source + 40, ExtraLayout(4, 44), WithColour(c.flags, colour));
        EXPECT_EQ(std::vector<float>({ 7, 4, 8 }), OutputFloats(out, 0, 3));
        EXPECT_EQ(std::vector<float>(c.normal, c.normal + 3), OutputFloats(out, 12, 3));
        EXPECT_EQ(0, std::memcmp(out.data() + 24, &colour, 4));
        EXPECT_EQ(0, std::memcmp(out.data() + 28, &word, 4));
        EXPECT_EQ(std::vector<float>({ 0, 0, 2, 4, 8, -1 }), OutputFloats(out, 32, 6));
        EXPECT_EQ(std::vector<uint8_t>(16, 0xCD), std::vector<uint8_t>(out.end() - 16, out.end()));
    }
}

TEST(TransformVertices, TheSpriteLayoutTakesTheVectorKernelsAndMatchesTheGeneralPath)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<float> values(-50.0f, 50.0f);
    const int32_t count = 7;
    std::vector<float> sprite(5 * count);
    for (float& value : sprite)
        value = values(random);
    Matrix4x4f matrix;
    for (float& element : matrix.m_Data)
        element = values(random) / 10.0f;
    // The same uv words in a separate stream of the same stride: the general
    // path reads them from there.
    const std::vector<float> separateExtra = sprite;
    // The kernel call below takes no flags, so this sign has to be the one the kernels write for
    // the constant normal and tangent.
    const uint64_t base = WithColour(kTransformAppendColor | kTransformMirroredSign, 0xA0B0C0D0u);
    struct Case { const char* name; uint64_t flags; int kernel; size_t stride; };
    // Strides add up as 12 position + 4 colour + 8 extra = 24, then 12 for a normal = 36, then 16
    // for a tangent = 52.
    const Case cases[] = {
        { "plain", base, 0, 24 },
        { "normals", base | kTransformAppendNormal, 1, 36 },
        { "normals and tangents", base | kTransformAppendNormal | kTransformAppendTangent, 2, 52 },
        { "mirrored", base | kTransformMirrorY, 0, 24 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 11 bytes hold two whole words with 3 bytes over, so both sizes must give the same 8
        // bytes and the same stride.
        for (int extraBytes : { 8, 11 })
        {
            const size_t size = c.stride * count;
            std::vector<uint8_t> vectorOut(size + 16, 0xCD), sameSource(size + 16, 0xCD), generalOut(size + 16, 0xCD), kernelOut(size, 0);
            TransformVertices(vectorOut.data(), matrix, count, sprite.data(), -1, -1, 20, nullptr, ExtraLayout(extraBytes, 20), c.flags);
            TransformVertices(sameSource.data(), matrix, count, sprite.data(), -1, -1, 20, sprite.data() + 3, ExtraLayout(extraBytes, 20), c.flags);
            TransformVertices(generalOut.data(), matrix, count, sprite.data(), -1, -1, 20, separateExtra.data() + 3, ExtraLayout(extraBytes, 20), c.flags);
            Matrix4x4f mirrored = matrix;
            if (c.flags & kTransformMirrorY)
            {
                // Negating column 1 flips the source y before the matrix applies, which matches
                // the mirror flag; the kernel has no argument for it.
                for (int r = 0; r < 4; ++r)
                    mirrored.Get(r, 1) = -mirrored.Get(r, 1);
            }
            GetVectorKernels().sprite[c.kernel](sprite.data(), sprite.data() + 5 * count, mirrored, kernelOut.data(), 0xA0B0C0D0u);
            EXPECT_EQ(generalOut, vectorOut);
            EXPECT_EQ(generalOut, sameSource);
            EXPECT_EQ(kernelOut, std::vector<uint8_t>(vectorOut.begin(), vectorOut.begin() + size));
        }
    }
}
