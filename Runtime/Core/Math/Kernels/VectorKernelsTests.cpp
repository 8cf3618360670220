/*
 * Runs the same data through the fused and the exact kernel table and compares the output bytes,
 * then pins a few results by hand where rounding a product alone or inside a fused step gives
 * different numbers. Random inputs show that the paths agree; identity, translation and near-one
 * inputs show what the result has to be. Sources end at an inaccessible page and outputs are
 * followed by marker bytes, so a stray read or write shows up as well. The fixture skips its tests
 * on a processor without the fused instructions, since both table requests would then return the
 * exact one.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// 1 + 2^-12: its square is 1 + 2^-11 + 2^-24, which rounds to 1 + 2^-11 when
// the product is rounded on its own and keeps 2^-24 inside a fused step.
const float kNearOne = 1.0f + std::ldexp(1.0f, -12);
// Exactly representable. Floats just above 1 are 2^-23 apart, so the 2^-24 in the square is a tie,
// and round-to-even drops it.
const float kNearOneSquaredRounded = 1.0f + std::ldexp(1.0f, -11);
// What is left when kNearOneSquaredRounded is subtracted from kNearOne squared inside one fused
// step. If the square is rounded first, the difference is 0, so the tests can tell the two orders
// apart.
const float kFusedRest = std::ldexp(1.0f, -24);

// The order matters: index 0 is the fused path and index 1 the exact one in the result arrays
// below.
const VectorKernelPath kPaths[] = { kVectorKernelsFused, kVectorKernelsExact };

// Bytes that end exactly where an inaccessible page starts, so a kernel
// reading past them faults.
class KernelGuardedBytes
{
public:
    // Rounds the size up to whole pages and adds one more as the guard. With 4096-byte pages, 52
    // bytes give a mapping of 8192 bytes, with the data at offsets 4044 to 4095.
    explicit KernelGuardedBytes(size_t size) : m_Size(size)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        m_Pages = ((size + page - 1) / page + 1) * page;
        m_Mapping = static_cast<uint8_t*>(mmap(nullptr, m_Pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Takes all access away from the last page; the data is placed to end right at its start.
        mprotect(m_Mapping + m_Pages - page, page, PROT_NONE);
    }
    ~KernelGuardedBytes() { munmap(m_Mapping, m_Pages); }
    // Counts back from the guard page, so the end is page-aligned and the start is wherever the
    // size puts it. Offset 4044 is a multiple of 4 but not of 16, so kernels must accept sources
    // without 16-byte alignment.
    uint8_t* Data() { return m_Mapping + m_Pages - size_t(sysconf(_SC_PAGESIZE)) - m_Size; }
    uint8_t* End() { return Data() + m_Size; }

private:
    size_t m_Size;
    // A length in bytes, not a page count; it includes the guard page, and munmap needs the same
    // value.
    size_t m_Pages;
    uint8_t* m_Mapping;
};

// Fills all sixteen elements, the bottom row included, so the matrix is not affine in general.
// Each call advances the generator, so reordering calls changes the data of everything drawn
// later.
Matrix4x4f KernelTestMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<float> values(-3.0f, 3.0f);
    Matrix4x4f m;
    for (float& element : m.m_Data)
        element = values(random);
    return m;
}

// Writes whole floats; up to three bytes left over at the end keep their old value. The copy goes
// through memcpy because the target is a plain byte buffer.
void FillFloats(std::mt19937& random, uint8_t* bytes, size_t size)
{
    std::uniform_real_distribution<float> values(-100.0f, 100.0f);
    for (size_t i = 0; i + 4 <= size; i += 4)
    {
        const float value = values(random);
        std::memcpy(bytes + i, &value, 4);
    }
}

// The offset counts bytes, not floats: the second float is at 4.
float FloatAt(const uint8_t* bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

// Output followed by guard bytes that must stay untouched.
struct KernelOutput
{
    // In the initialisers, size means the parameter, not the member, so it does not matter that
    // bytes is initialised first.
    explicit KernelOutput(size_t size) : bytes(size + 32, 0xCD), size(size) {}
    uint8_t* Data() { return bytes.data(); }
    bool GuardIntact() const
    {
        for (size_t i = size; i < bytes.size(); ++i)
        {
            if (bytes[i] != 0xCD)
                return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    size_t size;
};

// Runs a kernel on both paths over the same data; the outputs must agree bit
// for bit, and neither may write past its last byte.
template <class Run>
std::vector<uint8_t> RunOnBothPaths(size_t outputSize, Run run)
{
    // The callable runs once per path and must leave its inputs unchanged, or the second path
    // would see different data.
    std::vector<uint8_t> results[2];
    for (int p = 0; p < 2; ++p)
    {
        KernelOutput output(outputSize);
        run(GetVectorKernels(kPaths[p]), output.Data());
        EXPECT_TRUE(output.GuardIntact());
        results[p].assign(output.bytes.begin(), output.bytes.begin() + outputSize);
    }
    // Compares bytes rather than floats: 0 and -0 count as different, and NaNs match if their bits
    // do.
    EXPECT_EQ(results[0], results[1]);
    // The exact path's bytes, without the guard. They are returned even after a failed
    // expectation, since EXPECT does not stop the test.
    return results[1];
}

class VectorKernels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all.
        if (!HasFusedVectorKernels())
            GTEST_SKIP() << "the processor has no fused multiply-add instructions";
    }
};
}

TEST_F(VectorKernels, MatrixProductsAgreeOnBothPathsAndKeepTheirFusedSteps)
{
    std::mt19937 random(7);
    const Matrix4x4f left = KernelTestMatrix(random), right = KernelTestMatrix(random), base = KernelTestMatrix(random);
    Matrix4x4f products[2], arrays[2][2], withBase[2][2];
    // Pair 0 repeats left x right, so the array kernel can be checked against the single product;
    // pair 1 is right x base.
    const Matrix4x4f lefts[2] = { left, right }, rights[2] = { right, base };
    for (int p = 0; p < 2; ++p)
    {
        const VectorKernelTable& kernels = GetVectorKernels(kPaths[p]);
        kernels.multiplyMatrices(left, right, products[p]);
        kernels.multiplyMatrixArray(lefts, rights, arrays[p], 2);
        kernels.multiplyMatrixArrayWithBase(base, lefts, rights, withBase[p], 2);
    }
    EXPECT_EQ(0, std::memcmp(&products[0], &products[1], sizeof(Matrix4x4f)));
    // arrays[0] is itself an array of two matrices, so sizeof covers both results.
    EXPECT_EQ(0, std::memcmp(arrays[0], arrays[1], sizeof(arrays[0])));
    EXPECT_EQ(0, std::memcmp(withBase[0], withBase[1], sizeof(withBase[0])));
    EXPECT_EQ(0, std::memcmp(&products[1], &arrays[1][0], sizeof(Matrix4x4f)));
    // The base product is rounded to floats before the second one.
    Matrix4x4f intermediate, expected;
    // Rebuilds entry 1 of the batch, (base x right) x base, in two separate calls. These use the
    // table chosen for the processor, while the result is compared with the exact path's.
    MultiplyMatrices4x4(base, right, intermediate);
    MultiplyMatrices4x4(intermediate, base, expected);
    EXPECT_EQ(0, std::memcmp(&expected, &withBase[1][1], sizeof(Matrix4x4f)));

    // Identity on either side gives the matrix back exactly, also written
    // over an input.
    Matrix4x4f overLeft = left, overRight = left;
    MultiplyMatrices4x4(overLeft, Matrix4x4f::identity, overLeft);
    MultiplyMatrices4x4(Matrix4x4f::identity, overRight, overRight);
    EXPECT_EQ(0, std::memcmp(&left, &overLeft, sizeof(Matrix4x4f)));
    EXPECT_EQ(0, std::memcmp(&left, &overRight, sizeof(Matrix4x4f)));

    // Column 0 of the result, element 0: the first product is rounded alone,
    // the next steps are fused. l0 r0 + l1 r1 with l0 r0 = a * a and
    // l1 r1 = -(1 + 2^-11) exactly gives 0; the same terms the other way
    // round give 2^-24.
    Matrix4x4f l = Matrix4x4f::identity, r = Matrix4x4f::identity;
    // The identity leaves elements 2 and 3 of row 0 of l at zero, so only two products contribute
    // to element (0, 0).
    l.Get(0, 0) = kNearOne;
    r.Get(0, 0) = kNearOne;
    l.Get(0, 1) = -kNearOneSquaredRounded;
    r.Get(1, 0) = 1.0f;
    Matrix4x4f product;
    MultiplyMatrices4x4(l, r, product);
    EXPECT_EQ(0.0f, product.Get(0, 0));
    // Now the first product is -(1 + 2^-11) x 1, which is exact, and kNearOne squared arrives in a
    // fused step with its 2^-24 intact.
    std::swap(l.Get(0, 0), l.Get(0, 1));
    std::swap(r.Get(0, 0), r.Get(1, 0));
    MultiplyMatrices4x4(l, r, product);
    EXPECT_EQ(kFusedRest, product.Get(0, 0));

    float transposed[16];
    TransposeMatrix4x4(left.m_Data, transposed);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(left.Get(row, column), transposed[4 * row + column]);
}

TEST_F(VectorKernels, EveryTransformKernelAgreesOnBothPathsAndStaysInsideItsStreams)
{
    std::mt19937 random(11);
    const Matrix4x4f matrix = KernelTestMatrix(random);
    for (int row = 0; row < kVertexTransformRowCount; ++row)
    {
        for (int words = 0; words < kVertexTransformExtraColumns; ++words)
        {
            // One vertex is first and last at once; five make each stream pointer advance by the
            // stride.
            for (int vertices : { 1, 5 })
            {
                SCOPED_TRACE(::testing::Message() << "row " << row << ", " << words << " extra words, " << vertices << " vertices");
                // Interleaved source: position, normal, extra words, tangent;
                // its last byte is the last readable one.
                const int32_t stride = 24 + 4 * words + 16;
                KernelGuardedBytes source(size_t(stride) * vertices);
                FillFloats(random, source.Data(), size_t(stride) * vertices);
                // Packed size of one output vertex. Row 1 with 3 extra words gives 12 + 12 + 12 =
                // 36 bytes; row 2 adds the tangent and gives 52.
                const size_t outputStride = 12 + (row >= 1 ? 12 : 0) + 4 * words + (row == 2 ? 16 : 0);
                RunOnBothPaths(outputStride * vertices, [&](const VectorKernelTable& kernels, uint8_t* out) {
                    kernels.vertexTransform[row][words](source.Data(), source.End(), source.Data() + 24, matrix, out, stride, source.Data() + 24 + 4 * words);
                });
            }
        }
    }
}

TEST_F(VectorKernels, TransformKernelsUnderTheIdentityAndATranslation)
{
    // Position, normal, three extra words, tangent with w = -1; a negative
    // zero in the position.
    const float vertex[13] = { -0.0f, 2.5f, -7.0f, 0.0f, 0.6f, 0.8f, 0, 0, 0, 0.0f, 1.0f, 0.0f, -1.0f };
    uint8_t source[52];
    std::memcpy(source, vertex, sizeof(vertex));
    const uint8_t extra[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0x80, 0x7F, 0xC0 };
    // Replaces floats 6 to 8 with raw bytes, which must be copied unchanged and not treated as
    // numbers.
    std::memcpy(source + 24, extra, sizeof(extra));
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(10.0f, -20.0f, 0.5f));
    for (VectorKernelPath path : kPaths)
    {
        const VectorKernelTable& kernels = GetVectorKernels(path);
        uint8_t out[52];
        kernels.vertexTransform[kTransformPositionsNormalsTangents][3](source, source + 52, source + 24, Matrix4x4f::identity, out, 52, source + 36);
        for (int i = 0; i < 13; ++i)
        {
            // Floats 6 to 8 are the extra bytes, compared separately below.
            if (i < 6 || i >= 9)
            {
                EXPECT_EQ(vertex[i], FloatAt(out, 4 * i)) << "float " << i;
            }
        }
        EXPECT_EQ(0, std::memcmp(extra, out + 24, sizeof(extra)));

        kernels.vertexTransform[kTransformPositionsNormalsTangents][3](source, source + 52, source + 24, translation, out, 52, source + 36);
        EXPECT_EQ(Vector3f(10.0f, -17.5f, -6.5f), Vector3f(FloatAt(out, 0), FloatAt(out, 4), FloatAt(out, 8)));
        // Normals and tangents are directions, so a translation must leave their bits alone.
        EXPECT_EQ(0, std::memcmp(out + 12, source + 12, 12));
        EXPECT_EQ(0, std::memcmp(out + 36, source + 36, 16));
    }
}

TEST_F(VectorKernels, RowZeroFusesOnlyItsFirstStepAndTheOtherRowsNestAllThree)
{
    // Translation -(1 + 2^-11) in x.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 3) = -kNearOneSquaredRounded;
    // expectedRow0 also applies to the plain sprite kernel; expectedNested applies to the rows
    // with normals and with tangents.
    struct Case { const char* name; int column; float expectedRow0; float expectedNested; };
    const Case cases[] = {
        // x * col0 meets the translation inside the first fused step on every row.
        { "x", 0, kFusedRest, kFusedRest },
        // y * col1 is rounded alone on row 0, fused on the others.
        { "y", 1, 0.0f, kFusedRest },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f matrix = m;
        // In the y case element (0, 0) keeps its 1, but x is 0, so that product adds nothing.
        matrix.Get(0, c.column) = kNearOne;
        float vertex[6] = { 0, 0, 0, 0, 0, 1 };
        vertex[c.column] = kNearOne;
        for (VectorKernelPath path : kPaths)
        {
            const VectorKernelTable& kernels = GetVectorKernels(path);
            float out[6];
            // One vertex with a stride of 24 bytes. The null pointers go with column 0, which
            // copies no extra bytes, and a row without tangents.
            kernels.vertexTransform[kTransformPositions][0](vertex, vertex + 6, nullptr, matrix, out, 24, nullptr);
            EXPECT_EQ(c.expectedRow0, out[0]);
            kernels.vertexTransform[kTransformPositionsNormals][0](vertex, vertex + 6, nullptr, matrix, out, 24, nullptr);
            EXPECT_EQ(c.expectedNested, out[0]);
            const float tangent[6] = { 1, 0, 0, -1, 0, 0 };
            float withTangent[10];
            kernels.vertexTransform[kTransformPositionsNormalsTangents][0](vertex, vertex + 6, nullptr, matrix, withTangent, 24, tangent);
            EXPECT_EQ(c.expectedNested, withTangent[0]);
            float sprite[5] = { vertex[0], vertex[1], vertex[2], 0, 0 };
            float spriteOut[6];
            kernels.sprite[0](sprite, sprite + 5, matrix, spriteOut, 0);
            EXPECT_EQ(c.expectedRow0, spriteOut[0]);
        }
    }
}

TEST_F(VectorKernels, SpriteKernelsWriteTheirLayoutsAndAgreeOnBothPaths)
{
    std::mt19937 random(3);
    const uint32_t colour = 0x80FF4020u;
    // Two vertices, the second with a negative-zero uv.
    const float vertices[10] = { 1.0f, -2.0f, 3.0f, 0.25f, 0.75f, -0.0f, 0.5f, 8.0f, -0.0f, 1.0f };
    KernelGuardedBytes source(sizeof(vertices));
    std::memcpy(source.Data(), vertices, sizeof(vertices));
    // Position 12, colour 4 and uv 8 bytes make 24; a normal adds 12 and a tangent 16.
    const size_t strides[3] = { 24, 36, 52 };
    const Matrix4x4f randomMatrix = KernelTestMatrix(random);
    for (int variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE(variant);
        // The random matrix checks agreement and bounds; the identity run below makes the layout
        // predictable.
        RunOnBothPaths(2 * strides[variant], [&](const VectorKernelTable& kernels, uint8_t* out) {
            kernels.sprite[variant](source.Data(), source.End(), randomMatrix, out, colour);
        });
        const std::vector<uint8_t> out = RunOnBothPaths(2 * strides[variant], [&](const VectorKernelTable& kernels, uint8_t* destination) {
            kernels.sprite[variant](source.Data(), source.End(), Matrix4x4f::identity, destination, colour);
        });
        for (int v = 0; v < 2; ++v)
        {
            const uint8_t* o = out.data() + v * strides[variant];
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(vertices[5 * v + i], FloatAt(o, 4 * i));
            size_t at = 12;
            if (variant >= 1)
            {
                // Under the identity the normal is (-0, -0, -1). Comparing with 0 cannot see the
                // sign of a zero, so it is checked separately.
                EXPECT_TRUE(std::signbit(FloatAt(o, 12)) && std::signbit(FloatAt(o, 16)));
                EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.0f), Vector3f(FloatAt(o, 12), FloatAt(o, 16), FloatAt(o, 20)));
                at = 24;
            }
            EXPECT_EQ(0, std::memcmp(o + at, &colour, 4));
            // A byte comparison, so the negative-zero uv of the second vertex must keep its sign.
            EXPECT_EQ(0, std::memcmp(o + at + 4, &vertices[5 * v + 3], 8));
            if (variant == 2)
            {
                const float tangent[4] = { 1.0f, 0.0f, 0.0f, -1.0f };
                EXPECT_EQ(0, std::memcmp(o + 36, tangent, 16));
            }
        }
    }
}

TEST_F(VectorKernels, SkinningKernelsBlendAsGivenAndAgreeOnBothPaths)
{
    std::mt19937 random(5);
    Matrix4x4f bones[3] = { KernelTestMatrix(random), KernelTestMatrix(random), KernelTestMatrix(random) };
    const int boneCounts[3] = { 1, 2, 4 };
    const size_t vertexBytes[3] = { 12, 24, 40 };
    for (int b = 0; b < 3; ++b)
    {
        for (int channels = 0; channels < kSkinningChannelCount; ++channels)
        {
            for (int vertices : { 1, 4 })
            {
                SCOPED_TRACE(::testing::Message() << boneCounts[b] << " bones, channels " << channels << ", " << vertices << " vertices");
                // One bone is a bare 4-byte index; otherwise each bone takes a 4-byte weight and a
                // 4-byte index, so 16 or 32 bytes.
                const size_t influenceBytes = boneCounts[b] == 1 ? 4 : 8 * boneCounts[b];
                KernelGuardedBytes source(vertexBytes[channels] * vertices), influences(influenceBytes * vertices);
                FillFloats(random, source.Data(), vertexBytes[channels] * vertices);
                for (int v = 0; v < vertices; ++v)
                {
                    uint8_t* record = influences.Data() + v * influenceBytes;
                    const int weightCount = boneCounts[b] == 1 ? 0 : boneCounts[b];
                    for (int k = 0; k < weightCount; ++k)
                    {
                        // The weights are drawn independently and need not sum to 1; here the
                        // paths only have to agree.
                        const float weight = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
                        std::memcpy(record + 4 * k, &weight, 4);
                    }
                    for (int k = 0; k < boneCounts[b]; ++k)
                    {
                        // Stays within the three bones. With four influences vertex 0 gets 0, 1,
                        // 2, 0, so one bone appears twice in a record.
                        const int32_t index = (v + k) % 3;
                        std::memcpy(record + 4 * weightCount + 4 * k, &index, 4);
                    }
                }
                RunOnBothPaths(vertexBytes[channels] * vertices, [&](const VectorKernelTable& kernels, uint8_t* out) {
                    kernels.skin[b][channels](bones, source.Data(), source.End(), influences.Data(), out);
                });
            }
        }
    }

    // Position, normal, tangent with w = -1.
    const float vertex[10] = { 1.5f, -2.0f, 0.25f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f };
    const int32_t one = 1;
    struct TwoBones { float w0, w1; int32_t i0, i1; };
    struct FourBones { float w[4]; int32_t i[4]; };
    // Half of bone 1 plus half of bone 1 is bone 1 again without rounding, so the result must
    // match the one-bone kernel bit for bit.
    const TwoBones halves = { 0.5f, 0.5f, 1, 1 };
    const FourBones doubled = { { 0.5f, 0.5f, 0.5f, 0.5f }, { 1, 1, 1, 1 } };
    for (VectorKernelPath path : kPaths)
    {
        const VectorKernelTable& kernels = GetVectorKernels(path);
        float single[10], blended[10], scaled[10];
        kernels.skin[0][kSkinPositionNormalTangent](bones, vertex, vertex + 10, &one, single);
        kernels.skin[1][kSkinPositionNormalTangent](bones, vertex, vertex + 10, &halves, blended);
        kernels.skin[2][kSkinPositionNormalTangent](bones, vertex, vertex + 10, &doubled, scaled);
        EXPECT_EQ(0, std::memcmp(single, blended, sizeof(single)));
        EXPECT_EQ(-1.0f, single[9]);
        // Weights summing to 2 double the blended matrix (exactly, as every
        // step only scales by a power of two): nothing is normalised.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(2.0f * single[i], scaled[i]) << i;
        // The tangent's w is carried over from the source, so weights summing to 2 do not scale
        // it.
        EXPECT_EQ(-1.0f, scaled[9]);
    }

    // The translation is added after the fused steps: x * col0.x rounds to
    // 1 + 2^-11 before -(1 + 2^-11) is added, giving 0.
    Matrix4x4f bone = Matrix4x4f::identity;
    bone.Get(0, 0) = kNearOne;
    bone.Get(0, 3) = -kNearOneSquaredRounded;
    const float point[3] = { kNearOne, 0.0f, 0.0f };
    const int32_t zero = 0;
    for (VectorKernelPath path : kPaths)
    {
        float out[3];
        // The vertex transform kernels give 2^-24 for these same numbers, because there the
        // translation enters the first fused step. The two orders must not be swapped.
        GetVectorKernels(path).skin[0][kSkinPosition](&bone, point, point + 3, &zero, out);
        EXPECT_EQ(0.0f, out[0]);
    }
}
