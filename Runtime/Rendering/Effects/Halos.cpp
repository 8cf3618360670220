// The halo pass of a camera: the visible halos of the list in batches, one
// geometry job per batch filling the device's dynamic vertex buffer, drawn
// in view space with the graphics settings' halo shader.
#include "Runtime/Rendering/Effects/Halos.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Effects/EffectDrawing.h"
#include "Runtime/Rendering/Effects/FlareLayer.h"
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// Keeps the process-wide halo list and draws it for a camera. Lights add, update and remove
// entries by handle; RenderHalos moves them to view space, drops those out of sight and copies the
// rest into batch records, from which FillHaloJob writes the vertices. One draw then covers all
// batches. Since jobs read only their own copies, the list can change once they are scheduled.
// RenderHalosAndFlares runs the halos first, then the flares, then the render-object callbacks.
int32_t s_HaloMaterialID = 0;

struct HaloJob
{
    // Has to stay the first member: the scheduler is given pointers to the headers, and
    // FillHaloJob casts them back to the whole record.
    ChunkFillJob header;
    int32_t count;
    bool linear;
    // Stereo cameras draw the strips in world space, facing the camera.
    bool stereo;
    Matrix4x4f cameraToWorld;
    HaloEntry halos[kHaloBatchSize];
};

// Writes one batch, halo i starting at vertex i * 21. Without vertex memory it writes nothing.
void FillHaloJob(ChunkFillJob* job)
{
    HaloJob& batch = *reinterpret_cast<HaloJob*>(job);
    HaloVertex* out = static_cast<HaloVertex*>(job->vertexPointer);
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < batch.count; ++i)
        WriteHaloVertices(batch.halos[i], batch.linear, out + i * kHaloVertexCount);
    // The strips are built facing the camera in view space first, so moving the finished vertices
    // to the world keeps them facing it.
    if (batch.stereo)
        for (int32_t v = 0; v < batch.count * kHaloVertexCount; ++v)
            out[v].position = batch.cameraToWorld.MultiplyPoint3(out[v].position);
}

}

dynamic_array<HaloEntry>& GetHaloList()
{
    static dynamic_array<HaloEntry> halos(kMemRenderer);
    return halos;
}

namespace
{
// Searches from the front and returns a pointer into the list, valid only until an entry is added
// or removed.
HaloEntry* FindLightHalo(uint32_t handle)
{
    for (HaloEntry& halo : GetHaloList())
        if (halo.handle == handle)
            return &halo;
    return nullptr;
}
}

uint32_t AddLightHalo()
{
    dynamic_array<HaloEntry>& halos = GetHaloList();
    // Entries are appended and removal keeps their order, so the last light handle is the highest.
    // Numbers come back: after removing 3 from 1, 2, 3 the next halo gets 3 again, so a caller
    // must forget a handle once it has removed it.
    const uint32_t handle = halos.empty() ? 1u : halos.back().handle + 1u;
    HaloEntry entry = {};
    entry.color = ColorRGBA32(0, 0, 0, 255);
    entry.radius = 1.0f;
    entry.handle = handle;
    entry.layerMask = 1;
    halos.push_back(entry);
    return handle;
}

void UpdateLightHalo(uint32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float radius)
{
    if (HaloEntry* halo = FindLightHalo(handle))
    {
        halo->position = position;
        halo->color = color;
        halo->layerMask = layerMask;
        halo->radius = radius;
    }
}

void RemoveLightHalo(uint32_t handle)
{
    dynamic_array<HaloEntry>& halos = GetHaloList();
    HaloEntry* halo = FindLightHalo(handle);
    if (halo == nullptr)
        return;
    // Moves each later entry down one place, then drops the spare last one. Swapping the last
    // entry in would be quicker but would break the rising order that AddLightHalo relies on.
    for (HaloEntry* next = halo + 1; next != halos.end(); ++next)
        next[-1] = *next;
    halos.pop_back();
}

ColorRGBA32 GetHaloColor(const HaloEntry& halo, float viewZ, bool linear)
{
    ColorRGBA32 color = halo.color;
    // The factor f falls from 256 at twice the radius to 1 at the radius. For radius 2 at z = -3
    // it is floor(382.5 - 255 + 0.5) + 1 = 129, and a red of 200 becomes 200 * 129 >> 8 = 100.
    // Nearer than the radius f drops to 0 or below, so callers must leave such halos out first, as
    // RenderHalos does.
    if (viewZ > -2.0f * halo.radius)
    {
        const int32_t f = int32_t(std::floor(-255.0f * viewZ / halo.radius - 255.0f + 0.5f)) + 1;
        color.r = uint8_t((color.r * f) >> 8);
        color.g = uint8_t((color.g * f) >> 8);
        color.b = uint8_t((color.b * f) >> 8);
        color.a = uint8_t((color.a * f) >> 8);
    }
    // Converted after the fade, which works on the stored gamma values; alpha is no colour and
    // stays as it is.
    if (linear)
    {
        color.r = uint8_t(GammaToLinearSpace(color.r / 255.0f) * 255.0f + 0.5f);
        color.g = uint8_t(GammaToLinearSpace(color.g / 255.0f) * 255.0f + 0.5f);
        color.b = uint8_t(GammaToLinearSpace(color.b / 255.0f) * 255.0f + 0.5f);
    }
    return color;
}

