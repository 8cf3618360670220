// Commands of the table that the client does not write: the skinning
// payload belongs to a module not built yet. Each is reported as not
// handled.
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#define GFX_WORKER_NOT_RUN_YET(name) \
    bool GfxDeviceWorker::Run##name() { return false; }
GFX_WORKER_NOT_RUN_YET(SkinMeshOnGpu)
#undef GFX_WORKER_NOT_RUN_YET
