/*
 * Dispatches one camera event, with callbacks before command buffers, so that the buffers run on
 * whatever state the callbacks leave behind.
 */
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"

void FireCameraEvent(Camera* camera, int32_t event, ShaderPassContext& context, RenderNodeQueue* queue)
{
    if (camera == nullptr)
        return;
    switch (event)
    {
        // Callback numbers don't follow event order: events 10, 16 and 17 pass 1, 0 and 2.
        case kCameraEventBeforeForwardOpaque:
            camera->InvokeRenderEventCallbacks(1);
            break;
        case kCameraEventBeforeForwardTransparent:
            camera->InvokeRenderEventCallbacks(0);
            break;
        case kCameraEventAfterForwardTransparent:
            camera->InvokeRenderEventCallbacks(2);
            break;
        default:
            break;
    }
    camera->GetCommandBuffers().Execute(event, 0xFFFFFFFFu, context, queue);
}
