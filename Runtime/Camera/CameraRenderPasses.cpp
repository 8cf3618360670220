/*
 * Holds one process-wide pointer to the pass table, neither copied nor owned, with no locking.
 */
#include "Runtime/Camera/CameraRenderPasses.h"

namespace
{
const CameraRenderPasses* s_CameraRenderPasses = nullptr;
}

const CameraRenderPasses* GetCameraRenderPasses()
{
    return s_CameraRenderPasses;
}

void SetCameraRenderPasses(const CameraRenderPasses* passes)
{
    s_CameraRenderPasses = passes;
}
