/*
 * Builds the reflected light of a deferred camera in a temporary target, then blends it into the
 * lighting. RenderDeferredReflections draws the default cubemap over the view and blends the
 * sorted probes on top, each as a cube or, when it spans the view, as a quad.
 * ComposeDeferredReflections takes the returned texture and draws it with the second pass of the
 * same material. Both change that material's blend factors and the global _LightAsQuad value, so
 * each sets them before its draws. Stencil bit 0x80 limits the cube draws, and bit 0x10 marks one
 * probe's volume at a time.
 */
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/ViewRayQuad.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum : int32_t
{
    kReflectionsType = 14,
    kFormatDefault = 7,
    kFormatDefaultHDR = 9,
    kComposePass = 1
};
// The near plane is pushed out and the far plane pulled in by a thousandth, so a volume that
// barely touches a plane counts as crossing it. Planes at 0.3 and 100 are tested as 0.3003 and
// 99.9.
const float kNearNudge = 1.001f;
const float kFarNudge = 0.999f;
// Keeps the fade width given to the shader above zero for probes without a blend distance.
const float kMinBlendDistance = 0.001f;

struct ReflectionNames
{
    ReflectionNames()
    {
        lightAsQuad.Init("_LightAsQuad");
        srcBlend.Init("_SrcBlend");
        dstBlend.Init("_DstBlend");
        reflectionsTexture.Init("_CameraReflectionsTexture");
    }
    Varnith::FastPropertyName lightAsQuad;
    Varnith::FastPropertyName srcBlend;
    Varnith::FastPropertyName dstBlend;
    Varnith::FastPropertyName reflectionsTexture;
};

const ReflectionNames& GetReflectionNames()
{
    static const ReflectionNames names;
    return names;
}

// IDs are cached instead of pointers, so an object destroyed in the meantime is noticed when its
// ID is resolved.
int32_t s_ReflectionsMaterialID = 0;
int32_t s_CubeMeshID = 0;

Material* GetReflectionsMaterial()
{
    return GetRenderPathMaterial(GetBuiltinSettingShader(kDeferredReflections, true), 1, s_ReflectionsMaterialID);
}

// Resolves the cached ID and asks the built-in resources again when that fails. A failed lookup
// stores 0, so the next call retries. The type is checked before the cast, and callers must handle
// null.
Mesh* GetCubeMesh()
{
    Object* known = s_CubeMeshID != 0 ? InstanceIDToObject(s_CubeMeshID) : nullptr;
    if (known == nullptr)
    {
        IBuiltinResourceManager* resources = GetBuiltinResourceManager();
        known = resources != nullptr ? resources->GetResource(&TypeRecords::Mesh, "Cube.fbx") : nullptr;
        s_CubeMeshID = known != nullptr ? known->GetInstanceID() : 0;
    }
    return known != nullptr && known->IsDerivedFrom(&TypeRecords::Mesh) ? static_cast<Mesh*>(known) : nullptr;
}

// Takes absolute values, so a negative size still gives a box whose minimum lies below its
// maximum.
Vector3f HalfSize(const DeferredReflectionProbe& probe)
{
    return Vector3f(std::fabs(probe.size.x) * 0.5f, std::fabs(probe.size.y) * 0.5f, std::fabs(probe.size.z) * 0.5f);
}

float Length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Probe 0's texture, decode, box and positions (probe 1 only its blend).
void SetProbeValues(GfxDevice& device, int32_t texture, const Vector4f& decode, const Vector4f& boxMin, const Vector4f& boxMax,
    const Vector4f& position, const Vector4f& secondPosition)
{
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // The slots run decode, box maximum, box minimum, position. Slot 7 is the second probe's
    // position, used here only to carry the blend distance in w; the w of the first position is 1
    // for box projection and 0 without.
    values.GetWritableVector(builtins.specCubeFirst) = decode;
    values.GetWritableVector(builtins.specCubeFirst + 1) = boxMax;
    values.GetWritableVector(builtins.specCubeFirst + 2) = boxMin;
    values.GetWritableVector(builtins.specCubeFirst + 3) = position;
    values.GetWritableVector(builtins.specCubeFirst + 7) = secondPosition;
    BuiltinTextureEntry& entry = values.GetWritableTexture(builtins.specCube0Texture);
    entry.textureID = texture;
    entry.dimension = 4;
}

