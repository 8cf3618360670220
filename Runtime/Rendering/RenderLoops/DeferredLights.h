#pragma once
// The light pass of the deferred loops: every visible light adds into the
// lighting target over its volume (a view-ray quad for directional lights
// and volumes that span the view, a sphere for point lights, a pyramid for
// spot lights), restricted by the stencil to G-buffer pixels of the layers
// it lights. Point and spot lights wholly between the clip planes mark
// their volume in the stencil first.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Objects/Modules/LightModule.h"

class Camera;
class DeferredRenderLoop;
class GfxDevice;
class Material;
class RenderTexture;
struct RenderSurfaceBase;
struct ShaderPassContext;

// The lights that draw, the main light apart (drawn last).
struct DeferredLightList
{
    DeferredLightList() : entries(kMemTempAlloc), mainLight(nullptr) {}
    dynamic_array<const DeferredLight*> entries;
    const DeferredLight* mainLight;
};
void CollectDeferredLights(const DeferredLightsView& view, DeferredLightList& out);

// How a light's volume is drawn.
struct LightVolumeDraw
{
    bool asQuad;
    // The volume holds the camera but not the far plane: back faces with
    // compare greater.
    bool cameraInside;
    bool volumeMarking;
    GfxDepthState depth;
    int32_t cullMode;
};
LightVolumeDraw ClassifyLightVolume(const DeferredLight& light);
// Multiply (2, 0) into an LDR target, add (1, 1) into an HDR one.
void GetDeferredLightBlend(bool hdr, int32_t& source, int32_t& destination);

// The three light meshes by name from the built-in resources, looked up
// once; null while missing.
class Mesh;
struct LightVolumeMeshes
{
    Mesh* icosahedron;
    Mesh* icosphere;
    Mesh* pyramid;
};
const LightVolumeMeshes& GetLightVolumeMeshes();

// The light's geometry: its screen rectangle as a view-ray quad, or its
// mesh at the light's matrix.
void DrawLightVolume(GfxDevice& device, const Camera& camera, const DeferredLight& light, bool asQuad, uint32_t channels);
// The marking pass of the built-in stencil-write material with the given
// reference; colour writes off until EndStencilVolumeMarking.
void SetStencilVolumeMarking(GfxDevice& device, ShaderPassContext& context, uint32_t reference, bool hasExcludedLayers);
void EndStencilVolumeMarking(GfxDevice& device);

// Where and how one light draws: the deferred shader's pass 0 blending by
// the camera's HDR, or the legacy lighting shader's pass by HDR with the
// blend its pass states.
struct DeferredLightTarget
{
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    int32_t pass;
    bool setBlend;
};
struct QualitySetting;
// One light: keywords, matrices and values, shadows, volume marking and its
// passes (two for bake modes other than 0 and 1).
void RenderDeferredLight(DeferredRenderLoop& loop, const DeferredLight& light, const QualitySetting* quality, const DeferredLightTarget& target,
    const Vector4f& shadowFade, Material& material, ShaderPassContext& context);
// The current quality level; null without quality settings.
const QualitySetting* GetCurrentQualityLevel();

// Every entry, then the main light, between camera events 6 and 7; the
// lighting target null is the camera target.
void RenderDeferredLights(DeferredRenderLoop& loop, const DeferredLightList& list, RenderTexture* lightingTarget, const Vector4f& shadowFade,
    RenderSurfaceBase* depth, Material& material, ShaderPassContext& context);
