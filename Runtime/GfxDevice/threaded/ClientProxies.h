#pragma once
// The records the client hands out at once for objects the back end makes
// later: the command stream carries pointers to them and the side that runs
// the creating command fills their back-end slot.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

struct ThreadedBuffer : GfxBuffer
{
    // The temporary block of a BeginBufferWrite, null otherwise.
    void* writeBlock = nullptr;
    uint64_t writeOffset = 0;
    uint64_t writeSize = 0;
    GfxBuffer* realBuffer = nullptr;
};

enum ClientPendingResolve : int32_t
{
    kPendingResolveNone = 0,
    kPendingResolveCleared = 1,
    kPendingResolveRenderedInto = 2,
    kPendingResolveBoundAway = 3
};

struct ClientSurfaceRecord : RenderSurfaceBase
{
    RenderSurfaceBase* backendSurface;
    int32_t spare;
    int32_t pendingResolve;
};
static_assert(sizeof(ClientSurfaceRecord) == 48, "the client's surface records are 48 bytes");

// The back-end surface of a client record; null for a null record.
inline RenderSurfaceBase* BackendSurfaceOf(RenderSurfaceBase* record)
{
    return record != nullptr ? static_cast<ClientSurfaceRecord*>(record)->backendSurface : nullptr;
}

// One record per distinct descriptor; the back-end state is filled by
// whichever side runs the creating command.
template<class Descriptor, class DeviceState>
struct ClientStateRecord
{
    Descriptor descriptor;
    const DeviceState* backendState;
};

typedef ClientStateRecord<GfxBlendState, DeviceBlendState> ClientBlendStateRecord;
typedef ClientStateRecord<GfxDepthState, DeviceDepthState> ClientDepthStateRecord;
typedef ClientStateRecord<GfxStencilState, DeviceStencilState> ClientStencilStateRecord;
typedef ClientStateRecord<GfxRasterState, DeviceRasterState> ClientRasterStateRecord;

// A skin-pose buffer handed out by the client, passed through the interface
// as a GpuSkinPoseBuffer pointer.
struct ThreadedGPUSkinPoseBuffer
{
    int32_t boneCount = 0;
    GpuSkinPoseBuffer* realBuffer = nullptr;
};

// A compute program handed out by the client, passed through the interface
// as a ComputeProgramHandle pointer.
struct ClientComputeProgramHandle
{
    ComputeProgramHandle* backendProgram = nullptr;
};

// A compute constant buffer handed out by the client under an id of its own:
// the back end's id for it, filled by whichever side makes it, and the size
// it is made with.
struct ClientConstantBufferHandle
{
    ComputeBufferID backendBuffer = 0;
    uint32_t size = 0;
};

inline ThreadedGPUSkinPoseBuffer* AsSkinPoseProxy(GpuSkinPoseBuffer* buffer)
{
    return reinterpret_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
}

inline ClientComputeProgramHandle* AsComputeProgramProxy(ComputeProgramHandle* program)
{
    return reinterpret_cast<ClientComputeProgramHandle*>(program);
}

// The back-end buffer of a buffer proxy; null for a null proxy.
inline GfxBuffer* BackendBufferOf(GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedBuffer*>(buffer)->realBuffer : nullptr;
}