// The pass over the whole view; the depth and stencil states, when given,
// replace the pass's own.
void DrawQuad(GfxDevice& device, const Camera& camera, Material& material, ShaderPassContext& context, int32_t pass,
    const DeviceDepthState* depth = nullptr, const DeviceStencilState* stencil = nullptr, int32_t stencilRef = 0)
{
    // The full-screen matrices loaded next suit only this quad, so the change is held within a
    // scope: later cube draws need the camera's own.
    DeviceMatricesScope matrices;
    LoadFullScreenOrthoMatrix(device, 0.0f, camera.GetFar());
    // SetPass applies the pass's own states, so the overrides have to follow it. A negative result
    // means there is nothing to draw with.
    const int32_t channels = material.SetPass(pass, context);
    if (depth != nullptr)
        device.SetDepthState(depth);
    if (stencil != nullptr)
        device.SetStencilState(stencil, stencilRef | device.GetUserStateValue());
    if (channels >= 0)
        DrawViewRayQuad(device, camera, static_cast<uint32_t>(channels), Rectf(0, 0, 1, 1), camera.GetNear() * kNearNudge);
}

// The same operation is used for pass, stencil fail and depth fail on both faces, so the bits in
// the write mask change whatever the outcome of the tests.
GfxStencilState EqualStencil(uint8_t readMask, uint8_t writeMask, uint8_t operation)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.frontFunction = state.backFunction = kDeferredCompareEqual;
    state.frontPass = state.frontFail = state.frontDepthFail = operation;
    state.backPass = state.backFail = state.backDepthFail = operation;
    return state;
}
}

bool IsDeferredReflectionsEnabled()
{
    return GetBuiltinSettingShader(kDeferredReflections, true) != nullptr;
}

// Sorts the probes into drawing order, where later ones blend over earlier ones. Lower importance
// goes first; at equal importance the larger box does, so a small room's probe ends up over the
// hall around it. Half diagonals of 10 and 2 draw in that order. Null counts as importance 1 and
// size 0. Full ties compare false both ways, and std::sort leaves their order open.
bool ReflectionProbeDrawLess(const DeferredReflectionProbe* a, const DeferredReflectionProbe* b)
{
    const int16_t ia = a != nullptr ? a->importance : 1;
    const int16_t ib = b != nullptr ? b->importance : 1;
    if (ia != ib)
        return ia < ib;
    const float la = a != nullptr ? Length(HalfSize(*a)) : 0.0f;
    const float lb = b != nullptr ? Length(HalfSize(*b)) : 0.0f;
    return la > lb;
}

// Tests a sphere around the box, grown by the blend distance, against both clip planes; forward
// must have unit length. A 2 × 2 × 2 probe without blending has radius 1.73. With planes 0.3 and
// 100, depth 5 spans 3.27 to 6.73 and sets neither flag, depth 1 reaches back to -0.73 and sets
// the near flag, and depth 99 reaches 100.73 and sets the far flag.
int32_t ClassifyReflectionProbe(const DeferredReflectionProbe& probe, const Vector3f& cameraPosition, const Vector3f& forward, float nearPlane,
    float farPlane)
{
    const Vector3f half = HalfSize(probe);
    const float radius = Length(Vector3f(half.x + probe.blendDistance, half.y + probe.blendDistance, half.z + probe.blendDistance));
    const Vector3f offset = probe.centre - cameraPosition;
    const float depth = offset.x * forward.x + offset.y * forward.y + offset.z * forward.z;
    const bool nearSide = nearPlane * kNearNudge >= depth - radius;
    const bool farSide = farPlane * kFarNudge <= depth + radius;
    return (nearSide ? kProbeVolumeNearSide : 0) | (farSide ? kProbeVolumeFarSide : 0);
}

