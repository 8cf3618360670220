#pragma once
// RenderLoop: the per-camera object of the render-loop dispatcher. It holds
// the context of the render in progress (null between renders) and the
// camera's image-effect lists, which camera rendering manages and the
// image-effect chain runs.
#include "Runtime/Core/Containers/DynamicArray.h"

class Behaviour;
class RenderTexture;
struct RenderLoopContext;

// An image effect: the camera calls the callback with (behaviour, source,
// destination).
typedef void (*ImageFilterFunction)(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Behaviour* behaviour;
    ImageFilterFunction callback;
    bool transformsToLDR;
};

// The effects run after the opaque objects, and those run on the final image.
struct ImageFilters
{
    ImageFilters() : opaque(kMemNewDelete), final(kMemNewDelete) {}

    dynamic_array<ImageFilter> opaque;
    dynamic_array<ImageFilter> final;
};

struct RenderLoop
{
    ImageFilters& GetImageEffects() { return imageEffects; }

    RenderLoopContext* context = nullptr;
    ImageFilters imageEffects;
};

// An empty loop; the camera's constructor makes it.
RenderLoop* CreateRenderLoop();
// Frees the lists and the loop; null is ignored.
void DeleteRenderLoop(RenderLoop* loop);
