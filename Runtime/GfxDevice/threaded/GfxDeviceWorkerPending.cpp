// Commands of the table that the client does not write yet (their payloads
// belong to the fill jobs, mesh batches and skinning): each is reported as not handled.
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#define GFX_WORKER_NOT_RUN_YET(name) \
    bool GfxDeviceWorker::Run##name() { return false; }
GFX_WORKER_NOT_RUN_YET(ScheduleBufferFillJobs)
GFX_WORKER_NOT_RUN_YET(ScheduleChunkFillJobs)
GFX_WORKER_NOT_RUN_YET(AppendDynamicMeshBatch)
GFX_WORKER_NOT_RUN_YET(SkinMeshOnGpu)
#undef GFX_WORKER_NOT_RUN_YET
