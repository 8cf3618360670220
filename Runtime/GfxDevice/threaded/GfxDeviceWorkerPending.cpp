// Commands of the table that the client does not write: fill jobs and
// dynamic mesh batches run on the client itself (their payloads point into
// the caller's memory), and the skinning payload belongs to a module not
// built yet. Each is reported as not handled.
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#define GFX_WORKER_NOT_RUN_YET(name) \
    bool GfxDeviceWorker::Run##name() { return false; }
GFX_WORKER_NOT_RUN_YET(ScheduleBufferFillJobs)
GFX_WORKER_NOT_RUN_YET(ScheduleChunkFillJobs)
GFX_WORKER_NOT_RUN_YET(BeginDynamicMeshBatch)
GFX_WORKER_NOT_RUN_YET(AppendDynamicMeshBatch)
GFX_WORKER_NOT_RUN_YET(EndDynamicMeshBatch)
GFX_WORKER_NOT_RUN_YET(SkinMeshOnGpu)
#undef GFX_WORKER_NOT_RUN_YET
