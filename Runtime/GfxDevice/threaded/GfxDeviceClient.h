#pragma once
// The device the engine talks to when its calls must be able to run on a
// render thread. Every operation is handled one of four ways: recorded as a
// command for the render thread's worker, forwarded to the back end on the
// calling thread, answered from the client's own copy of the state, or run
// on the back end while the client holds its API context; the operation
// list's handling column says which. Threaded clients record, non-threaded
// ones forward, and a headless client has no back end at all.
#include <cstring>
#include <map>
#include <type_traits>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"

class GfxDeviceWorker;
class GfxDisplayList;
class ThreadedDisplayList;
class ThreadedVertexDeclarationCache;

enum GfxClientCreationFlags : uint32_t
{
    kGfxClientThreaded = 0x01,
    kGfxClientBackendFlag = 0x02,
    kGfxClientDirect = 0x04,
    kGfxClientHeadless = 0x08,
    kGfxClientWorkerWithoutThread = 0x10,
    kGfxClientNoWorker = 0x20
};

// A device for the renderer under the flags: the back end itself (0x04), a
// headless client (0x08) or a client in front of a new back end. Null, with
// the threading state back at 0 and nothing left behind, when the back end
// cannot be made or the flags ask for a back end without a worker to make it.
GfxDevice* CreateClientGfxDevice(int32_t renderer, uint32_t flags);

// Where the client's recorders write: the live queue (level 0) or a display
// list's recording stream (level 1), with what that level has bound.
struct GfxRecordingLevel
{
    ThreadedStreamBuffer* stream = nullptr;
    int32_t userStateValue = 0;
    bool shadersSet = false;
    bool programBound[kShaderStageCount] = {};
    // A recorded command whose effect must not be repeated: the list is
    // played once and dropped.
    bool notReusable = false;
    // Lists called inside the recording, each with a reference that the
    // finished list keeps.
    dynamic_array<ThreadedDisplayList*> calledLists;
    // Values taken from a property sheet, refreshed at every call.
    DisplayListPatchInfo patches;
};

template<size_t Size>
struct ClientDescriptorLess
{
    bool operator()(const void* a, const void* b) const { return memcmp(a, b, Size) < 0; }
};

class GfxDeviceClient : public GfxDevice
{
public:
    GfxDeviceClient(MemoryLabel label, bool threaded, uint32_t flags, uint32_t liveQueueSize);
    ~GfxDeviceClient() override;

    // Remembers the back end and takes its identity.
    void SetRealDevice(GfxDevice* device);
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serialize; }
    ThreadedStreamBuffer& GetCurrentStream() { return *m_CurrentLevel->stream; }
    uint32_t GetCreationFlags() const { return m_Flags; }

    // Every operation the handling column does not leave to the base.
#define GFX_CLIENT_DECLARE(ret, name, params, handling) GFX_CLIENT_DECLARE_##handling(ret, name, params)
#define GFX_CLIENT_DECLARE_OVERRIDE(ret, name, params) ret name params override;
#define GFX_CLIENT_DECLARE_Serialize GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_Threaded GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_Either GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_Cached GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_Forward GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_HandOver GFX_CLIENT_DECLARE_OVERRIDE
#define GFX_CLIENT_DECLARE_Base(ret, name, params)
    GFX_DEVICE_OPERATIONS(GFX_CLIENT_DECLARE, GFX_CLIENT_DECLARE)
#undef GFX_CLIENT_DECLARE
#undef GFX_CLIENT_DECLARE_OVERRIDE
#undef GFX_CLIENT_DECLARE_Serialize
#undef GFX_CLIENT_DECLARE_Threaded
#undef GFX_CLIENT_DECLARE_Either
#undef GFX_CLIENT_DECLARE_Cached
#undef GFX_CLIENT_DECLARE_Forward
#undef GFX_CLIENT_DECLARE_HandOver
#undef GFX_CLIENT_DECLARE_Base

    // Display lists. Serialize-kind calls between BeginRecording and
    // EndRecording go into a recording; EndRecording plays it once and hands
    // it out (one reference) unless it may not be repeated. One recording
    // at a time: a second BeginRecording is refused.
    bool BeginRecording();
    bool EndRecording(GfxDisplayList** list, const ShaderPropertySheet& sheet);
    void ResetRecordingLevel();
    bool IsRecording() const { return m_RecordingDepth != 0; }
    // Adds the list's commands to the current stream, or plays them at once
    // when not serializing.
    void CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet& sheet);

    int32_t GetScissorState() const { return m_ScissorEnabled; }
    uint32_t GetLastCPUFence() const { return m_LastCPUFence; }

