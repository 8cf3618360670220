/*
 * Lights the G-buffer one light at a time. RenderDeferredLights sets up the shared device state
 * and runs RenderDeferredLight over the collected list, the main light last. For each light,
 * ClassifyLightVolume picks a quad or a volume mesh with its depth and cull state, a shadow map is
 * found or rendered if the light has one, and DrawLightVolume draws once per stencil reference.
 * The stencil must still hold what the G-buffer pass wrote, because it decides which pixels a
 * light reaches.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/ViewRayQuad.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
enum : uint8_t { kColorWritesAll = 15 };
// Moves the quad just past the near plane so that rounding can't clip it: near 0.3 becomes 0.3003.
const float kNearPlaneNudge = 1.001f;
const float kLargeRectHeight = 0.25f;

struct DeferredLightNames
{
    DeferredLightNames()
    {
        lightPos.Init("_LightPos");
        lightDir.Init("_LightDir");
        lightColor.Init("_LightColor");
        lightTexture0.Init("_LightTexture0");
        lightAsQuad.Init("_LightAsQuad");
        srcBlend.Init("_SrcBlend");
        dstBlend.Init("_DstBlend");
        lightTextureB0.Init("_LightTextureB0");
    }
    Varnith::FastPropertyName lightPos;
    Varnith::FastPropertyName lightDir;
    Varnith::FastPropertyName lightColor;
    Varnith::FastPropertyName lightTexture0;
    Varnith::FastPropertyName lightAsQuad;
    Varnith::FastPropertyName srcBlend;
    Varnith::FastPropertyName dstBlend;
    Varnith::FastPropertyName lightTextureB0;
};

const DeferredLightNames& GetDeferredLightNames()
{
    static const DeferredLightNames names;
    return names;
}

// Null without a resource manager, without the resource, or when what is found isn't a mesh.
Mesh* FindBuiltinMesh(const char* name)
{
    IBuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* object = resources != nullptr ? resources->GetResource(&TypeRecords::Mesh, name) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Mesh) ? static_cast<Mesh*>(object) : nullptr;
}

// Builds the matrix from world space to the light's texture coordinates. Point lights use their
// plain light space, so nothing is added for them.
Matrix4x4f WorldToLightMatrix(const DeferredLight& light)
{
    if (light.info.type == kLightPoint)
        return light.worldToLight;
    Matrix4x4f translate, scale, out;
    translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    if (light.info.type == kLightDirectional)
    {
        // With cookieSize 10, light-space x = 5 gives 5 / 10 + 0.5 = 1 and x = -5 gives 0, so the
        // cookie spans 10 units round the light's axis. Size 0 puts every point at 0.5 rather than
        // dividing by zero.
        const float inverse = light.cookieSize != 0.0f ? 1.0f / light.cookieSize : 0.0f;
        scale.SetScale(Vector3f(inverse, inverse, 0.0f));
        Matrix4x4f scaled;
        MultiplyMatrices4x4(translate, scale, scaled);
        MultiplyMatrices4x4(scaled, light.worldToLight, out);
        return out;
    }
    // After the divide by w, this scale and the shift bring -1 to 1 into 0 to 1 with both axes
    // turned: 1 becomes 0 and -1 becomes 1.
    scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
    Matrix4x4f perspective;
    perspective.SetPerspectiveCotan(light.spotCotangent, 0.0f, light.info.range);
    Matrix4x4f a, b;
    MultiplyMatrices4x4(translate, scale, a);
    MultiplyMatrices4x4(a, perspective, b);
    MultiplyMatrices4x4(b, light.worldToLight, out);
    return out;
}

// The light's shadow map from the camera's cache, or rendered now; false
// without one. A map rendered here goes to the cache when forward objects
// receive its shadows (and a job to release is left otherwise).
bool PrepareLightShadowMap(const DeferredRenderLoop& loop, const DeferredLight& light, int32_t qualityShadows, ShadowedLight& record)
{
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return false;
    record = ShadowedLight{};
    record.light = light.light;
    record.info = light.info;
    // A cache hit ends the search even when its texture is 0, which counts as no shadow; no second
    // render is tried.
    if (lights->FindCachedShadowMap(loop.context->shadowMapCache, light.light, record.map))
    {
        record.cached = true;
        return record.map.texture.texture != 0;
    }
    if (light.shadowIndex == -1 || qualityShadows == 0)
        return false;
    record.job = lights->StartShadowMapJob(light.light, *loop.context, loop.receiverBounds);
    // When rendering fails the job stays in the record, so that the caller still releases it.
    if (record.job == nullptr || !lights->RenderShadowMapFromJob(record.job, record.map) || record.map.texture.texture == 0)
        return false;
    if (loop.forwardReceivers.load() != 0)
        lights->StoreCachedShadowMap(loop.context->shadowMapCache, light.light, record.map);
    return true;
}

}

// The light's constants go in first, then its shadow map, whose rendering may rebind targets and
// matrices, and only then the target, stencil and volume draws.
void RenderDeferredLight(DeferredRenderLoop& loop, const DeferredLight& light, const QualitySetting* quality, const DeferredLightTarget& target,
    const Vector4f& shadowFade, Material& material, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.context->camera;
    ILightModule* lights = GetLightModule();
    const DeferredLightNames& names = GetDeferredLightNames();
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    if (lights != nullptr)
        lights->SetupDeferredLightKeywords(context, light);
    if (light.info.type != kLightArea)
        values.GetWritableMatrix(builtins.worldToLight) = WorldToLightMatrix(light);
    context.globalProperties.SetTextureById(names.lightTexture0.index, light.cookie, 2, 0);
    const LightVolumeDraw draw = ClassifyLightVolume(light);
    context.globalProperties.SetFloat(names.lightAsQuad.index, draw.asQuad ? 1.0f : 0.0f);
    const float range = light.info.type == kLightArea ? light.info.areaExtent : light.info.range;
    // Range 10 gives 0.01; a zero range gives 0 instead of a division by zero.
    const float inverseRangeSquared = range != 0.0f ? 1.0f / (range * range) : 0.0f;
    context.globalProperties.SetVector(names.lightPos.index, Vector4f(light.info.position.x, light.info.position.y, light.info.position.z, inverseRangeSquared));
    context.globalProperties.SetVector(names.lightDir.index, Vector4f(light.direction.x, light.direction.y, light.direction.z, 0.0f));
    context.globalProperties.SetVector(names.lightColor.index, light.color);
    if (Texture2D* attenuation = GetAttenuationTexture())
        material.SetTexture(names.lightTextureB0.index, attenuation);

    // Missing quality settings count as shadows off, so quality can't be null inside the shadowed
    // branch.
    const int32_t qualityShadows = quality != nullptr ? quality->shadows : 0;
    ShadowedLight shadow = {};
    const bool shadowed = qualityShadows != 0 && PrepareLightShadowMap(loop, light, qualityShadows, shadow);
    if (shadowed)
    {
        ShadowLightInfo info = light.info;
        // Quality 1 forces hard shadows, in the copy only; the light itself is unchanged.
        if (qualityShadows == 1)
            info.shadowType = kLightShadowsHard;
        // Rendering a shadow map can leave other matrices on the device, so the camera's view is
        // set before the shadow parameters, and projection, view and winding are set again after
        // them.
        device.SetViewMatrix(loop.context->viewMatrix);
        SetShadowKeywords(context, info, false, info.shadowType == kLightShadowsSoft, quality->shadowProjection);
        shadow.info = info;
        SetShadowParams(device, context, shadow, shadowFade);
        device.SetProjectionMatrix(loop.context->projection);
        device.SetViewMatrix(loop.context->viewMatrix);
        device.SetMirroredWinding(false);
    }
    else
        ClearShadowKeywords(context);

    RenderSurfaceBase* color = target.color;
    // Bound for each light, because rendering its shadow map may have switched targets.
    GraphicsHelper::SetRenderTargets(device, 1, &color, target.depth, 0, -1, 0, 0);
    const LightLayerStencilTable& table = loop.layerTable;
    // A culling mask of -1 covers all layers and so excludes none.
    const uint32_t excluded = light.cullingMask == -1 ? 0u : GetExcludedLayerStencilBits(table, light.cullingMask);
    // Marks the volume's pixels in the stencil first, so that the lit draw can be limited to them.
    // Marking turns colour writes off, and they must be back on before the lit draw.
    if (draw.volumeMarking)
    {
        SetStencilVolumeMarking(device, context, excluded | 192u, excluded != 0);
        DrawLightVolume(device, camera, light, false, 1u);
        EndStencilVolumeMarking(device);
    }
    DeviceMatricesScope matrices;
    if (draw.asQuad)
        LoadFullScreenOrthoMatrix(device, 0.0f, camera.GetFar());
    const LightStencilTest test = GetLightStencilTest(excluded, light.bakeMode);
    const DeviceStencilState* stencil = device.CreateStencilState(MakeLightStencilState(test.readMask, draw.volumeMarking));
    GfxRasterState raster = {};
    raster.cullMode = draw.cullMode;
    const DeviceRasterState* rasterState = device.CreateRasterState(raster);
    const DeviceDepthState* depthState = device.CreateDepthState(draw.depth);
    int32_t source = 0, destination = 0;
    GetDeferredLightBlend(camera.GetHDR(), source, destination);
    for (int32_t pass = 0; pass < test.passCount; ++pass)
    {
        // Realtime lights run each pass in full. For other bake modes only the first pass is full;
        // later ones get the whole shadowFade in the lightmap constant and zeros for its z and w
        // in the shadow data.
        const bool full = pass == 0 || light.bakeMode == kDeferredBakeRealtime;
        values.GetWritableVector(builtins.lightmapFade) = full ? Vector4f(shadowFade.x, shadowFade.y, 0, 0) : shadowFade;
        // Passed on inverted: a shadowStrength of 0.8 becomes 0.2.
        const float strength = 1.0f - light.info.shadowStrength;
        values.GetWritableVector(builtins.lightShadowData) =
            full ? Vector4f(strength, shadowFade.y, shadowFade.z, shadowFade.w) : Vector4f(strength, shadowFade.y, 0, 0);
        // The blend factors must be in the material before SetPass applies it.
        if (target.setBlend)
        {
            material.SetFloat(names.srcBlend.index, float(source));
            material.SetFloat(names.dstBlend.index, float(destination));
        }
        const int32_t channels = material.SetPass(target.pass, context);
        const uint32_t mask = draw.volumeMarking ? uint32_t(kDeferredStencilVolume) : 0u;
        device.SetStencilState(stencil, static_cast<int32_t>(test.references[pass] | mask) | device.GetUserStateValue());
        device.SetRasterState(rasterState);
        device.SetDepthState(depthState);
        // A negative result from SetPass is taken as a pass that can't be drawn.
        if (channels >= 0)
            DrawLightVolume(device, camera, light, draw.asQuad, static_cast<uint32_t>(channels));
    }
    // Released after the last pass, and also when the map failed to render, since the record keeps
    // the job then.
    if (shadow.job != nullptr && lights != nullptr)
        lights->ReleaseShadowMapJob(shadow.job);
}

const QualitySetting* GetCurrentQualityLevel()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent() : nullptr;
}

// The main light is set aside whatever its drawn flag; the others need theirs set. With three
// drawn lights and mainLight 1, entries holds lights 0 and 2. Only pointers are kept, so
// view.lights must outlive the list.
void CollectDeferredLights(const DeferredLightsView& view, DeferredLightList& out)
{
    out.entries.clear();
    out.mainLight = nullptr;
    for (int32_t i = 0; i < view.count; ++i)
    {
        if (i == view.mainLight)
            out.mainLight = &view.lights[i];
        else if (view.lights[i].drawn)
            out.entries.push_back(&view.lights[i]);
    }
}

// For spot and point lights the crossed planes decide. Neither: front faces at LessEqual, with
// marking if realtime. Near only: the camera may be inside and front faces clipped, so back faces
// are drawn with Greater, reaching geometry in front of them. Far only: front faces without
// marking. Both: neither set of faces is sure to be whole, so a quad is used. Directional lights
// are always quads.
LightVolumeDraw ClassifyLightVolume(const DeferredLight& light)
{
    LightVolumeDraw draw = {};
    const bool volume = light.info.type == kLightSpot || light.info.type == kLightPoint;
    draw.asQuad = light.info.type == kLightDirectional || (light.crossesNearPlane && light.crossesFarPlane);
    draw.cameraInside = volume && light.crossesNearPlane && !light.crossesFarPlane;
    draw.volumeMarking = volume && !light.crossesNearPlane && !light.crossesFarPlane && light.bakeMode == kDeferredBakeRealtime;
    draw.depth.write = 0;
    draw.depth.compareFunction = draw.cameraInside ? kDeferredCompareGreater : kDeferredCompareLessEqual;
    draw.cullMode = draw.cameraInside ? kDeferredCullFront : kDeferredCullBack;
    return draw;
}

// HDR adds the light; otherwise it is multiplied into the target. Source 0.5 on target 0.5 gives
// 1.0 with HDR and 0.25 without.
void GetDeferredLightBlend(bool hdr, int32_t& source, int32_t& destination)
{
    source = hdr ? kDeferredBlendOne : kDeferredBlendDestinationColor;
    destination = hdr ? kDeferredBlendOne : kDeferredBlendZero;
}

// Meshes are remembered by instance ID and resolved again on every call, so one that no longer
// exists is looked up anew instead of being used through a stale pointer. A failed search stores 0
// and is repeated on the next call.
const LightVolumeMeshes& GetLightVolumeMeshes()
{
    static int32_t s_IDs[3] = {};
    static LightVolumeMeshes s_Meshes = {};
    const char* const names[3] = { "icosahedron.fbx", "icosphere.fbx", "pyramid.fbx" };
    Mesh** slots[3] = { &s_Meshes.icosahedron, &s_Meshes.icosphere, &s_Meshes.pyramid };
    for (int32_t i = 0; i < 3; ++i)
    {
        Object* known = s_IDs[i] != 0 ? InstanceIDToObject(s_IDs[i]) : nullptr;
        if (known == nullptr)
        {
            Mesh* mesh = FindBuiltinMesh(names[i]);
            s_IDs[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
            known = mesh;
        }
        *slots[i] = static_cast<Mesh*>(known);
    }
    return s_Meshes;
}

void DrawLightVolume(GfxDevice& device, const Camera& camera, const DeferredLight& light, bool asQuad, uint32_t channels)
{
    const int32_t type = light.info.type;
    // Only spot and point lights have a mesh; any other type is drawn as a quad whatever the
    // caller asks.
    if (asQuad || (type != kLightSpot && type != kLightPoint))
    {
        DrawViewRayQuad(device, camera, channels, light.screenRect, camera.GetNear() * kNearPlaneNudge);
        return;
    }
    const LightVolumeMeshes& meshes = GetLightVolumeMeshes();
    const float range = light.info.range;
    Matrix4x4f matrix;
    Mesh* mesh = nullptr;
    if (type == kLightPoint)
    {
        // Point lights that are tall on screen get the rounder icosphere; at a rect height of 0.25
        // or below the icosahedron does.
        mesh = light.screenRect.height > kLargeRectHeight ? meshes.icosphere : meshes.icosahedron;
        Matrix4x4f translate, scale;
        translate.SetTranslate(light.info.position);
        scale.SetScale(Vector3f(range, range, range));
        MultiplyMatrices4x4(translate, scale, matrix);
    }
    else
    {
        mesh = meshes.pyramid;
        // The pyramid widens with the spot angle: range 10 and cotangent 2 give a side scale of 5.
        // A zero cotangent falls back to the range.
        const float side = light.spotCotangent != 0.0f ? range / light.spotCotangent : range;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, range));
        MultiplyMatrices4x4(light.localToWorld, scale, matrix);
    }
    if (mesh != nullptr)
        DrawMeshAtMatrix(device, channels, *mesh, -1, matrix, 1);
}

// Colour and depth writes are off, so the draw that follows changes only the stencil. The states
// are set after SetPass to override the pass, and are set even without the material.
void SetStencilVolumeMarking(GfxDevice& device, ShaderPassContext& context, uint32_t reference, bool hasExcludedLayers)
{
    Material* material = Material::GetStencilWriteMaterial();
    if (material != nullptr)
        material->SetPass(0, context);
    GfxBlendState blend = {};
    blend.targets[0].writeMask = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetRasterState(device.CreateRasterState(GfxRasterState{}));
    device.SetDepthState(device.CreateDepthState(GfxDepthState{ 0, kDeferredCompareLessEqual }));
    device.SetStencilState(device.CreateStencilState(MakeVolumeMarkingStencilState(hasExcludedLayers)), static_cast<int32_t>(reference));
}

void EndStencilVolumeMarking(GfxDevice& device)
{
    GfxBlendState blend = {};
    for (GfxRenderTargetBlendState& target : blend.targets)
    {
        target.writeMask = kColorWritesAll;
        target.sourceColor = target.sourceAlpha = kDeferredBlendOne;
    }
    device.SetBlendState(device.CreateBlendState(blend));
}

void RenderDeferredLights(DeferredRenderLoop& loop, const DeferredLightList& list, RenderTexture* lightingTarget, const Vector4f& shadowFade,
    RenderSurfaceBase* depth, Material& material, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.context->camera;
    const QualitySetting* quality = GetCurrentQualityLevel();
    GetLightVolumeMeshes();
    // Wireframe would light only the edges of the volumes, so it is off for the whole pass and
    // restored at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetMirroredWinding(false);
    const DeviceStencilState* stencilOff = device.CreateStencilState(MakeStencilOffState());
    {
        DeviceMatricesScope matrices;
        device.SetWorldMatrix(Matrix4x4f::identity);
        FireCameraEvent(&camera, kCameraEventBeforeLighting, context, nullptr);
        RenderTexture* target = lightingTarget != nullptr ? lightingTarget : camera.GetCurrentTargetTexture();
        const DeferredLightTarget into = { target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface(), depth, 0, true };
        for (const DeferredLight* light : list.entries)
            RenderDeferredLight(loop, *light, quality, into, shadowFade, material, context);
        if (list.mainLight != nullptr)
            RenderDeferredLight(loop, *list.mainLight, quality, into, shadowFade, material, context);
    }
    ClearShadowKeywords(context);
    // Turned off before the event so that its command buffers don't inherit the last light's
    // stencil test.
    device.SetStencilState(stencilOff, 0);
    FireCameraEvent(&camera, kCameraEventAfterLighting, context, nullptr);
    device.SetWireframe(wireframe);
}
