// The compute records of a command buffer on the OpenGL ES device (level 4):
// a compute shader loaded from a file gets a value and a buffer and is
// dispatched directly and from an argument buffer; records naming no shader
// are skipped.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Compute/ComputeShaderTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Each invocation writes its index plus the constant-buffer value.
const char kAddSource[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std140, binding = 0) uniform Params { uint add; };
layout(std430, binding = 0) buffer Out { uint values[]; };
void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x + add; }
)";

// Handles picked by the test itself: CreateComputeBuffer takes the handle as an argument, so the
// two must differ.
enum : ComputeBufferID { kOutBuffer = 40, kArgumentsBuffer = 41 };

// Joins a live OpenGL ES device with the persistent manager, so a shader can make the whole trip
// from file to dispatch. Tests write records through the recorder, play them with Execute and read
// the result with ReadOut.
class CommandBufferComputeOnGLES : public GfxDeviceGLESTest, public PersistentManagerTest
{
protected:
    // The device is made global before the pass context is created. When no device can be made,
    // the assertion ends the set-up and the test body doesn't run.
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
        ShaderPassContext::CreateGlobal();
    }
    // Undoes the set-up in reverse: loaded objects go first, while the context and the device they
    // may use still exist, and the base class tears down last.
    void TearDown() override
    {
        DestroyLoaded();
        ShaderPassContext::DestroyGlobal();
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // The shader's one platform for this device: kernel "CSAdd" with its
    // code, the "Params" buffer holding "add", and "Out" to write.
    static ComputeShaderStoredPlatform AddPlatform()
    {
        ComputeShaderStoredPlatform platform;
        platform.rendererID = kGfxRendererOpenGLES3x;
        platform.level = GetGraphicsCaps().gles.level;
        ComputeShaderStoredKernel kernel;
        kernel.name = "CSAdd";
        // strlen leaves the terminating zero out of the stored code.
        kernel.code.assign(kAddSource, kAddSource + strlen(kAddSource));
        // Both blocks use binding 0 in the source without a clash, since uniform and storage
        // blocks have separate binding points.
        kernel.constantBuffers.push_back(ComputeShaderStoredResource{ "Params", 0, 0, kNoComputeCounter });
        kernel.randomWrites.push_back(ComputeShaderStoredResource{ "Out", 0, 0, kNoComputeCounter });
        platform.kernels.push_back(kernel);
        ComputeShaderStoredConstantBuffer params;
        params.name = "Params";
        // The value itself fills only the first 4 of these 16 bytes.
        params.byteSize = 16;
        params.params.push_back(ComputeShaderStoredParam{ "add", 0, 0, 1, 1 });
        platform.constantBuffers.push_back(params);
        return platform;
    }

    // Writes the shader into a file and loads it back; null when it failed.
    ComputeShader* LoadFromFile()
    {
        const char path[] = "mem:/data/compute.assets";
        {
            // The inner scope ends the use of the written shader before the file is read, so the
            // object returned below is the one that came from the file.
            ComputeShaderPtr written = MakeComputeShader();
            written->SetName("Adder");
            written->m_Platforms.push_back(AddPlatform());
            SerializedFileWriter writer;
            writer.AddObject(*written, 1);
            if (!writer.WriteToFile(path))
                return nullptr;
        }
        dynamic_array<int64_t> localIDs;
        dynamic_array<int32_t> instanceIDs;
        // The file was given one object, so any other number of instance IDs counts as a failed
        // load.
        if (ReadSceneOnLoadingThread(core::string(path), localIDs, instanceIDs) != 0 || instanceIDs.size() != 1)
            return nullptr;
        // Reading only produces the objects; they are woken here, before the lookup hands the
        // shader to the test.
        AwakeAsSceneLoad(instanceIDs);
        Object* loaded = FindObjectInMemory(instanceIDs[0]);
        // The type is tested before the cast, so an object of another class gives null.
        return loaded != nullptr && loaded->IsDerivedFrom(&TypeRecords::ComputeShader) ? static_cast<ComputeShader*>(loaded) : nullptr;
    }

    void Execute() { ExecuteCommandBuffer(buffer, *ShaderPassContext::GetGlobal(), &queue, false, nullptr); }

    // Starts from zeros and reads count 4-byte values from the start of the buffer.
    std::vector<uint32_t> ReadOut(size_t count)
    {
        std::vector<uint32_t> values(count, 0);
        device->GetComputeBufferData(kOutBuffer, values.data(), count * 4, 0);
        return values;
    }

    // Must stay above the recorder: members are constructed in the order they are declared, and
    // the recorder is given this buffer.
    RenderingCommandBuffer buffer{ kMemRenderer };
    CommandBufferTestRecorder record{ buffer };
    RenderNodeQueue queue{ kMemRenderer };
};

