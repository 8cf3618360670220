// Walks every device operation through a threaded client without a back end
// (what it records) and a non-threaded client over a back end that notes every
// call (what it forwards), and checks both against the operation list's
// handling column.
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <cstring>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace
{
template<class T>
T NeutralAnswer()
{
    if constexpr (std::is_reference_v<T>)
    {
        static std::remove_cv_t<std::remove_reference_t<T> > value{};
        return value;
    }
    else if constexpr (!std::is_void_v<T>)
        return T{};
}

// A back end that notes the name of every operation called on it and
// answers neutrally; objects it makes are all one inert block, so the client
// has a back-end object to pass on.
class EveryCallDevice : public GfxThreadableDevice
{
public:
    EveryCallDevice() { SetRenderer(kGfxRendererNull); }

    template<class T>
    T Answer(const char* name)
    {
        // Forwarded surface operations write into the block; the back
        // buffer's depth surface stays a depth surface.
        if constexpr (std::is_same_v<T, RenderSurfaceBase*>)
            if (strcmp(name, "GetBackBufferDepthSurface") == 0)
                return &m_BackBufferDepth;
        if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, DynamicVBO*>)
            return reinterpret_cast<T>(m_Objects);
        else
            return NeutralAnswer<T>();
    }

#define EVERY_CALL_OPERATION(ret, name, params, handling) \
    ret name params override                              \
    {                                                     \
        calls.insert(#name);                              \
        return Answer<ret>(#name);                             \
    }
    GFX_DEVICE_OPERATIONS(EVERY_CALL_OPERATION, EVERY_CALL_OPERATION)
#undef EVERY_CALL_OPERATION

    void OnDeviceCreated(bool) override {}
    void BindPreparedPrograms(const PreparedProgramStages&) override { calls.insert("BindPreparedPrograms"); }

    std::set<std::string> calls;

private:
    alignas(64) uint8_t m_Objects[1024] = {};
    RenderSurfaceBase m_BackBufferDepth = {};
};

template<class Function>
struct NoOpFunction;
template<class R, class... A>
struct NoOpFunction<R(A...)>
{
    static R Call(A...) { return NeutralAnswer<R>(); }
};

// Makes the arguments of one operation: client proxies where the client
// reads its own records, a property sheet with a property, a zeroed scratch
// block for everything else passed by pointer or reference, 1 for numbers.
class ArgumentMaker
{
public:
    ArgumentMaker(GfxDeviceClient& client, GfxDevice& other, const std::string& operation)
        : m_Client(client), m_Other(other), m_Operation(operation)
    {
        m_Sheet.SetFloat(1, 2.0f);
    }
    ~ArgumentMaker() { ReleaseAll(); }

    template<class P>
    P Make()
    {
        typedef std::remove_cv_t<std::remove_reference_t<P> > T;
        if constexpr (std::is_same_v<P, RenderSurfaceHandle&>)
        {
            const bool handle = m_Operation.find("HandleRecord") != std::string::npos;
            m_Slots.push_back({ handle ? m_Client.AllocateHandleRecord() : m_Client.AllocateSurfaceRecord(true), nullptr, handle });
            m_Slots.back().original = m_Slots.back().slot;
            return m_Slots.back().slot;
        }
        else if constexpr (std::is_reference_v<P>)
        {
            if constexpr (std::is_same_v<T, ShaderPropertySheet>)
                return m_Sheet;
            else if constexpr (std::is_same_v<T, GfxDevice>)
                return m_Other;
            else
                return *reinterpret_cast<T*>(m_Scratch);
        }
        else if constexpr (std::is_same_v<T, GfxBuffer*>)
            return NewBuffer();
        else if constexpr (std::is_same_v<T, RenderSurfaceBase*> || std::is_same_v<T, const RenderSurfaceBase*>)
            return NewSurface();
        else if constexpr (std::is_same_v<T, ComputeProgramHandle*>)
            return Keep(m_Programs, m_Client.CreateComputeProgram(m_Scratch, 4));
        else if constexpr (std::is_same_v<T, GpuSkinPoseBuffer*>)
            return Keep(m_Poses, m_Client.CreateSkinPoseBuffer());
        else if constexpr (std::is_same_v<T, GpuProgram*>)
            return nullptr;
        // The client's own proxy: it takes any declaration for one of them.
        else if constexpr (std::is_same_v<T, VertexDeclaration*>)
            return m_Client.GetVertexDeclaration(VertexChannelLayout{});
        else if constexpr (std::is_same_v<T, GfxDeviceAsyncCommandArgs**>)
            return m_AsyncList;
        else if constexpr (std::is_same_v<T, const char*>)
            return "name";
        // Chunk fill jobs read the scratch on the job threads: their fence
        // lies outside it, and is waited for before the scratch goes.
        else if constexpr (std::is_same_v<T, JobFence*>)
            return &m_Fence;
        else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T> >)
            return &NoOpFunction<std::remove_pointer_t<T> >::Call;
        else if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(m_Scratch);
        else if constexpr (std::is_same_v<T, bool>)
            return true;
        else if constexpr (std::is_enum_v<T>)
            return T{};
        else
            return T(1);
    }

    // Takes ownership of what a creating operation handed out.
    template<class R>
    void KeepResult(R result)
    {
        if constexpr (std::is_same_v<R, GfxBuffer*>)
            Keep(m_Buffers, result);
        else if constexpr (std::is_same_v<R, ComputeProgramHandle*>)
            Keep(m_Programs, result);
        else if constexpr (std::is_same_v<R, GpuSkinPoseBuffer*>)
            Keep(m_Poses, result);
        else if constexpr (std::is_same_v<R, DynamicVBO*>)
        {
            // The client's own buffer, made under the client's label.
            if (result != nullptr)
            {
                void* memory = dynamic_cast<void*>(result);
                result->~DynamicVBO();
                FreeWithLabel(memory, kMemGfxDevice);
            }
        }
        else if constexpr (std::is_same_v<R, RenderSurfaceBase*>)
        {
            if (m_Operation == "AllocateHandleRecord")
                m_Slots.push_back({ result, result, true });
            else if (m_Operation == "AllocateSurfaceRecord" || m_Operation.rfind("CreateRender", 0) == 0)
                Keep(m_Surfaces, result);
        }
    }

    // Gives a buffer a write block, as EndBufferWrite expects.
    void BeginWrites()
    {
        for (GfxBuffer* buffer : m_Buffers)
            m_Client.BeginBufferWrite(buffer, 0, 0);
    }

private:
    struct Slot
    {
        RenderSurfaceBase* slot;
        RenderSurfaceBase* original;
        bool handleRecord;
    };

    template<class T>
    T Keep(std::vector<T>& list, T value)
    {
        if (value != nullptr)
            list.push_back(value);
        return value;
    }

    GfxBuffer* NewBuffer()
    {
        const GfxBufferDesc desc = { 16, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 4 };
        return Keep(m_Buffers, m_Client.CreateBuffer(desc, nullptr, 0));
    }

    RenderSurfaceBase* NewSurface() { return Keep(m_Surfaces, m_Client.AllocateSurfaceRecord(true)); }

    // A threaded client leaves every record to the worker, which frees it
    // when it runs the delete command; a forwarding client frees it in the
    // deleting operation itself.
    void ReleaseAll()
    {
        WaitForJobFence(m_Fence);
        const bool threaded = m_Client.IsThreaded();
        for (GfxBuffer* buffer : m_Buffers)
        {
            ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(buffer);
            FreeWithLabel(proxy->writeBlock, kMemGfxThread);
            proxy->writeBlock = nullptr;
            if (m_Operation != "DeleteBuffer")
                m_Client.DeleteBuffer(buffer);
            if (threaded)
                DeleteWithLabel(proxy, kMemGfxThread);
        }
        for (const Slot& slot : m_Slots)
        {
            if (slot.handleRecord)
                FreeWithLabel(slot.slot, kMemGfxDevice);
            else if (threaded || slot.slot != nullptr)
                m_Surfaces.push_back(slot.original);
        }
        const bool surfaceConsumed = !threaded && m_Operation == "FreeSurfaceRecord";
        for (RenderSurfaceBase* surface : m_Surfaces)
            if (threaded)
                FreeWithLabel(surface, kMemGfxThread);
            else if (!surfaceConsumed)
                m_Client.FreeSurfaceRecord(surface);
        for (ComputeProgramHandle* program : m_Programs)
            if (threaded)
                DeleteWithLabel(AsComputeProgramProxy(program), kMemGfxThread);
            else if (m_Operation != "DestroyComputeProgram")
                m_Client.DestroyComputeProgram(program);
        for (GpuSkinPoseBuffer* pose : m_Poses)
            if (threaded)
                DeleteWithLabel(AsSkinPoseProxy(pose), kMemGfxThread);
            else if (m_Operation != "DeleteSkinPoseBuffer")
                m_Client.DeleteSkinPoseBuffer(pose);
    }

    GfxDeviceClient& m_Client;
    GfxDevice& m_Other;
    std::string m_Operation;
    ShaderPropertySheet m_Sheet;
    alignas(64) uint8_t m_Scratch[16384] = {};
    JobFence m_Fence;
    std::vector<GfxBuffer*> m_Buffers;
    std::vector<RenderSurfaceBase*> m_Surfaces;
    std::vector<ComputeProgramHandle*> m_Programs;
    std::vector<GpuSkinPoseBuffer*> m_Poses;
    std::deque<Slot> m_Slots;
    GfxDeviceAsyncCommandArgs m_AsyncArgs;
    GfxDeviceAsyncCommandArgs* m_AsyncList[1] = { &m_AsyncArgs };
};

// Calls one operation on the client with made arguments; setUp runs after
// the arguments exist and before the call.
template<class R, class... Args, class SetUp>
void CallOperation(GfxDeviceClient& client, ArgumentMaker& maker, R (GfxDevice::*operation)(Args...), SetUp setUp)
{
    std::tuple<Args...> arguments{ maker.Make<Args>()... };
    setUp();
    GfxDevice& device = client;
    std::apply([&](auto&&... values) {
        if constexpr (std::is_void_v<R>)
            (device.*operation)(std::forward<decltype(values)>(values)...);
        else
            maker.KeepResult((device.*operation)(std::forward<decltype(values)>(values)...));
    }, arguments);
}

struct WalkedOperation
{
    const char* name;
    GfxClientHandling handling;
    void (*call)(GfxDeviceClient& client, ArgumentMaker& maker, const std::function<void()>& setUp);
};

const std::vector<WalkedOperation>& WalkedOperations()
{
    static const std::vector<WalkedOperation> operations = {
#define WALKED_OPERATION(ret, name, params, handling) \
    { #name, kGfxClientHandling##handling, [](GfxDeviceClient& client, ArgumentMaker& maker, const std::function<void()>& setUp) { CallOperation(client, maker, &GfxDevice::name, setUp); } },
        GFX_DEVICE_OPERATIONS(WALKED_OPERATION, WALKED_OPERATION)
#undef WALKED_OPERATION
    };
    return operations;
}

bool IsRecorder(GfxClientHandling handling)
{
    return handling == kGfxClientHandlingSerialize || handling == kGfxClientHandlingThreaded || handling == kGfxClientHandlingEither;
}

void DestroyClient(GfxDevice* device)
{
    // The whole object's address, taken while it still is one.
    void* memory = dynamic_cast<void*>(device);
    device->~GfxDevice();
    FreeWithLabel(memory, kMemGfxDevice);
}

TEST(GfxDeviceClientHandling, ARecordingClientRecordsExactlyTheRecorders)
{
    // Recorders that record nothing themselves or that a client without a
    // back end or worker cannot record yet: a buffer write hands out a block
    // that its end records, program creation has nobody to create for, a
    // fill-job wait is for a handle the client never handed out, the
    // skinning payload is laid out by a module not built, chunks belong to
    // the threaded dynamic vertex buffer, and fence queries and waits write
    // nothing.
    const std::set<std::string> notRecorded = { "BeginBufferWrite", "CreateGpuProgram", "DestroyGpuProgram", "WaitBufferFillJob", "SkinMeshOnGpu",
        "GetNextCPUFence", "WaitOnCPUFence" };
    // Operations recorded under another command's id.
    const std::map<std::string, std::string> recordedAs = { { "PresentFrame", "PresentFrameWithVSync" },
        { "AcquireApiContext", "WorkerGivesUpApiContext" }, { "ReleaseApiContext", "WorkerTakesApiContext" } };
    ConsoleCapture console;
    LogCapture log(LogCapture::kAllowErrors);
    GfxDeviceClient* client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless | kGfxClientThreaded));
    ASSERT_NE(nullptr, client);
    EveryCallDevice other;
    ThreadedStreamBuffer& stream = client->GetCurrentStream();
    EXPECT_EQ(230u, WalkedOperations().size() + 2) << "every table slot but the destructor pair";
    for (const WalkedOperation& operation : WalkedOperations())
    {
        ArgumentMaker maker(*client, other, operation.name);
        uint32_t before = 0;
        operation.call(*client, maker, [&] {
            if (std::string(operation.name) == "EndBufferWrite")
                maker.BeginWrites();
            before = stream.GetWritePosition();
        });
        const uint32_t after = stream.GetWritePosition();
        const GfxCommandInfo* first = nullptr;
        if (after != before)
        {
            int32_t id = 0;
            memcpy(&id, stream.GetReadBuffer() + before, sizeof(id));
            first = FindGfxCommand(id);
        }
        const std::string expected = recordedAs.count(operation.name) != 0 ? recordedAs.at(operation.name) : operation.name;
        const bool recordedItself = first != nullptr && expected == first->name;
        if (IsRecorder(operation.handling) && notRecorded.count(operation.name) == 0)
            EXPECT_TRUE(recordedItself) << operation.name << " recorded " << (first != nullptr ? first->name : "nothing");
        else
            EXPECT_FALSE(recordedItself) << operation.name << " is not a recorder";
    }
    EXPECT_TRUE(client->IsSerializing()) << "the API context was given back";
    DestroyClient(client);
    SetGfxThreadingState(0);
}

