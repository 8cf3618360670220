/*
 * Checks how a compute shader stores parameters, picks a platform variant and dispatches its
 * kernels. The plain tests work on value storage and variant lookup and run no program, while the
 * fixture tests compile GLSL on an OpenGL ES device and read the results back. Most start from
 * ValuesPlatform, whose two constant buffers and single kernel fix the sizes and dirty bits
 * expected later. The order is the same throughout: add a variant, select the platform, attach a
 * program if one is run, set parameters, then dispatch.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Shaders/Compute/ComputeShaderTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Stand-alone property ids, used directly instead of interned names. Tests that need further ids
// use 77 for a name that is in no buffer and kOther + 10, which is 14, for an added parameter.
enum { kVectorArray = 1, kVectorNoArray = 2, kMatrixArray = 3, kOther = 4, kOutput = 5, kSurface = 6 };

// One 256-byte constant buffer: a float4[3] at 0, a float3 at 64, a
// float4x4[2] at 96; a second 16-byte buffer holding kOther.
ComputeShaderPlatform ValuesPlatform(int32_t renderer, int32_t level)
{
    ComputeShaderPlatform platform{ renderer, level, {}, {} };
    // Each parameter lists its name, byte offset, array size, rows and columns. An array size of 0
    // means a single value, so the float3 takes 1 * 3 * 4 = 12 bytes, while the matrix array takes
    // 2 * 4 * 4 * 4 = 128 and ends at 224, inside the 256.
    platform.constantBuffers.push_back(
        ComputeShaderConstantBuffer{ 100, 256, { { kVectorArray, 0, 3, 1, 4 }, { kVectorNoArray, 64, 0, 1, 3 }, { kMatrixArray, 96, 2, 4, 4 } } });
    // The kernel below does not list buffer 101. That is what lets a dispatch leave its dirty bit
    // set.
    platform.constantBuffers.push_back(ComputeShaderConstantBuffer{ 101, 16, { { kOther, 0, 0, 1, 1 } } });
    ComputeShaderKernel kernel;
    kernel.constantBuffers.push_back(ComputeShaderResource{ 100, 0, 0, kNoComputeCounter });
    // kSurface comes first in the list although its binding is 1, so random write index 0 means
    // kSurface and not kOutput.
    kernel.randomWrites.push_back(ComputeShaderResource{ kSurface, 1, 0, kNoComputeCounter });
    kernel.randomWrites.push_back(ComputeShaderResource{ kOutput, 0, 0, kNoComputeCounter });
    platform.kernels.push_back(kernel);
    return platform;
}

// Bytes of the value block that differ from zero.
size_t WrittenBytes(const ComputeShader& shader, size_t from, size_t to)
{
    size_t written = 0;
    for (size_t i = from; i < to; ++i)
        written += shader.GetValues()[i] != 0 ? 1 : 0;
    return written;
}

TEST(ComputeShader, ValueParametersTakeTheSizeOfTheirShapeOrTheBytesGiven)
{
    // With all bits set, every byte that is copied differs from the zeroed block, so counting
    // nonzero bytes gives the number written.
    std::vector<uint8_t> ones(256, 0xFF);
    const struct
    {
        int32_t name;
        uint32_t bytes;
        // The first three cases offer 256 bytes and expect the shape to limit the copy, for
        // example 3 * 4 floats = 48 bytes. The last offers only 8 bytes for the same 48-byte array
        // and expects just those 8.
        size_t offset, expected;
    } cases[] = { { kVectorArray, 256, 0, 48 }, { kVectorNoArray, 256, 64, 12 }, { kMatrixArray, 256, 96, 128 }, { kVectorArray, 8, 0, 8 } };
    for (const auto& c : cases)
    {
        // A new shader for each case keeps the bytes and dirty bits of the previous one out of the
        // counts.
        ComputeShaderPtr shader = MakeComputeShader();
        shader->AddPlatformVariant(ValuesPlatform(kGfxRendererNull, 0));
        shader->SelectPlatform();
        EXPECT_EQ(1, shader->SetValueParam(c.name, c.bytes, ones.data()));
        EXPECT_EQ(c.expected, WrittenBytes(*shader, 0, 256)) << c.name << " " << c.bytes;
        // The same count inside the parameter's own range as in the whole buffer proves that
        // nothing was written outside that range.
        EXPECT_EQ(c.expected, WrittenBytes(*shader, c.offset, c.offset + c.expected));
        EXPECT_EQ(1u, shader->GetDirtyMask());
    }
    // A name nothing uses is dropped, also one equal to a free slot's mark.
    ComputeShaderPtr shader = MakeComputeShader();
    // Setting a value is accepted even before a variant has been added or selected.
    EXPECT_EQ(1, shader->SetValueParam(77, 4, ones.data()));
    shader->AddPlatformVariant(ValuesPlatform(kGfxRendererNull, 0));
    shader->SelectPlatform();
    for (int32_t unused : { 77, INT32_MIN })
        EXPECT_EQ(1, shader->SetValueParam(unused, 256, ones.data()));
    // The range covers both buffers, 256 + 16 = 272 bytes, so a stray write to the second one
    // would be seen too.
    EXPECT_EQ(0u, WrittenBytes(*shader, 0, 272));
    EXPECT_EQ(0u, shader->GetDirtyMask());
}

TEST(ComputeShader, GLVariantIsTheHighestLevelOfTheFamilyBelowTheDevicesOrAnEmptyOne)
{
    ComputeShaderPtr shader = MakeComputeShader();
    for (int32_t level : { 1, 2, 4, 6 })
        shader->AddPlatformVariant(ValuesPlatform(kGfxRendererOpenGLES3x, level));
    // An exact level match is taken, as with 4. Otherwise the next lower one wins: 3 falls back to
    // 2 and 9 falls back to 6.
    EXPECT_EQ(2, shader->FindPlatformVariant(kGfxRendererOpenGLES3x, 3).level);
    EXPECT_EQ(4, shader->FindPlatformVariant(kGfxRendererOpenGLES3x, 4).level);
    EXPECT_EQ(6, shader->FindPlatformVariant(kGfxRendererOpenGLES3x, 9).level);

    ComputeShaderPtr onlyLevel4 = MakeComputeShader();
    onlyLevel4->AddPlatformVariant(ValuesPlatform(kGfxRendererOpenGLES3x, 4));
    // Level 4 is too high for a level 3 device and nothing lower exists, so the lookup adds a
    // variant that carries the requested level and has no kernels or buffers.
    ComputeShaderPlatform& appended = onlyLevel4->FindPlatformVariant(kGfxRendererOpenGLES3x, 3);
    EXPECT_EQ(3, appended.level);
    EXPECT_TRUE(appended.kernels.empty());
    EXPECT_TRUE(appended.constantBuffers.empty());
}

TEST(ComputeShader, ARandomWriteSlotBoundAsTextureThenBufferIsABuffer)
{
    ComputeShaderPtr shader = MakeComputeShader();
    shader->AddPlatformVariant(ValuesPlatform(kGfxRendererNull, 0));
    shader->SelectPlatform();
    EXPECT_EQ(1, shader->SetTextureParam(0, kSurface, 12, 2));
    EXPECT_TRUE(shader->IsRandomWriteTexture(0, 0));
    // Both calls address the same slot. The second must replace the id, 12 by 13, and also clear
    // the texture mark.
    EXPECT_EQ(1, shader->SetBufferParam(0, kSurface, 13));
    EXPECT_FALSE(shader->IsRandomWriteTexture(0, 0));
    EXPECT_EQ(13u, shader->GetRandomWriteID(0, 0));
    // An out-of-range kernel fails silently for textures only.
    EXPECT_EQ(0, shader->SetTextureParam(1, kSurface, 12, 2));
    LogCapture log;
    EXPECT_EQ(0, shader->SetBufferParam(1, kSurface, 13));
    log.ExpectMessage("Kernel index (1) out of range", kLogTypeError);
}

// Each invocation writes its index plus the constant-buffer value.
const char kAddSource[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std140, binding = 0) uniform Params { uint add; };
layout(std430, binding = 0) buffer Out { uint values[]; };
void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x + add; }
)";

// Gives each test a real device that is also the current one, and a shader that must not outlive
// it.
class ComputeShaderDispatch : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        // The shader goes first, while its device is still current, and the base class tears down
        // last.
        shader.reset();
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // Builds a shader with two kernels, of which only kernel 0 gets a program. Kernel 1 stays
    // without one so that the error test can dispatch an invalid kernel.
    void MakeShader()
    {
        ComputeShaderPlatform platform = ValuesPlatform(kGfxRendererOpenGLES3x, 4);
        // Id 14 sits at offset 0 of the first buffer, where the std140 block of kAddSource has its
        // add value. It shares those bytes with kVectorArray, which the dispatch tests leave
        // unset.
        platform.constantBuffers[0].params.push_back(ComputeShaderParam{ kOther + 10, 0, 0, 1, 1 });
        platform.kernels.push_back(ComputeShaderKernel());
        shader = MakeComputeShader();
        shader->AddPlatformVariant(platform);
        shader->SelectPlatform();
        ASSERT_EQ(2u, shader->GetKernelCount());
        shader->SetKernelProgram(0, device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(kAddSource), strlen(kAddSource)));
    }

    ComputeShaderPtr shader;
};

TEST_F(ComputeShaderDispatch, DispatchUploadsTheKernelsBuffersAndLeavesTheOthersDirty)
{
    MakeShader();
    device->CreateComputeBuffer(40, 8, 4, 0);
    const uint32_t add = 100, other = 5;
    shader->SetValueParam(kOther + 10, 4, &add);
    shader->SetValueParam(kOther, 4, &other);
    // Bit 0 stands for the first constant buffer and bit 1 for the second. The dispatch uploads
    // only the one its kernel lists, so the mask goes from 3 to 2.
    EXPECT_EQ(3u, shader->GetDirtyMask());
    shader->SetBufferParam(0, kOutput, 40);
    // Two groups of four invocations fill the eight elements, each with 100 plus its index.
    EXPECT_EQ(1, shader->Dispatch(0, 2, 1, 1));
    EXPECT_EQ(2u, shader->GetDirtyMask());
    std::vector<uint32_t> values(8, 0);
    device->GetComputeBufferData(40, values.data(), 32, 0);
    EXPECT_EQ(std::vector<uint32_t>({ 100, 101, 102, 103, 104, 105, 106, 107 }), values);
    device->DestroyComputeBuffer(40);
}

TEST_F(ComputeShaderDispatch, DispatchErrorsNameTheKernelAndChangeNothing)
{
    MakeShader();
    const struct
    {
        uint32_t kernel;
        bool compute;
        const char* message;
    } cases[] = { { 5, true, "Kernel index (5) out of range" }, { 1, true, "Kernel at index (1) is invalid" },
        { 0, false, "Platform does not support compute shaders" } };
    for (const auto& c : cases)
    {
        const uint32_t add = 1;
        // Makes bit 0 dirty, so that the check after the failed calls can tell that no upload took
        // place.
        shader->SetValueParam(kOther + 10, 4, &add);
        GetGraphicsCaps().hasCompute = c.compute;
        LogCapture log;
        EXPECT_EQ(0, shader->Dispatch(c.kernel, 1, 1, 1));
        log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_EQ(0, shader->DispatchIndirect(c.kernel, 1, 0));
        log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_EQ(1u, shader->GetDirtyMask() & 1u);
        // The capabilities are global, so the flag is put back before the next case or test relies
        // on it.
        GetGraphicsCaps().hasCompute = true;
    }
}

// The block is declared at binding 3; reflecting the program moves it.
const char kReflectedAddSource[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std140, binding = 3) uniform Params { uint add; };
uniform uint offset;
layout(std430, binding = 0) buffer Out { uint values[]; };
void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x + add + offset; }
)";

TEST_F(ComputeShaderDispatch, KernelsTakeTheirProgramsReflectedBindingsAndUniforms)
{
    const int32_t params = Varnith::MakeFastPropertyName("Params");
    ComputeShaderPlatform platform{ kGfxRendererOpenGLES3x, 4, {}, {} };
    platform.constantBuffers.push_back(ComputeShaderConstantBuffer{ params, 16, { { kOther, 0, 0, 1, 1 } } });
    ComputeShaderKernel kernel;
    // The binding matches the one declared in the source. The buffer is tied to the block through
    // the name Params.
    kernel.constantBuffers.push_back(ComputeShaderResource{ params, 3, 0, kNoComputeCounter });
    kernel.randomWrites.push_back(ComputeShaderResource{ kOutput, 0, 0, kNoComputeCounter });
    platform.kernels.push_back(kernel);
    shader = MakeComputeShader();
    shader->AddPlatformVariant(platform);
    shader->SelectPlatform();
    // The program is attached after the platform is selected, because kernel 0 belongs to the
    // selected variant. Attaching it also brings in the group size and uniforms checked next.
    shader->SetKernelProgram(0, device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(kReflectedAddSource), strlen(kReflectedAddSource)));
    EXPECT_EQ(4u, shader->GetKernelResources(0).threadGroupSize[0]);
    // Only offset counts as a uniform here, since add lives inside the block.
    ASSERT_EQ(1u, shader->GetKernelUniforms(0).uniforms.size());

    device->CreateComputeBuffer(40, 4, 4, 0);
    const uint32_t add = 100, offset = 20;
    shader->SetValueParam(kOther, 4, &add);
    // No constant buffer holds this name, so the value has to reach the program as a plain
    // uniform. The results show both paths at work: 100 + 20 + index gives 120 to 123.
    shader->SetValueParam(Varnith::MakeFastPropertyName("offset"), 4, &offset);
    shader->SetBufferParam(0, kOutput, 40);
    EXPECT_EQ(1, shader->Dispatch(0, 1, 1, 1));
    std::vector<uint32_t> values(4, 0);
    device->GetComputeBufferData(40, values.data(), 16, 0);
    EXPECT_EQ(std::vector<uint32_t>({ 120, 121, 122, 123 }), values);
    device->DestroyComputeBuffer(40);
}
}
