// The lens flares of the current camera: one geometry job per visible flare
// into the device's dynamic vertex buffer, drawn in runs of one texture.
#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/EffectDrawing.h"
#include "Runtime/Rendering/Effects/FlareGeometry.h"
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
int32_t s_FlareMaterialID = 0;

// Borrows the entry from the manager, so no flare may be added while a list of these is in use.
struct VisibleFlare
{
    const FlareEntry* entry;
    Texture* texture;
    float visibility;
};

// The cast from header to record works only while the header is the record's first member. A job
// without vertex memory writes nothing.
void FillFlareJob(ChunkFillJob* job)
{
    if (job->vertexPointer != nullptr)
        WriteFlareVertices(*reinterpret_cast<FlareDrawRecord*>(job), static_cast<FlareVertex*>(job->vertexPointer));
}

// Rounds up to a multiple of 16: 24 becomes 32, and 32 stays 32.
size_t RoundUp16(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}
}

void FlareManager::RenderFlares(ShaderPassContext& context, const Matrix4x4f& view)
{
    Material* material = GetEffectMaterial(kLensFlare, s_FlareMaterialID);
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCameraPtr() : nullptr;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (material == nullptr || camera == nullptr || device == nullptr)
        return;
    ILightModule* lights = GetLightModule();
    const float fogDensity = lights != nullptr ? lights->GetFogDensity() : 0.0f;
    const float nearPlane = camera->GetNear();
    // Has to come before the values are read: it applies this frame's fade and sizes the array to
    // the entries, which makes indexing it by slot below valid.
    UpdateVisibility(*camera);
    const dynamic_array<float>* visibilities = GetVisibilities(*camera);
    if (m_Entries.empty() || visibilities == nullptr)
        return;

    // Visible flares are collected first, because the block's size depends on their number and on
    // the total of their elements.
    dynamic_array<VisibleFlare> visible(kMemTempAlloc);
    size_t elementCount = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        const float visibility = (*visibilities)[i];
        if (!entry.used || visibility <= 0.0f || entry.flare == nullptr)
            continue;
        Texture* texture = entry.flare->texture;
        if (texture == nullptr)
            continue;
        visible.push_back(VisibleFlare{ &entry, texture, visibility });
        elementCount += entry.flare->elements.size();
    }
    if (visible.empty())
        return;

    // The job pointers, the records and their elements in one block, freed
    // when the jobs have run.
    const size_t count = visible.size();
    // Both parts are padded so that the records and the elements after them start on 16-byte
    // boundaries.
    const size_t pointerBytes = RoundUp16(sizeof(ChunkFillJob*) * count);
    const size_t recordBytes = RoundUp16(sizeof(FlareDrawRecord) * count);
    void* memory = MallocWithLabel(pointerBytes + recordBytes + sizeof(FlareElement) * elementCount, 16, kMemTempJobAlloc);
    if (memory == nullptr)
        return;
    ChunkFillJob** jobs = static_cast<ChunkFillJob**>(memory);
    FlareDrawRecord* records = reinterpret_cast<FlareDrawRecord*>(static_cast<uint8_t*>(memory) + pointerBytes);
    FlareElement* elements = reinterpret_cast<FlareElement*>(static_cast<uint8_t*>(memory) + pointerBytes + recordBytes);
    Matrix4x4f inverseView;
    InvertMatrix4x4(view, inverseView);
    const bool stereo = camera->GetStereoEnabled();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    for (size_t i = 0; i < count; ++i)
    {
        const FlareEntry& entry = *visible[i].entry;
        const Flare& flare = *entry.flare;
        const int32_t flareElements = int32_t(flare.elements.size());
        // Each record gets its own copy of the elements, so the jobs do not depend on the Flare
        // staying unchanged while they run.
        std::copy(flare.elements.begin(), flare.elements.end(), elements);
        // The block is raw memory, so each record is constructed in place before its fields are
        // set.
        FlareDrawRecord& record = *new (&records[i]) FlareDrawRecord();
        record.header = ChunkFillJob{ nullptr, nullptr, uint32_t(flareElements * kFlareVerticesPerElement), 0, uint32_t(sizeof(FlareVertex)) };
        record.view = view;
        record.inverseView = inverseView;
        record.brightness = entry.brightness * visible[i].visibility;
        record.color = entry.color;
        record.textureLayout = flare.textureLayout;
        record.fogDensity = fogDensity;
        // Twice the near distance keeps the quads beyond the near plane, which would otherwise
        // clip them.
        record.depth = 2.0f * nearPlane;
        record.directional = entry.directional;
        record.useFog = flare.useFog;
        record.stereo = stereo;
        record.linear = linear;
        record.position = entry.position;
        const Texture& texture = *visible[i].texture;
        // Half a texel in texture coordinates: a width of 256 gives 0.5 / 256, about 0.00195. A
        // texture without a size gets 0 instead of a division by zero.
        record.halfTexelX = texture.GetDataWidth() > 0 ? 0.5f / float(texture.GetDataWidth()) : 0.0f;
        record.halfTexelY = texture.GetDataHeight() > 0 ? 0.5f / float(texture.GetDataHeight()) : 0.0f;
        record.elementCount = flareElements;
        record.elements = elements;
        // Moves on to the free space behind this flare's copy, where the next record's elements
        // go.
        elements += flareElements;
        jobs[i] = &record.header;
    }
    DynamicVBOChunkHandle chunk;
    // From here on the block belongs to the jobs and is released through FreeEffectJobBlock, so
    // the records must not be touched again. The drawing below reads the visible list instead.
    device->ScheduleChunkFillJobs(&FillFlareJob, &FreeEffectJobBlock, nullptr, jobs, int32_t(count), kPrimitiveQuads, &chunk, nullptr);

    DeviceMatricesScope matrices;
    SetEffectMatrices(*device, stereo);
    static const int32_t flareTexture = Varnith::MakeFastPropertyName("_FlareTexture");
    MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
    const uint32_t available = GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst);
    uint32_t firstQuad = 0;
    // Only neighbours with the same texture are merged, so textures A, A, B, A make three runs and
    // the flares keep their slot order.
    for (size_t run = 0; run < count;)
    {
        size_t end = run;
        uint32_t quads = 0;
        for (; end < count && visible[end].texture == visible[run].texture; ++end)
            quads += uint32_t(visible[end].entry->flare->elements.size());
        context.globalProperties.SetTexture(flareTexture, visible[run].texture);
        const int32_t channels = material->SetPass(0, context);
        // A run whose pass cannot be set, or that has no elements, is not drawn, but its quads are
        // still counted below so that later runs find theirs.
        if (channels >= 0 && quads != 0)
        {
            VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(uint32_t(channels)) : nullptr;
            // Each quad has 4 vertices and 6 indices of 16 bits. With 2 quads before a run of 3,
            // the vertex count is 20 from the start of the chunk, the indices begin at byte 24,
            // and 18 of them are drawn.
            const DynamicVBOSubRange range = { uint32_t(sizeof(FlareVertex)), 0, (firstQuad + quads) * kFlareVerticesPerElement,
                firstQuad * 6 * uint32_t(sizeof(uint16_t)), quads * 6 };
            GetDynamicVBO(*device).DrawChunk(chunk, uint32_t(channels), available, declaration, &range, 1);
        }
        firstQuad += quads;
        run = end;
    }
}