TEST(GfxDeviceClientHandling, AForwardingClientForwardsExactlyWhatTheBackEndRuns)
{
    // Fences and the API-context hand-over exist only with a render thread;
    // fill jobs are the client's own (their writes reach the back end); the reserved hook
    // asks the registered back end, which this test does not register; the
    // worker's statistics are the back end's own without a render thread.
    const std::set<std::string> notForwarded = { "PullWorkerStats", "InsertCPUFence", "GetNextCPUFence", "WaitOnCPUFence", "AcquireApiContext", "ReleaseApiContext",
        "ScheduleBufferFillJobs", "ScheduleChunkFillJobs", "ReservedHook" };
    // Answered from the back end without a render thread.
    const std::set<std::string> askTheBackEnd = { "PresentsAtLoopEnd" };
    // A threadable back end takes the programs prepared.
    const std::map<std::string, std::string> forwardedAs = { { "SetShadersMainThread", "BindPreparedPrograms" } };
    LogCapture log(LogCapture::kAllowErrors);
    EveryCallDevice backend;
    EveryCallDevice other;
    void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
    GfxDeviceClient* client = new (memory) GfxDeviceClient(kMemGfxDevice, false, kGfxClientNoWorker, 0);
    client->SetRealDevice(&backend);
    for (const WalkedOperation& operation : WalkedOperations())
    {
        ArgumentMaker maker(*client, other, operation.name);
        operation.call(*client, maker, [&] {
            if (std::string(operation.name) == "EndBufferWrite")
                maker.BeginWrites();
            backend.calls.clear();
        });
        const bool forwarded = backend.calls.count(forwardedAs.count(operation.name) != 0 ? forwardedAs.at(operation.name) : operation.name) != 0;
        const bool forwarding = operation.handling != kGfxClientHandlingCached && operation.handling != kGfxClientHandlingBase;
        if ((forwarding && notForwarded.count(operation.name) == 0) || askTheBackEnd.count(operation.name) != 0)
            EXPECT_TRUE(forwarded) << operation.name << " was not forwarded";
        else
            EXPECT_FALSE(forwarded) << operation.name << " reached the back end";
    }
    DestroyClient(client);
}
}

#pragma GCC diagnostic pop