private:
    // Writes its chunk commands into the current stream.
    friend class ThreadedDynamicVBO;

    // Records the command (its payload written by write, published when the
    // table says so) when record is set, else runs forward on the back end;
    // without a back end nothing happens.
    template<class Write, class Forward>
    void Handle(bool record, GfxCommand id, Write write, Forward forward)
    {
        if (record)
        {
            WriteCommand(id);
            write(m_Writer);
            if (GfxCommandPublishOf(id) == kGfxPublishYes)
                m_Writer.Publish();
        }
        else if (m_RealDevice != nullptr)
            forward(*m_RealDevice);
    }
    // A command the client waits for: recorded, published and waited on
    // while serializing, else run forward on the back end. Refused, with an
    // error logged and nothing written, while a display list is recorded:
    // nobody would run it while the client waits.
    template<class Write, class Forward>
    void RoundTrip(GfxCommand id, Write write, Forward forward)
    {
        if (!m_Serialize)
        {
            if (m_RealDevice != nullptr)
                forward(*m_RealDevice);
            return;
        }
        if (RefuseRoundTripWhileRecording(id))
            return;
        WriteCommand(id);
        write(m_Writer);
        m_Writer.Publish();
        WaitForCompletion();
    }
    bool RefuseRoundTripWhileRecording(GfxCommand id);
    // True when a render thread reads the live queue, so waits end.
    bool HasRenderThread() const;
    void WaitForCompletion();
    bool RecordsEither() const { return m_Threaded || m_Serialize; }
    // The handle behind a constant-buffer id the client handed out; null for
    // an id it does not know. Take also forgets the id.
    ClientConstantBufferHandle* FindConstantBufferHandle(ComputeBufferID id) const;
    ClientConstantBufferHandle* TakeConstantBufferHandle(ComputeBufferID id);
    // Asks the back end while holding its API context.
    template<class Ask, class Answer = std::invoke_result_t<Ask, GfxDevice&> >
    Answer HandOver(Ask ask)
    {
        if (m_RealDevice == nullptr)
            return Answer();
        AcquireApiContext();
        Answer answer = ask(*m_RealDevice);
        ReleaseApiContext();
        return answer;
    }
    void WriteName(GfxCommand id, const void* object, const char* name);
    // A forwarded draw's streams with their back-end buffers; false, with an
    // error logged, for more streams than a forwarded draw carries.
    bool BackendStreams(const VertexStreamSource* streams, int32_t count, VertexStreamSource* backendStreams);
    // The back end's declaration for a proxy, made on first use and kept.
    VertexDeclaration* BackendDeclaration(VertexDeclaration* declaration);
    void WriteStreams(const VertexStreamSource* streams, int32_t count);
    void RecordPresent(int32_t vsyncInterval);
    // Writes a command into the current stream.
    GfxCommandWriter& Writer() { return m_Writer; }
    // Writes a command into the current stream; a command whose effect must
    // not be repeated marks the recording not reusable.
    void WriteCommand(GfxCommand id);
    void RecordBufferData(const void* data, size_t length, bool byReference) { m_Writer.WriteBufferData(data, length, byReference); }
    ClientSurfaceRecord* NewSurfaceRecord(bool colorSurface, MemoryLabel label);
    void CopySurfaceDescription(RenderSurfaceBase& destination, const RenderSurfaceBase& source);
    void SetPendingResolve(RenderSurfaceBase* surface, int32_t state);
    void MarkReplacedTargets(const RenderTargetSetup& setup);
    void CheckTargetDimensions();
    bool IsCollectingStats() const { return m_Stats.collecting; }
    int32_t TargetDimension(bool width);
    // Runs a base update of the client's own state; the base's nested calls
    // (the view-projection update) are not recorded, the back end repeats
    // them when it replays the outer command.
    template<class Update>
    void UpdateOwnCopy(Update update)
    {
        m_UpdatingOwnCopy = true;
        update();
        m_UpdatingOwnCopy = false;
    }
    template<class Record, class Map, class Descriptor>
    Record* FindOrAddStateRecord(Map& map, const Descriptor& descriptor, bool& added);

    template<size_t Size>
    using StateMap = std::map<const void*, void*, ClientDescriptorLess<Size>, stl_allocator<std::pair<const void* const, void*>, kMemGfxThread> >;

    uint32_t m_Flags;
    GfxDeviceWorker* m_Worker;
    GfxDevice* m_RealDevice;
    bool m_Threaded;
    bool m_Serialize;
    int32_t m_RecordingDepth;
    GfxRecordingLevel m_Levels[2];
    GfxRecordingLevel* m_CurrentLevel;
    GfxCommandWriter m_Writer;
    StateMap<sizeof(GfxBlendState)> m_BlendStates;
    StateMap<sizeof(GfxDepthState)> m_DepthStates;
    StateMap<sizeof(GfxStencilState)> m_StencilStates;
    StateMap<sizeof(GfxRasterState)> m_RasterStates;
    RectInt m_Viewport;
    RectInt m_ScissorRect;
    int32_t m_ScissorEnabled;
    RenderSurfaceBase* m_ActiveColors[kMaxColorRenderTargets];
    RenderSurfaceBase* m_ActiveDepth;
    int32_t m_ActiveColorCount;
    bool m_RandomWriteTargetBound;
    std::map<ComputeBufferID, ClientConstantBufferHandle*, std::less<ComputeBufferID>,
        stl_allocator<std::pair<const ComputeBufferID, ClientConstantBufferHandle*>, kMemGfxThread> > m_ConstantBuffers;
    int32_t m_ApiContextNesting;
    uint32_t m_LastCPUFence;
    // Where the stream stood just after the last fence was written.
    uint32_t m_LastFenceWritePosition = 0;
    uint32_t m_DeviceCacheKey;
    int32_t m_PresentCount;
    bool m_PresentPending;
    bool m_Wireframe;
    bool m_SRGBWrite;
    bool m_UpdatingOwnCopy = false;
    ThreadedVertexDeclarationCache* m_VertexDeclarations;
};