void WriteHaloVertices(const HaloEntry& halo, bool linear, HaloVertex* out)
{
    // The border from the left middle through the bottom, right and top
    // back to the left middle, as (x, y) on the square of half-size 1.
    static const float kBorder[9][2] = { { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 } };
    const Vector3f& centre = halo.viewPosition;
    const float r = halo.radius;
    const ColorRGBA32 color = GetHaloColor(halo, centre.z, linear);
    // The camera looks down -z in view space, so adding to z brings the centre nearer and makes
    // the disc a shallow cone.
    const HaloVertex middle = { Vector3f(centre.x, centre.y, centre.z + 0.333f * r), color, { 0.5f, 0.5f } };
    int32_t n = 0;
    out[n++] = middle;
    // Border, centre and next border point make one triangle of the fan; the triangles between
    // have the centre twice and no area. The count is 1 + 9 * 2 + 2 = 21, kHaloVertexCount.
    for (const float* corner : kBorder)
    {
        out[n++] = middle;
        out[n++] = HaloVertex{ Vector3f(centre.x + corner[0] * r, centre.y + corner[1] * r, centre.z), color,
            { 0.5f + 0.5f * corner[0], 0.5f + 0.5f * corner[1] } };
    }
    out[n++] = middle;
    out[n++] = middle;
}

void Camera::RenderHalos(CullResults& results, ShaderPassContext& context, const Matrix4x4f& worldToCamera)
{
    dynamic_array<HaloEntry>& halos = GetHaloList();
    if (halos.empty() || results.replacementShader != nullptr)
        return;
    Material* material = GetEffectMaterial(kLightHalo, s_HaloMaterialID);
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (material == nullptr || device == nullptr)
        return;

    dynamic_array<HaloEntry> visible(kMemTempAlloc);
    // By reference, so the view position is stored in the list entry before the entry is copied.
    for (HaloEntry& halo : halos)
    {
        halo.viewPosition = worldToCamera.MultiplyPoint3(halo.position);
        // Skips halos behind the camera or nearer than their radius: at 0.9 ahead with radius 1,
        // -0.9 > -1 holds.
        if (halo.viewPosition.z > -halo.radius || (halo.layerMask & m_CullingMask) == 0)
            continue;
        visible.push_back(halo);
    }
    if (visible.empty())
        return;

    // Rounds up: 65 halos give (65 + 63) / 64 = 2 batches.
    const int32_t batchCount = int32_t((visible.size() + kHaloBatchSize - 1) / kHaloBatchSize);
    // One block holds the pointer table and then the records; rounding the table up to 16 bytes
    // keeps the records aligned.
    const size_t pointerBytes = (sizeof(ChunkFillJob*) * size_t(batchCount) + 15) & ~size_t(15);
    void* memory = MallocWithLabel(pointerBytes + sizeof(HaloJob) * size_t(batchCount), 16, kMemTempJobAlloc);
    if (memory == nullptr)
        return;
    ChunkFillJob** jobs = static_cast<ChunkFillJob**>(memory);
    HaloJob* records = reinterpret_cast<HaloJob*>(static_cast<uint8_t*>(memory) + pointerBytes);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const bool stereo = GetStereoEnabled();
    Matrix4x4f cameraToWorld;
    InvertMatrix4x4(worldToCamera, cameraToWorld);
    for (int32_t b = 0; b < batchCount; ++b)
    {
        HaloJob& job = records[b];
        job.count = std::min<int32_t>(kHaloBatchSize, int32_t(visible.size()) - b * kHaloBatchSize);
        job.linear = linear;
        job.stereo = stereo;
        job.cameraToWorld = cameraToWorld;
        for (int32_t i = 0; i < job.count; ++i)
            job.halos[i] = visible[size_t(b * kHaloBatchSize + i)];
        job.header = ChunkFillJob{ nullptr, nullptr, uint32_t(job.count * kHaloVertexCount), 0, uint32_t(sizeof(HaloVertex)) };
        jobs[b] = &job.header;
    }
    DynamicVBOChunkHandle chunk;
    // The block is not touched again here; FreeEffectJobBlock goes along with the jobs.
    device->ScheduleChunkFillJobs(&FillHaloJob, &FreeEffectJobBlock, nullptr, jobs, batchCount, kPrimitiveTriangleStrip, &chunk, nullptr);

    // The strips are in view space, or world space for a stereo camera.
    DeviceMatricesScope matrices;
    SetEffectMatrices(*device, stereo);
    const int32_t channels = material->SetPass(0, context);
    // A negative result means the pass can't be used, and nothing is drawn although the jobs are
    // already scheduled.
    if (channels >= 0)
    {
        MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
        VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(uint32_t(channels)) : nullptr;
        // One range spans all batches, 65 halos being 1365 vertices; the repeated centres join the
        // strips without visible triangles.
        const DynamicVBOSubRange range = { uint32_t(sizeof(HaloVertex)), 0, uint32_t(visible.size()) * kHaloVertexCount, 0, 0 };
        GetDynamicVBO(*device).DrawChunk(chunk, uint32_t(channels), GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst), declaration,
            &range, 1);
    }
}

void Camera::RenderHalosAndFlares(CullResults& results, ShaderPassContext& context)
{
    if (results.replacementShader != nullptr)
        return;
    RenderHalos(results, context, GetWorldToCameraMatrix());
    GameObject* gameObject = GetGameObject();
    const FlareLayer* layer =
        gameObject != nullptr ? static_cast<const FlareLayer*>(gameObject->FindComponentOfType(FlareLayer::GetStaticTypeRecord())) : nullptr;
    // Only flares depend on the layer; halos are drawn without one.
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares(context, GetWorldToCameraMatrix());
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->InvokeOnRenderObject();
}