// Returns the temporary holding the reflections, or null without a material, a current camera
// stack or a target. ComposeDeferredReflections accepts that null and does nothing.
RenderTexture* RenderDeferredReflections(DeferredRenderLoop& loop, ShaderPassContext& context)
{
    Material* material = GetReflectionsMaterial();
    Camera& camera = *loop.context->camera;
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    RenderTexture* target = stack != nullptr && material != nullptr
        ? stack->GetTemporary(kReflectionsType, kDeferredCameraSize, kDeferredCameraSize, 0, camera.GetHDR() ? kFormatDefaultHDR : kFormatDefault, 0,
              kTempBufferReadWriteSRGB, 1)
        : nullptr;
    if (target == nullptr)
        return nullptr;
    target->SetName("Deferred Reflections");
    target->SetFilterMode(0);
    if (!target->IsCreated())
        target->Create();
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = target->GetColorSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, GetDeferredDepthSurface(camera), 0, -1, 0, 0);
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device.SetMirroredWinding(false);
    FireCameraEvent(&camera, kCameraEventBeforeReflections, context, nullptr);

    const float nearPlane = camera.GetNear();
    const float farPlane = camera.GetFar();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float length = Length(forward);
    // Unit length keeps the depths in ClassifyReflectionProbe in world units. An axis too short to
    // normalise becomes zero instead of being divided by almost nothing.
    forward = length > 0.00001f ? forward * (1.0f / length) : Vector3f(0, 0, 0);
    const Vector3f position = loop.context->cameraPosition;

    GfxRasterState cullFront = {};
    cullFront.cullMode = kDeferredCullFront;
    const DeviceRasterState* frontRaster = device.CreateRasterState(cullFront);
    const DeviceDepthState* greater = device.CreateDepthState(GfxDepthState{ 0, kDeferredCompareGreater });
    const DeviceDepthState* always = device.CreateDepthState(GfxDepthState{ 0, kDeferredCompareAlways });
    const DeviceStencilState* stencilOff = device.CreateStencilState(MakeStencilOffState());
    // Follows the camera event, whose commands may have left other states on the device.
    device.SetStencilState(stencilOff, 0);

    ILightModule* lights = GetLightModule();
    // These values stand when there is no light module: no default texture and no probes, so
    // neither the quad nor the loop below draws.
    DeferredReflectionsView view = { nullptr, 0, 0, Vector4f(1, 1, 0, 0) };
    if (lights != nullptr)
        lights->GetDeferredReflections(view);
    const float inf = std::numeric_limits<float>::infinity();
    const ReflectionNames& names = GetReflectionNames();
    // The default cubemap has no bounds: its box is infinite and box projection is off. The black
    // cube keeps the slot filled when there is no default texture, in which case the quad below is
    // skipped and the cleared colour stays.
    SetProbeValues(device, view.defaultTexture != 0 ? view.defaultTexture : static_cast<int32_t>(GetBlackCubeTextureID()), view.defaultDecode, Vector4f(-inf, -inf, -inf, 1),
        Vector4f(inf, inf, inf, 1), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 1));
    context.globalProperties.SetFloat(names.lightAsQuad.index, 1.0f);
    // One and zero overwrite the target. The factors live in the material and are picked up by
    // SetPass, so they have to be set before each change of blending.
    material->SetFloat(names.srcBlend.index, float(kDeferredBlendOne));
    material->SetFloat(names.dstBlend.index, float(kDeferredBlendZero));
    // Only bit 0x80 is compared: a stencil of 0x83 passes against 128, 0x03 does not.
    const DeviceStencilState* covered = device.CreateStencilState(EqualStencil(0x80, 0xFF, 0));
    if (view.defaultTexture != 0)
        DrawQuad(device, camera, *material, context, 0, always, covered, 128);

    dynamic_array<const DeferredReflectionProbe*> probes(kMemTempAlloc);
    // Pointers into the module's array are sorted, not the probes themselves, so that array must
    // stay put until the loop ends.
    for (int32_t i = 0; i < view.count; ++i)
        probes.push_back(&view.probes[i]);
    std::sort(probes.begin(), probes.end(), &ReflectionProbeDrawLess);
    // From here each probe covers what lies below it by its alpha, which is why the drawing order
    // matters.
    material->SetFloat(names.srcBlend.index, float(kDeferredBlendSourceAlpha));
    material->SetFloat(names.dstBlend.index, float(kDeferredBlendOneMinusSourceAlpha));
    // Passes where both 0x80 and 0x10 are set, reference 144 being 128 + 16. The write mask limits
    // the zeroing to 0x10, so drawing a probe also wipes its mark for the next one and leaves 0x80
    // alone.
    const DeviceStencilState* marked = device.CreateStencilState(EqualStencil(0x90, 0x10, kDeferredStencilOpZero));
    Mesh* cube = GetCubeMesh();
    for (const DeferredReflectionProbe* probe : probes)
    {
        const Vector3f half = HalfSize(*probe);
        // The shader gets the box without the blend distance, while the cube drawn below includes
        // it. With centre 4, size 6 and blend 1 along x, the box runs from 1 to 7 and the cube
        // from 0 to 8.
        SetProbeValues(device, probe->texture, probe->decode, Vector4f(probe->centre.x - half.x, probe->centre.y - half.y, probe->centre.z - half.z, 1),
            Vector4f(probe->centre.x + half.x, probe->centre.y + half.y, probe->centre.z + half.z, 1),
            Vector4f(probe->position.x, probe->position.y, probe->position.z, probe->boxProjection ? 1.0f : 0.0f),
            Vector4f(0, 0, 0, std::max(probe->blendDistance, kMinBlendDistance)));
        const int32_t volume = ClassifyReflectionProbe(*probe, position, forward, nearPlane, farPlane);
        // A volume crossing both planes may have its near and far faces clipped away, so the whole
        // view is drawn instead of the cube.
        if (volume == kProbeVolumeBoth)
        {
            context.globalProperties.SetFloat(names.lightAsQuad.index, 1.0f);
            DrawQuad(device, camera, *material, context, 0);
            continue;
        }
        // Reset for every cube, since the default quad or a previous probe may have left it at 1.
        context.globalProperties.SetFloat(names.lightAsQuad.index, 0.0f);
        Matrix4x4f translate, scale, matrix;
        translate.SetTranslate(probe->centre);
        const float b = probe->blendDistance;
        scale.SetScale(Vector3f(2.0f * (half.x + b), 2.0f * (half.y + b), 2.0f * (half.z + b)));
        // Scales first, then moves. There is no rotation, so probe volumes stay aligned with the
        // world axes.
        MultiplyMatrices4x4(translate, scale, matrix);
        if (volume == kProbeVolumeInside)
        {
            // A volume between the planes is drawn twice: once to mark its pixels in the stencil,
            // then to shade those marked.
            SetStencilVolumeMarking(device, context, 128, false);
            if (cube != nullptr)
                DrawMeshAtMatrix(device, 1, *cube, -1, matrix, 1);
            EndStencilVolumeMarking(device);
        }
        // Comes after the marking, which sets a pass of its own; the stencil, raster and depth
        // overrides below then replace this pass's states.
        const int32_t channels = material->SetPass(0, context);
        if (volume == kProbeVolumeInside)
            device.SetStencilState(marked, 144 | device.GetUserStateValue());
        else
        {
            if (volume == kProbeVolumeNearSide)
            {
                // The near plane can cut the front faces open or remove them when the camera is in
                // the volume, so the back faces are drawn instead.
                device.SetRasterState(frontRaster);
                device.SetDepthState(greater);
            }
            device.SetStencilState(covered, 128 | device.GetUserStateValue());
        }
        if (channels >= 0 && cube != nullptr)
            DrawMeshAtMatrix(device, static_cast<uint32_t>(channels), *cube, -1, matrix, 1);
    }
    // Turned off before the event, so that its commands aren't limited by the last probe's stencil
    // test.
    device.SetStencilState(stencilOff, 0);
    FireCameraEvent(&camera, kCameraEventAfterReflections, context, nullptr);
    return target;
}

