/*
 * Runs one image-effect chain of a camera's render between two camera events and points the camera
 * at the chain's result. The new target is set before the fresh setup, and the closing event fires
 * last, so whatever it runs finds the camera set up again.
 */
#include "Runtime/Rendering/RenderLoops/RenderImageEffects.h"

#include "Runtime/Rendering/Blit/ImageFilterChain.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// The camera events around the two chains.
enum : int32_t
{
    kImageEffectsEventBeforeOpaque = 12,
    kImageEffectsEventAfterOpaque = 13,
    kImageEffectsEventBefore = 18,
    kImageEffectsEventAfter = 19
};
}

void RenderImageEffects(RenderLoop& loop, bool opaque)
{
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    Camera* camera = loop.context != nullptr ? loop.context->camera : nullptr;
    // Without a pass context or a render in progress, neither the events nor the chain run and the
    // camera keeps its current target.
    if (context == nullptr || camera == nullptr)
        return;
    RenderNodeQueue* queue = loop.context->commandBufferNodeQueue;
    FireCameraEvent(camera, opaque ? kImageEffectsEventBeforeOpaque : kImageEffectsEventBefore, *context, queue);
    const ImageFilters& filters = loop.GetImageEffects();
    camera->SetCurrentTargetTexture(opaque ? ImageFilterChain::RenderOpaqueFilters(filters.opaque) : ImageFilterChain::RenderFinalFilters(filters.final));
    camera->SetupRenderFresh(*context, kCameraSetupViewport);
    FireCameraEvent(camera, opaque ? kImageEffectsEventAfterOpaque : kImageEffectsEventAfter, *context, queue);
}