// Runs the same kernel twice, first with direct group counts and then with counts from a buffer,
// and tells the runs apart by the added value.
TEST_F(CommandBufferComputeOnGLES, AShaderLoadedFromAFileTakesItsValueAndBufferAndDispatches)
{
    ComputeShader* shader = LoadFromFile();
    ASSERT_NE(nullptr, shader);
    EXPECT_STREQ("Adder", shader->GetName());
    ASSERT_EQ(1u, shader->GetKernelCount());
    EXPECT_EQ(4u, shader->GetKernelResources(0).threadGroupSize[0]) << "the kernel's program was made from its stored code";

    // Eight 4-byte elements, room for two groups of four invocations.
    device->CreateComputeBuffer(kOutBuffer, 8, 4, 0);
    const int32_t id = shader->GetInstanceID();
    const uint32_t add = 100;
    // Put takes byte offsets, which must match those RunCommandBufferComputeRecord reads: the
    // shader's ID at 4, the name at 8, the byte count at 12 and the data from 16. Four bytes of
    // data make the record 20 bytes long.
    record.Begin(kCommandSetComputeValueParam, 20);
    record.Put(4, id).Put(8, Varnith::MakeFastPropertyName("add")).Put(12, int32_t(4)).Put(16, add);
    // For a buffer the kernel index is at 8, the name at 12 and the handle at 16.
    record.Begin(kCommandSetComputeBufferParam, 20);
    record.Put(4, id).Put(8, int32_t(0)).Put(12, Varnith::MakeFastPropertyName("Out")).Put(16, int32_t(kOutBuffer));
    // Naming no shader: skipped.
    record.Begin(kCommandDispatchCompute, 32);
    record.Put(4, int32_t(0)).Put(12, int32_t(1)).Put(16, int32_t(1)).Put(20, int32_t(1));
    record.Begin(kCommandDispatchCompute, 32);
    // Two groups of four give the indices 0 to 7, which with 100 added become 100 to 107. Nothing
    // is put at offset 24: a handle there would turn this into an indirect dispatch.
    record.Put(4, id).Put(8, int32_t(0)).Put(12, int32_t(2)).Put(16, int32_t(1)).Put(20, int32_t(1));
    Execute();
    EXPECT_EQ(std::vector<uint32_t>({ 100, 101, 102, 103, 104, 105, 106, 107 }), ReadOut(8));

    // From an argument buffer: one group of four with a new value.
    buffer.GetStream().clear();
    device->CreateComputeBuffer(kArgumentsBuffer, 3, 4, kComputeBufferIndirectArguments);
    // The group counts in x, y and z, which the indirect dispatch reads in place of those in the
    // record.
    const uint32_t groups[3] = { 1, 1, 1 };
    device->SetComputeBufferData(kArgumentsBuffer, groups, sizeof(groups), 0);
    const uint32_t added = 7;
    // Only the value is set again. The "Out" buffer set by the first execution is still in force,
    // as the shader keeps it.
    record.Begin(kCommandSetComputeValueParam, 20);
    record.Put(4, id).Put(8, Varnith::MakeFastPropertyName("add")).Put(12, int32_t(4)).Put(16, added);
    record.Begin(kCommandDispatchCompute, 32);
    // A non-zero handle at 24 selects the indirect dispatch, with the start within the buffer at
    // 28.
    record.Put(4, id).Put(8, int32_t(0)).Put(24, int32_t(kArgumentsBuffer)).Put(28, int32_t(0));
    Execute();
    // One group rewrites just the first four values, as 0 to 3 plus 7. The others keep 104 to 107
    // from the first run, which shows that the group count came from the buffer.
    EXPECT_EQ(std::vector<uint32_t>({ 7, 8, 9, 10, 104, 105, 106, 107 }), ReadOut(8));
    device->DestroyComputeBuffer(kArgumentsBuffer);
    device->DestroyComputeBuffer(kOutBuffer);
}
}
