/*
 * Runs real compute shaders on a GLES device and compares what they leave in buffers, counters,
 * uniforms and textures with values worked out by hand. A typical test creates the device, fills
 * compute buffers, binds a write target, dispatches and reads the result back through
 * GetComputeBufferData. Other tests check kernel reflection and its refresh by name, the refusal
 * of bad sizes, slots and programs, and the behaviour of a context without compute. The last one
 * hooks glMemoryBarrier to count the barriers the device issues. Programs made through the fixture
 * stay in its list and are destroyed before the device goes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Each invocation writes 3 x its index + 1 into the storage buffer at binding 0.
const char kFillSource[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std430, binding = 0) buffer Data { uint values[]; };
void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x * 3u + 1u; }
)";

// Writes the dispatch arguments (2, 1, 1).
const char kArgumentsSource[] = R"(#version 310 es
layout(local_size_x = 1) in;
layout(std430, binding = 0) buffer Args { uint words[]; };
void main() { words[0] = 2u; words[1] = 1u; words[2] = 1u; }
)";

// Stores one colour into every texel of the image at unit 0.
const char kImageStoreSource[] = R"(#version 310 es
layout(local_size_x = 4, local_size_y = 4) in;
layout(rgba8, binding = 0) writeonly uniform highp image2D target;
void main() { imageStore(target, ivec2(gl_GlobalInvocationID.xy), vec4(0.0, 1.0, 0.0, 1.0)); }
)";

// Every shape of the setter table, each read so that it stays active.
const char kUniformsSource[] = R"(#version 310 es
layout(local_size_x = 1) in;
uniform float f1; uniform vec2 f2; uniform vec3 f3; uniform vec4 f4;
uniform int i1; uniform ivec2 i2; uniform ivec3 i3; uniform ivec4 i4;
uniform uint u1; uniform uvec2 u2; uniform uvec3 u3; uniform uvec4 u4;
uniform mat2 m22; uniform mat2x3 m23; uniform mat2x4 m24;
uniform mat3x2 m32; uniform mat3 m33; uniform mat3x4 m34;
uniform mat4x2 m42; uniform mat4x3 m43; uniform mat4 m44;
uniform vec4 single[1];
layout(std430, binding = 0) buffer Out { float sum; };
void main()
{
    sum = f1 + f2.x + f3.x + f4.x + float(i1 + i2.x + i3.x + i4.x) + float(u1 + u2.x + u3.x + u4.x)
        + m22[0][0] + m23[0][0] + m24[0][0] + m32[0][0] + m33[0][0] + m34[0][0] + m42[0][0] + m43[0][0] + m44[0][0] + single[0].x;
}
)";

// One atomic-counter increment per group.
const char kCountSource[] = R"(#version 310 es
layout(local_size_x = 1) in;
layout(binding = 0, offset = 0) uniform atomic_uint counter;
void main() { atomicCounterIncrement(counter); }
)";

// Leaves creating the device to each test, because one of them needs a context without compute.
class GfxDeviceGLESComputeTest : public GfxDeviceGLESTest
{
protected:
    // Passes strlen bytes, so the terminator is not part of the code. A failed creation is
    // reported and null is still stored, which DestroyComputeProgram accepts.
    ComputeProgramHandle* Program(const char* source)
    {
        ComputeProgramHandle* program = device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), strlen(source));
        EXPECT_NE(nullptr, program);
        programs.push_back(program);
        return program;
    }

    void TearDown() override
    {
        // The device is null when CreateDevice failed or was not reached. Programs need the live
        // device, so they go before the base TearDown.
        if (device != nullptr)
            for (ComputeProgramHandle* program : programs)
                device->DestroyComputeProgram(program);
        GfxDeviceGLESTest::TearDown();
    }

    // The buffer written at binding 0, with an optional counter.
    void WriteBuffer(ComputeBufferID buffer, int64_t counter = kNoComputeCounter, int32_t binding = 0)
    {
        BindComputeWriteTarget(*device, buffer, 0, binding, counter);
    }

    std::vector<uint32_t> Read(ComputeBufferID buffer, size_t count)
    {
        // The prefill makes words that the read did not write stand out from real zeros.
        std::vector<uint32_t> values(count, 0xCDCDCDCDu);
        device->GetComputeBufferData(buffer, values.data(), count * 4, 0);
        return values;
    }

    std::vector<ComputeProgramHandle*> programs;
};

// Two groups of four invocations write 3 * i + 1 for i = 0 to 7, so the last value is 3 * 7 + 1 =
// 22. The data written before has different values throughout, so an ineffective dispatch cannot
// pass.
TEST_F(GfxDeviceGLESComputeTest, BufferDataRoundTripsAndDispatchWritesReadBack)
{
    // With 5 the device has compute; the test that passes 3 gets a context without it.
    ASSERT_NE(nullptr, CreateDevice(5));
    ASSERT_TRUE(GetGraphicsCaps().hasCompute);
    device->CreateComputeBuffer(1, 8, 4, 0);
    const std::vector<uint32_t> written = { 9, 8, 7, 6, 5, 4, 3, 2 };
    device->SetComputeBufferData(1, written.data(), 32, 0);
    EXPECT_EQ(written, Read(1, 8));

    ComputeProgramHandle* fill = Program(kFillSource);
    WriteBuffer(1);
    device->DispatchComputeProgram(fill, 2, 1, 1);
    EXPECT_EQ(std::vector<uint32_t>({ 1, 4, 7, 10, 13, 16, 19, 22 }), Read(1, 8));
    EXPECT_NE(nullptr, device->GetNativeComputeBufferPointer(1));
    // Id 2 was never created, so it has no record and gives null, the same answer id 1 gives once
    // destroyed.
    EXPECT_EQ(nullptr, device->GetNativeComputeBufferPointer(2));
    device->DestroyComputeBuffer(1);
    EXPECT_EQ(nullptr, device->GetNativeComputeBufferPointer(1));
}

// The group counts never pass through the CPU: one shader writes (2, 1, 1) into buffer 1 and the
// indirect dispatch reads them from there. This works only if the first shader's writes are
// visible to the second dispatch, so it also covers the barrier step.
TEST_F(GfxDeviceGLESComputeTest, IndirectDispatchTakesItsGroupCountsFromABufferADispatchWrote)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    device->CreateComputeBuffer(1, 3, 4, kComputeBufferIndirectArguments);
    device->CreateComputeBuffer(2, 16, 4, 0);
    const std::vector<uint32_t> zeros(16, 0);
    // Zeros tell words the shader skipped from words it wrote, as its smallest value is 1.
    device->SetComputeBufferData(2, zeros.data(), 64, 0);
    WriteBuffer(1);
    device->DispatchComputeProgram(Program(kArgumentsSource), 1, 1, 1);

    ComputeProgramHandle* fill = Program(kFillSource);
    // Binding 0 moves from the arguments to the output buffer; otherwise the fill shader would
    // write over its own group counts.
    WriteBuffer(2);
    device->DispatchComputeProgramIndirect(fill, 1, 0);
    // Two groups of four: the first eight values only.
    EXPECT_EQ(std::vector<uint32_t>({ 1, 4, 7, 10, 13, 16, 19, 22, 0, 0, 0, 0, 0, 0, 0, 0 }), Read(2, 16));
    // An id without a compute buffer dispatches nothing.
    device->DispatchComputeProgramIndirect(fill, 7, 0);
}

// Both append buffers use counter slot 0, so the device has to save one count and load the other
// at each change of owner. Buffer 1 goes 10 + 3 = 13, buffer 2 counts 0 + 4 = 4 in between, then
// buffer 1 resumes at 13 + 2 = 15. Without the swap the counts would run into each other.
TEST_F(GfxDeviceGLESComputeTest, AppendBuffersSharingOneCounterOffsetKeepTheirOwnCounts)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    device->CreateComputeBuffer(1, 4, 4, kComputeBufferAppend);
    device->CreateComputeBuffer(2, 4, 4, kComputeBufferAppend);
    device->CreateComputeBuffer(3, 2, 4, 0);
    device->SetComputeBufferCounterValue(1, 10);
    ComputeProgramHandle* count = Program(kCountSource);
    // Binding 0 and offset 0 match the layout of the counter in kCountSource.
    const int64_t sharedOffsetZero = PackComputeCounterBinding(0, 0);
    // Each step is a buffer id and a number of groups, and each group increments once.
    const uint32_t groups[][2] = { { 1, 3 }, { 2, 4 }, { 1, 2 } };
    for (const auto& step : groups)
    {
        // kComputeBindingNone attaches the counter without a storage binding, since the shader
        // declares no storage block.
        WriteBuffer(step[0], sharedOffsetZero, kComputeBindingNone);
        device->DispatchComputeProgram(count, step[1], 1, 1);
    }
    // Buffer 1 counted 10 + 3 + 2 and holds the slot again (copied from the
    // slot); buffer 2's 4 went home to its own counter buffer when buffer 1
    // took the slot back (copied from there).
    EXPECT_EQ(device->GetComputeResources().GetSlotOwner(0), device->GetComputeResources().Find(1));
    // Destination offsets are in bytes, so the counts land in words 0 and 1 of buffer 3. The first
    // comes from the live slot and the second from buffer 2's own counter buffer, covering both
    // sources of the copy.
    device->CopyComputeBufferCount(1, 3, 0);
    device->CopyComputeBufferCount(2, 3, 4);
    EXPECT_EQ(std::vector<uint32_t>({ 15, 4 }), Read(3, 2));
}

// Sets each shape through the device and reads it back with plain GL, so a wrong entry in the
// setter table shows as a GL refusal or as different values.
TEST_F(GfxDeviceGLESComputeTest, UniformSetterTableCoversEveryBaseTypeRowsAndColumns)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    ComputeProgramHandle* program = Program(kUniformsSource);
    const GLuint name = program->program;
    struct Case
    {
        const char* name;
        int32_t baseType, rows, columns;
    };
    // Rows are the vector size: a matCxR of GLSL has C columns and R rows.
    const Case cases[] = { { "f1", 0, 1, 1 }, { "f2", 0, 2, 1 }, { "f3", 0, 3, 1 }, { "f4", 0, 4, 1 }, { "i1", 1, 1, 1 }, { "i2", 1, 2, 1 },
        { "i3", 1, 3, 1 }, { "i4", 1, 4, 1 }, { "u1", 2, 1, 1 }, { "u2", 2, 2, 1 }, { "u3", 2, 3, 1 }, { "u4", 2, 4, 1 }, { "m22", 0, 2, 2 },
        { "m23", 0, 3, 2 }, { "m24", 0, 4, 2 }, { "m32", 0, 2, 3 }, { "m33", 0, 3, 3 }, { "m34", 0, 4, 3 }, { "m42", 0, 2, 4 }, { "m43", 0, 3, 4 },
        { "m44", 0, 4, 4 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GLint location = glGetUniformLocation(name, c.name);
        // GL gives -1 for a uniform the compiler removed; the shader adds each one to its sum to
        // prevent that.
        ASSERT_GE(location, 0);
        const int32_t count = c.rows * c.columns;
        std::vector<float> floats;
        std::vector<int32_t> ints;
        for (int32_t i = 0; i < count; ++i)
        {
            // The values of a uniform all differ, so a matrix set with rows and columns exchanged
            // would not read back equal. A mat2x3 gets 1.5 to 6.5 in six steps.
            floats.push_back(1.5f + float(i));
            ints.push_back(3 + i);
        }
        // Signed and unsigned cases share the int array, as small positive numbers have the same
        // bits in both.
        const void* data = c.baseType == 0 ? static_cast<const void*>(floats.data()) : static_cast<const void*>(ints.data());
        LogCapture log;
        device->SetComputeUniform(program, ComputeUniformDesc{ c.baseType, location, 1, c.rows, c.columns }, size_t(count) * 4, data);
        // The size matches the shape exactly, so neither the excess warning nor the shortage error
        // may appear.
        EXPECT_TRUE(log.GetMessages().empty());
        if (c.baseType == 0)
        {
            std::vector<float> read(count, 0.0f);
            glGetUniformfv(name, location, read.data());
            EXPECT_EQ(floats, read);
        }
        else
        {
            std::vector<int32_t> read(count, 0);
            if (c.baseType == 1)
                glGetUniformiv(name, location, read.data());
            else
                glGetUniformuiv(name, location, reinterpret_cast<GLuint*>(read.data()));
            EXPECT_EQ(ints, read);
        }
    }
}

// The first call leaves 1, 2, 3, 4 in the uniform, and the second is checked against that, so the
// order of the two blocks matters.
TEST_F(GfxDeviceGLESComputeTest, UniformOfTheWrongSizeIsCutOrRefused)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    ComputeProgramHandle* program = Program(kUniformsSource);
    const GLint location = glGetUniformLocation(program->program, "single");
    ASSERT_GE(location, 0);
    // Base type float, one array element, four rows, one column: 4 elements expected.
    const ComputeUniformDesc float4 = { 0, location, 1, 4, 1 };
    const float values[5] = { 1, 2, 3, 4, 5 };
    {
        LogCapture log;
        // 20 bytes are five floats; the fifth has no place in the vec4 and is dropped.
        device->SetComputeUniform(program, float4, 20, values);
        log.ExpectMessage("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were expected. The excess data is being discarded.", kLogTypeWarning);
    }
    float read[4] = {};
    glGetUniformfv(program->program, location, read);
    EXPECT_EQ(std::vector<float>({ 1, 2, 3, 4 }), std::vector<float>(read, read + 4));
    const float others[3] = { 7, 8, 9 };
    {
        LogCapture log;
        device->SetComputeUniform(program, float4, 12, others);
        log.ExpectMessage("ComputeShader: Trying to set uniform with 3 elements whereas 4 were expected. Could not set uniform.", kLogTypeError);
    }
    glGetUniformfv(program->program, location, read);
    // Still the 1 of the first call and not the 7 of the refused one, so no partial write took
    // place.
    EXPECT_EQ(1.0f, read[0]);
}

// Covers both ends of the index check and the rule that binding one kind to a slot clears the
// other.
TEST_F(GfxDeviceGLESComputeTest, RandomWriteSlotsRefuseOutOfRangeIndicesAndHoldOneKind)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    // The negative entries would get past a check of the upper bound alone, and INT32_MIN is the
    // extreme one.
    const int32_t outOfRange[] = { 8, -1, 100, INT32_MIN };
    for (int32_t index : outOfRange)
    {
        LogCapture log;
        device->BindWritableTexture(index, 5);
        device->BindWritableBuffer(index, 6);
        // Expected twice because the texture call and the buffer call each log their own warning.
        log.ExpectMessage("Random write target index out of bounds", kLogTypeWarning);
        log.ExpectMessage("Random write target index out of bounds", kLogTypeWarning);
        EXPECT_FALSE(device->HasWritableTarget()) << index;
    }
    const ComputeResourcesGLES& resources = device->GetComputeResources();
    device->BindWritableTexture(3, 5);
    device->BindWritableBuffer(3, 6);
    device->BindWritableTexture(1, 7);
    EXPECT_TRUE(device->HasWritableTarget());
    // Slot 3 was given texture 5 and then buffer 6; the later binding stays and the texture is
    // gone.
    EXPECT_EQ(0u, resources.GetWritableTexture(3));
    EXPECT_EQ(6u, resources.GetWritableBuffer(3));
    device->BindWritableBuffer(1, 8);
    EXPECT_EQ(0u, resources.GetWritableTexture(1));
    device->UnbindWritableTargets();
    EXPECT_FALSE(device->HasWritableTarget());
    // The two ids are joined with OR, so the result is 0 only if the slot holds neither kind.
    for (int32_t i = 0; i < ComputeResourcesGLES::kRandomWriteSlotCount; ++i)
        EXPECT_EQ(0u, resources.GetWritableBuffer(i) | resources.GetWritableTexture(i)) << i;
}

// Both failures must give null, but at different stages: the first source does not compile, the
// second compiles and fails at the link.
TEST_F(GfxDeviceGLESComputeTest, ProgramCreationFailsOnCompileAndLinkErrors)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    {
        // The compiler's message differs between drivers, so errors are allowed here instead of
        // matched by text.
        LogCapture log(LogCapture::kAllowErrors);
        const char broken[] = "#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() { undeclared = 1; }\n";
        EXPECT_EQ(nullptr, device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(broken), strlen(broken)));
    }
    {
        // Without a work-group size the shader compiles but does not link.
        LogCapture log(LogCapture::kAllowErrors);
        const char unsized[] = "#version 310 es\nvoid main() {}\n";
        EXPECT_EQ(nullptr, device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(unsized), strlen(unsized)));
        // This line is the device's own, so unlike the driver's log it can be compared exactly.
        log.ExpectMessage("ERROR: Unable to link compute shader!", kLogTypeError);
    }
}

// Each creation call has to return quietly with an empty result, so callers can detect the lack of
// compute from null handles and zero ids.
TEST_F(GfxDeviceGLESComputeTest, ContextWithoutComputeCreatesNothing)
{
    ASSERT_NE(nullptr, CreateDevice(3));
    ASSERT_FALSE(GetGraphicsCaps().hasCompute);
    EXPECT_EQ(nullptr, device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(kFillSource), strlen(kFillSource)));
    device->CreateComputeBuffer(1, 4, 4, kComputeBufferCounter);
    EXPECT_EQ(nullptr, device->GetComputeResources().Find(1));
    const uint32_t sizes[2] = { 16, 32 };
    // The ids start at 9, so the zeros checked below prove that the call wrote both of them.
    ComputeBufferID ids[2] = { 9, 9 };
    device->CreateComputeConstantBuffers(2, sizes, ids);
    EXPECT_EQ(0u, ids[0]);
    EXPECT_EQ(0u, ids[1]);
}

// A kernel reading two uniform blocks, a loose uniform, a texture, an image
// and a storage buffer.
const char kReflectedSource[] = R"(#version 310 es
layout(local_size_x = 4, local_size_y = 2) in;
layout(std140, binding = 0) uniform Params { vec4 scale; mat4 mvp; };
layout(std140, binding = 1) uniform Tail { float bias; };
uniform int count;
uniform highp sampler2D source;
layout(rgba8, binding = 1) writeonly uniform highp image2D target;
layout(std430, binding = 2) buffer Data { float values[]; };
void main()
{
    vec4 v = mvp * scale * texture(source, vec2(0.5)) + vec4(bias + float(count));
    imageStore(target, ivec2(0), v);
    values[0] = v.x;
}
)";

// The same names re-laid: Tail gone, so Params moves, a new texture before
// source moves its unit, the image and the buffer moved.
const char kRelaidSource[] = R"(#version 310 es
layout(local_size_x = 8) in;
layout(std140) uniform Params { vec4 scale; mat4 mvp; };
uniform float weight;
uniform int count;
uniform highp sampler2D first;
uniform highp sampler2D source;
layout(rgba8, binding = 3) writeonly uniform highp image2D target;
layout(std430, binding = 5) buffer Data { float values[]; };
void main()
{
    vec4 v = mvp * scale * texture(first, vec2(0.5)) * texture(source, vec2(0.5)) + vec4(weight + float(count));
    imageStore(target, ivec2(0), v);
    values[0] = v.x;
}
)";

// Turns a shader name into the property id that reflection stores, which lets the tests look
// entries up by name.
int32_t KernelName(const char* name)
{
    return Varnith::MakeFastPropertyName(name);
}

// Returns the first entry of the name or null. The pointer goes into the list itself, so it lasts
// only until that list changes.
template<class Entry>
const Entry* KernelEntry(const std::vector<Entry>& list, const char* name)
{
    for (const Entry& entry : list)
        if (entry.nameID == KernelName(name))
            return &entry;
    return nullptr;
}

// Reflects one program into an empty kernel, then refreshes that kernel from a second program with
// the same names at other places. The second program is also reflected on its own, and the
// refreshed bindings are compared with that result, because the linker chooses some of them.
TEST_F(GfxDeviceGLESComputeTest, KernelResourcesReflectTheProgramAndRefreshByName)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    ComputeProgramHandle* program = Program(kReflectedSource);
    ComputeKernelResources kernel;
    ComputeConstantBufferList blocks;
    ComputeUniformList uniforms;
    device->BindComputeKernelResources(program, &kernel, &blocks, &uniforms, false);
    EXPECT_EQ(4u, kernel.threadGroupSize[0]);
    EXPECT_EQ(2u, kernel.threadGroupSize[1]);
    // The shader gives no z size, and GLSL takes 1 for a dimension left out.
    EXPECT_EQ(1u, kernel.threadGroupSize[2]);

    // Only "count" is a loose uniform here: block members, the sampler and the image go to lists
    // of their own.
    ASSERT_EQ(1u, uniforms.uniforms.size());
    const ComputeUniform& count = uniforms.uniforms[0];
    EXPECT_EQ(KernelName("count"), count.nameID);
    EXPECT_EQ(glGetUniformLocation(program->program, "count"), count.desc.location);
    EXPECT_EQ(1, count.desc.baseType);
    EXPECT_EQ(1, count.desc.arraySize);

    ASSERT_EQ(2u, blocks.buffers.size());
    // Picks Params at either position, as the order of the reflected blocks is not taken for
    // granted.
    const ComputeConstantBufferList::Entry& params = blocks.buffers[KernelName("Params") == blocks.buffers[0].nameID ? 0 : 1];
    ASSERT_EQ(KernelName("Params"), params.nameID);
    ASSERT_EQ(2u, params.uniforms.size());
    for (const ComputeUniform& member : params.uniforms)
    {
        // In std140 scale fills bytes 0 to 15, so mvp starts at 16. For block members the location
        // field carries this offset, not a GL location.
        const bool matrix = member.nameID == KernelName("mvp");
        EXPECT_EQ(matrix ? 16 : 0, member.desc.location) << "the byte offset in the block";
        EXPECT_EQ(0, member.desc.baseType);
        EXPECT_EQ(4, member.desc.rows);
        EXPECT_EQ(matrix ? 4 : 1, member.desc.columns);
    }
    ASSERT_EQ(2u, kernel.constantBuffers.size());
    EXPECT_EQ(std::vector<int32_t>({ 4, 4 }), kernel.constantBufferKinds);
    ASSERT_NE(nullptr, KernelEntry(kernel.constantBufferDecls, "Params"));
    // 16 bytes of scale plus 64 of mvp make 80. Declarations keep the block size in the field that
    // is a binding elsewhere.
    EXPECT_EQ(80, KernelEntry(kernel.constantBufferDecls, "Params")->binding) << "the block's byte size";
    ASSERT_EQ(1u, kernel.textures.size());
    EXPECT_EQ(KernelName("source"), kernel.textures[0].nameID);
    ASSERT_EQ(1u, kernel.images.size());
    EXPECT_EQ(KernelName("target"), kernel.images[0].nameID);
    EXPECT_EQ(1, kernel.images[0].binding);
    ASSERT_EQ(1u, kernel.buffers.size());
    EXPECT_EQ(KernelName("Data"), kernel.buffers[0].nameID);
    EXPECT_EQ(2, kernel.buffers[0].binding);

    // The relaid program's own reflection says where its names went.
    ComputeProgramHandle* relaid = Program(kRelaidSource);
    ComputeKernelResources fresh;
    ComputeUniformList freshUniforms;
    // Null for the block list is allowed and skips that part of the output; the kernel's own lists
    // are still filled.
    device->BindComputeKernelResources(relaid, &fresh, nullptr, &freshUniforms, false);
    ASSERT_NE(nullptr, KernelEntry(fresh.constantBuffers, "Params"));
    ASSERT_NE(nullptr, KernelEntry(fresh.textures, "source"));
    // Preconditions for the refresh: if the places were the same in both programs, an unchanged
    // binding would pass the checks below without having been updated.
    ASSERT_NE(KernelEntry(kernel.constantBuffers, "Params")->binding, KernelEntry(fresh.constantBuffers, "Params")->binding);
    ASSERT_NE(kernel.textures[0].binding, KernelEntry(fresh.textures, "source")->binding);

    // With update set the lists are not cleared first; entries are matched by name and changed in
    // place.
    device->BindComputeKernelResources(relaid, &kernel, &blocks, &uniforms, true);
    EXPECT_EQ(8u, kernel.threadGroupSize[0]);
    EXPECT_EQ(1u, kernel.threadGroupSize[1]);
    // Tail left the program: its binding and kind leave together.
    ASSERT_EQ(1u, kernel.constantBuffers.size());
    EXPECT_EQ(KernelName("Params"), kernel.constantBuffers[0].nameID);
    EXPECT_EQ(KernelEntry(fresh.constantBuffers, "Params")->binding, kernel.constantBuffers[0].binding);
    EXPECT_EQ(std::vector<int32_t>({ 4 }), kernel.constantBufferKinds);
    // A refresh adds no entry: "first" was never the kernel's.
    ASSERT_EQ(1u, kernel.textures.size());
    EXPECT_EQ(KernelEntry(fresh.textures, "source")->binding, kernel.textures[0].binding);
    ASSERT_EQ(1u, kernel.images.size());
    EXPECT_EQ(3, kernel.images[0].binding);
    ASSERT_EQ(1u, kernel.buffers.size());
    // The layout moved this block from binding 2 to 5; the refresh finds the entry by its name.
    EXPECT_EQ(5, kernel.buffers[0].binding);
    // A refresh leaves one entry per name, at the new program's location.
    ASSERT_NE(nullptr, KernelEntry(uniforms.uniforms, "count"));
    EXPECT_EQ(glGetUniformLocation(relaid->program, "count"), KernelEntry(uniforms.uniforms, "count")->desc.location);
    // "count" was updated and "weight" appended. Unlike textures, loose uniforms new to the
    // program do join the list on a refresh.
    EXPECT_EQ(2u, uniforms.uniforms.size());
    // Params and Tail both remain: declarations are replaced or added by name but not removed,
    // even though Tail has left the bindings.
    EXPECT_EQ(2u, kernel.constantBufferDecls.size());
    EXPECT_EQ(2u, blocks.buffers.size());
}

// Doubles each float read through the texture-buffer view at unit 0 into the
// view bound as an image at unit 1.
const char kViewsSource[] = R"(#version 310 es
#extension GL_EXT_texture_buffer : require
layout(local_size_x = 4) in;
uniform highp samplerBuffer source;
layout(r32f, binding = 1) writeonly uniform highp imageBuffer target;
void main()
{
    int i = int(gl_GlobalInvocationID.x);
    imageStore(target, i, vec4(texelFetch(source, i).x * 2.0));
}
)";

// A shader reads one compute buffer as a texture and writes another as an image, which needs a
// buffer-texture view on each. The second run uses more data, to show that the view keeps its id
// while the storage behind it is replaced.
TEST_F(GfxDeviceGLESComputeTest, TextureAndImageBindingsGoThroughTheBuffersView)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    ASSERT_TRUE(GetGraphicsCaps().gles.hasTextureBuffers);
    ComputeProgramHandle* program = Program(kViewsSource);
    device->CreateComputeBuffer(1, 4, 4, 0);
    device->CreateComputeBuffer(2, 8, 4, 0);
    // One full pass: upload, bind the source view at unit 0 and the target view at unit 1,
    // dispatch, read back. The upload comes before the binding, so the view is bound after any
    // change of data buffer.
    const auto dispatchDoubling = [&](const std::vector<float>& input) {
        device->SetComputeBufferData(1, input.data(), input.size() * 4, 0);
        const ComputeBufferID source = 1;
        // The flag selects the kind of binding and the low bits the unit. The sampler in the
        // shader was never assigned, so it reads unit 0.
        const uint32_t sourceBinding = kComputeBindingTexture | 0u;
        const int64_t noCounter = kNoComputeCounter;
        ComputeBufferSet set = {};
        set.bufferCount = 1;
        set.bufferIDs = &source;
        set.bufferBindings = &sourceBinding;
        set.bufferCounters = &noCounter;
        device->UpdateComputeResources(set);
        BindComputeWriteTarget(*device, 2, 0, int32_t(kComputeBindingImage | 1u));
        // A group handles four floats, so 4 inputs take one group and 8 take two; the input length
        // must be a multiple of 4.
        device->DispatchComputeProgram(program, uint32_t(input.size() / 4), 1, 1);
        // Filled with -1, which doubling the positive inputs can never produce.
        std::vector<float> output(input.size(), -1.0f);
        device->GetComputeBufferData(2, output.data(), output.size() * 4, 0);
        return output;
    };
    EXPECT_EQ(std::vector<float>({ 2, 4, 6, 8 }), dispatchDoubling({ 1, 2, 3, 4 }));
    const TextureID view = device->GetComputeResources().Find(1)->view;
    ASSERT_NE(0u, view);
    const TextureRecordGLES* record = FindTextureRecordGLES(view);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(uint32_t(GL_TEXTURE_BUFFER), record->target);
    // Matches the r32f layout in the shader; an image whose format disagrees with the declared one
    // would not give defined results.
    EXPECT_EQ(uint32_t(GL_R32F), record->imageFormat);
    // Larger data takes a new data buffer: the view follows it.
    EXPECT_EQ(std::vector<float>({ 10, 12, 14, 16, 18, 20, 22, 24 }), dispatchDoubling({ 5, 6, 7, 8, 9, 10, 11, 12 }));
    // Buffer 1 was created for 16 bytes and now holds 32, yet its view id has not changed, so
    // whoever stored the id can keep using it.
    EXPECT_EQ(view, device->GetComputeResources().Find(1)->view);

    device->DestroyComputeBuffer(1);
    // The view belongs to its compute buffer, and its texture record goes when the buffer is
    // destroyed.
    EXPECT_EQ(nullptr, FindTextureRecordGLES(view));
    // Without texture buffers nothing makes a view.
    GetGraphicsCaps().gles.hasTextureBuffers = false;
    device->CreateComputeBuffer(3, 4, 4, 0);
    // Asks for an image binding, which would need a view; with the capability off the view id has
    // to stay 0.
    BindComputeWriteTarget(*device, 3, 0, int32_t(kComputeBindingImage | 1u));
    EXPECT_EQ(0u, device->GetComputeResources().Find(3)->view);
    GetGraphicsCaps().gles.hasTextureBuffers = true;
    device->DestroyComputeBuffer(3);
    device->DestroyComputeBuffer(2);
}

// Adds a hook for glMemoryBarrier. It is static because GL entries are plain function pointers and
// cannot carry a fixture object.
class GfxDeviceGLESComputeBarriers : public GfxDeviceGLESComputeTest
{
protected:
    static std::vector<GLbitfield> s_Issued;
    // Has to keep GL's calling convention to fit the table entry. It passes the bits on, so the
    // barrier still takes effect.
    static void GL_APIENTRY RecordIssued(GLbitfield bits)
    {
        s_Issued.push_back(bits);
        glMemoryBarrier(bits);
    }
};
std::vector<GLbitfield> GfxDeviceGLESComputeBarriers::s_Issued;

// A write by image store has to be followed by one texture-fetch barrier before the first draw
// that samples the texture, and by none before the second, as nothing was written in between.
TEST_F(GfxDeviceGLESComputeBarriers, ImageStoreThenSampledDrawsIssueOneTextureFetchBarrier)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    // Static storage outlives a single test, so it is emptied first.
    s_Issued.clear();
    device->GetFunctionTable().glMemoryBarrier = RecordIssued;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GLES accepts only textures with immutable storage as images, so glTexStorage2D is used here.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 4, 4);
    // The raw calls above changed the texture binding behind the device's back; this makes it drop
    // what it remembers of the GL state.
    device->InvalidateState();
    const TextureID texture = device->CreateTextureID();
    // The record is filled by hand to tie the device's id to the GL texture made above. Its format
    // must agree with the storage and with the rgba8 layout in the shader.
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    ASSERT_NE(nullptr, record);
    record->name = name;
    record->target = GL_TEXTURE_2D;
    record->imageFormat = GL_RGBA8;

    // A negative binding asks for an image: unit 0.
    BindComputeWriteTarget(*device, 0, texture, int32_t(0x80000000u));
    // One group of 4 x 4 invocations covers the 4 x 4 texture exactly.
    device->DispatchComputeProgram(Program(kImageStoreSource), 1, 1, 1);
    // A write epoch later than the last fetch barrier marks the texture as still needing one, the
    // condition the first draw has to resolve.
    EXPECT_GT(record->lastGpuWriteEpoch, device->GetLastBarrierEpoch(kBarrierTextureFetch));

    const GfxTextureParam sampled{ 0, 0, texture };
    for (int draw = 0; draw < 2; ++draw)
    {
        device->SetTextures(1, 1, &sampled);
        device->DrawWithoutVertexBuffers(kPrimitiveTriangles, 3, 1);
    }
    int fetchBarriers = 0;
    // One call can carry several barrier bits, so the fetch bit is tested inside each mask instead
    // of comparing whole masks.
    for (GLbitfield bits : s_Issued)
        fetchBarriers += (bits & GL_TEXTURE_FETCH_BARRIER_BIT) != 0 ? 1 : 0;
    EXPECT_EQ(1, fetchBarriers);
    device->DeleteTexture(texture);
}
}