// Adds the finished reflections to the lighting. It has to run while the temporary from
// RenderDeferredReflections is still held.
void ComposeDeferredReflections(DeferredRenderLoop& loop, RenderTexture* reflections, RenderTexture* lightingTarget, ShaderPassContext& context)
{
    Material* material = GetReflectionsMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const int32_t active = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    // The compose pass has index 1, so the active subshader needs at least two passes. A missing
    // material or shader ends up here too, as a null runtime or an index of -1.
    if (reflections == nullptr || runtime == nullptr || active < 0 || static_cast<size_t>(active) >= runtime->subShaders.size()
        || runtime->subShaders[static_cast<size_t>(active)]->passes.size() < 2)
        return;
    Camera& camera = *loop.context->camera;
    const bool hdr = camera.GetHDR();
    const ReflectionNames& names = GetReflectionNames();
    // HDR adds the source to the target. LDR multiplies the two, so 0.5 over 0.5 leaves 0.25, in
    // line with how the lights blend into an LDR target.
    material->SetFloat(names.srcBlend.index, float(hdr ? kDeferredBlendOne : kDeferredBlendDestinationColor));
    material->SetFloat(names.dstBlend.index, float(hdr ? kDeferredBlendOne : kDeferredBlendZero));
    context.globalProperties.SetTexture(names.reflectionsTexture.index, reflections);
    // The probe loop may have left this at 0 after its last cube.
    context.globalProperties.SetFloat(names.lightAsQuad.index, 1.0f);
    GfxDevice& device = GetGfxDevice();
    // Without a lighting target the camera's current target is used, and without that the back
    // buffer.
    RenderTexture* target = lightingTarget != nullptr ? lightingTarget : camera.GetCurrentTargetTexture();
    RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, GetDeferredDepthSurface(camera), 0, -1, 0, 0);
    DrawQuad(device, camera, *material, context, kComposePass);
}
