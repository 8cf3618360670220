// What the manager draws: each slice (cube face, volume slice) of a texture
// initialised from a material, a texture or a colour, and updated by its
// material over its zones, at most 16 zones a draw.
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTexture.h"
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// These index m_PropertyIDs, so their order must match kCustomRenderTexturePropertyNames in the
// manager.
enum
{
    kCentersID = 0,
    kSizesAndRotationsID = 1,
    kPrimitiveIDsID = 2,
    kParametersID = 3,
    kInfoID = 4,
    kSelf2DID = 5,
    kSelf3DID = 6,
    kSelfCubeID = 7
};

bool IsCube(const CustomRenderTexture& texture)
{
    return texture.GetDimension() == kTexDimCube;
}

bool IsVolume(const CustomRenderTexture& texture)
{
    return texture.GetDimension() == kTexDim3D;
}

// The target a slice is drawn into: the second buffer of a double-buffered
// texture, else the texture.
RenderTexture* SliceTarget(CustomRenderTexture& texture)
{
    RenderTexture* second = texture.GetSecondBuffer();
    return texture.m_DoubleBuffered && second != nullptr ? second : &texture;
}

void ActivateSlice(RenderTexture* target, const CustomRenderTexture& texture, int32_t slice)
{
    // Face and depth slice exclude each other: slice 3 of a cube gives face 3 and depth slice 0,
    // slice 3 of a volume gives face -1 and depth slice 3.
    RenderTexture::SetActive(target, 0, IsCube(texture) ? slice : -1, IsVolume(texture) ? slice : 0, 0);
}

bool FaceSkipped(const CustomRenderTexture& texture, int32_t slice)
{
    // Bit n of the mask enables face n. The default 0x3F draws all six, while 0x3D has bit 1 clear
    // and skips face 1.
    return IsCube(texture) && (texture.m_CubemapFaceMask & (1u << slice)) == 0;
}

Vector4f SliceParameters(const CustomRenderTexture& texture, int32_t slice)
{
    const int32_t depth = texture.GetVolumeDepth();
    // Holds the pixel-space flag, the slice's relative position and the volume flag. Slice 2 of a
    // depth of 8 gives 0.25; the depth test avoids dividing by zero.
    return Vector4f(texture.m_UpdateZoneSpace == kCustomRenderTexturePixelSpace ? 1.0f : 0.0f, depth > 0 ? float(slice) / float(depth) : 0.0f,
        IsVolume(texture) ? 1.0f : 0.0f, 0.0f);
}

Vector4f SliceInfo(const CustomRenderTexture& texture, int32_t slice)
{
    return Vector4f(float(texture.GetWidth()), float(texture.GetHeight()), float(texture.GetVolumeDepth()), float(slice));
}

// The slices an update draws: every one, or for a volume with zones the
// union of the zones' ranges kept inside the volume.
std::vector<int32_t> UpdatedSlices(const CustomRenderTexture& texture)
{
    std::vector<int32_t> slices;
    const int32_t count = texture.GetSliceCount();
    // Only a volume's zones can narrow the slices, because only there does a zone's z range select
    // them.
    if (!IsVolume(texture) || texture.m_UpdateZones.empty())
    {
        for (int32_t s = 0; s < count; ++s)
            slices.push_back(s);
        return slices;
    }
    std::vector<bool> touched(static_cast<size_t>(count), false);
    // Pixel-space zones already count in slices; others are fractions of the volume and are scaled
    // by its slice count.
    const float scale = texture.m_UpdateZoneSpace == kCustomRenderTexturePixelSpace ? 1.0f : float(count);
    for (const CustomRenderTextureZone& zone : texture.m_UpdateZones)
    {
        // With 16 slices, a normalised centre of 0.5 and size of 0.25 give low = 0.375 * 16 = 6
        // and high = 6 + 4 = 10, so slices 6 to 9 are marked.
        const int32_t low = static_cast<int32_t>((zone.centerZ - zone.sizeZ / 2.0f) * scale);
        const int32_t high = low + static_cast<int32_t>(zone.sizeZ * scale);
        // The range is clamped because a zone may reach outside the volume, and touched must not
        // be indexed there.
        for (int32_t s = std::max(low, 0); s < std::min(high, count); ++s)
            touched[static_cast<size_t>(s)] = true;
    }
    // Reading the marks back gives ascending slices without repeats, even where zones overlap.
    for (int32_t s = 0; s < count; ++s)
        if (touched[static_cast<size_t>(s)])
            slices.push_back(s);
    return slices;
}
}

void CustomRenderTextureManager::InitializeTextures(const TextureList& textures)
{
    // The slices below change the active target, so the caller's is remembered and put back at the
    // end.
    RenderTexture* active = RenderTexture::GetActive(0);
    for (CustomRenderTexture* texture : textures)
    {
        for (int32_t slice = 0; slice < texture->GetSliceCount(); ++slice)
        {
            if (FaceSkipped(*texture, slice))
                continue;
            ActivateSlice(SliceTarget(*texture), *texture, slice);
            InitializeSlice(*texture, slice);
            if (!texture->m_DoubleBuffered)
                continue;
            // A double-buffered texture needs the initial contents in both buffers: the next
            // update copies the second buffer over the texture, and its material then samples the
            // texture.
            ActivateSlice(texture, *texture, slice);
            InitializeSlice(*texture, slice);
        }
    }
    RenderTexture::SetActive(active, 0, -1, 0, 0);
}

void CustomRenderTextureManager::InitializeSlice(CustomRenderTexture& texture, int32_t slice)
{
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    Material* initMaterial = texture.GetInitMaterial();
    Texture* initTexture = texture.GetInitTexture();
    const Vector2f one(1.0f, 1.0f), zero(0.0f, 0.0f);
    // The slice is the active target already: the blits draw there, and name
    // it for the case the active target must be set again.
    RenderTexture* target = RenderTexture::GetActive(0);
    // Face and depth slice must follow the same mapping as ActivateSlice, or the blit would name a
    // different slice from the active one.
    const int32_t face = IsCube(texture) ? slice : -1;
    const int32_t depthSlice = IsVolume(texture) ? slice : 0;
    // The sources form a chain. A material is used only if it is the chosen source and resolves;
    // otherwise the initialisation texture is blitted, tinted with the colour; and if that or the
    // blit material is missing, the slice is cleared to the colour.
    if (texture.m_InitSource == kCustomRenderTextureInitFromMaterial && initMaterial != nullptr && context != nullptr)
    {
        initMaterial->SetVector(m_PropertyIDs[kParametersID], SliceParameters(texture, slice));
        initMaterial->SetVector(m_PropertyIDs[kInfoID], SliceInfo(texture, slice));
        BlitWithMaterial(*context, nullptr, target, depthSlice, *initMaterial, 0, 0, face, one, zero);
    }
    else if (initTexture != nullptr && m_BlitMaterial != nullptr && context != nullptr)
    {
        static const int32_t color = Varnith::MakeFastPropertyName("_Color");
        static const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
        // The blit material is shared by all textures, so its colour and texture are set again for
        // each blit.
        m_BlitMaterial->SetColor(color, texture.m_InitColor);
        m_BlitMaterial->SetTexture(mainTex, initTexture);
        BlitWithMaterial(*context, nullptr, target, depthSlice, *m_BlitMaterial, -1, 0, face, one, zero);
    }
    else
        GetGfxDevice().Clear(kGfxClearColor, texture.m_InitColor, 1.0f, 0);
}

void CustomRenderTextureManager::UpdateTextures(TextureList& textures, bool sort)
{
    // Sorting changes the caller's list itself, which is why the realtime list stays in order
    // between runs and is sorted only on request.
    if (sort)
        SortByDependencies(textures);
    RenderTexture* active = RenderTexture::GetActive(0);
    for (CustomRenderTexture* texture : textures)
        UpdateTexture(*texture);
    RenderTexture::SetActive(active, 0, -1, 0, 0);
}

void CustomRenderTextureManager::UpdateTexture(CustomRenderTexture& texture)
{
    // With a period of 0.5 and ticks of 0.2, the sums 0.2 and 0.4 are skipped and 0.6 draws. The
    // sum then restarts from zero, not from the 0.1 left over. A period of 0 draws on every run.
    if (texture.m_UpdateMode == kCustomRenderTextureRealtime && texture.m_UpdatePeriod > texture.m_TimeSinceUpdate)
        return;
    texture.m_TimeSinceUpdate = 0.0f;
    // The last result sits in the second buffer. Copying it into the texture gives the material
    // the previous contents to sample while the new ones are drawn into the second buffer.
    if (texture.m_DoubleBuffered && texture.GetSecondBuffer() != nullptr)
        CopyTexture(texture.GetSecondBuffer(), &texture);
    for (int32_t slice : UpdatedSlices(texture))
    {
        ActivateSlice(SliceTarget(texture), texture, slice);
        if (!FaceSkipped(texture, slice))
            UpdateSlice(texture, slice);
    }
}

void CustomRenderTextureManager::SetZoneArrays(Material& material, const CustomRenderTexture& texture, int32_t first, int32_t count)
{
    // The arrays are passed from offset first, so a group's zones start at index 0 in the
    // material. The count must not exceed 16, the size of ids below.
    material.SetVectorArray(m_PropertyIDs[kCentersID], texture.m_ZoneCenters.data() + first, count);
    material.SetVectorArray(m_PropertyIDs[kSizesAndRotationsID], texture.m_ZoneSizesAndRotations.data() + first, count);
    // The IDs travel as the bits of the float array's elements.
    float ids[kCustomRenderTextureZonesPerDraw];
    // Copying bits keeps the integer intact; converting 1 to 1.0f would store the bits 0x3F800000
    // instead. The shader has to read the elements back as integers.
    std::memcpy(ids, texture.m_ZonePrimitiveIDs.data() + first, static_cast<size_t>(count) * sizeof(float));
    material.SetFloatArray(m_PropertyIDs[kPrimitiveIDsID], ids, count);
}

void CustomRenderTextureManager::UpdateSlice(CustomRenderTexture& texture, int32_t slice)
{
    Material* material = texture.GetMaterial();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (material == nullptr || context == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The viewport spans the whole texture, because a zone's place and size reach the shader
    // through the arrays.
    device.SetViewport(RectInt{ 0, 0, texture.GetWidth(), texture.GetHeight() });
    material->SetVector(m_PropertyIDs[kInfoID], SliceInfo(texture, slice));
    material->SetVector(m_PropertyIDs[kParametersID], SliceParameters(texture, slice));
    const bool self = texture.m_DoubleBuffered;
    // The slot that fits the dimension gets the texture, and the others are set to null so that
    // nothing stays bound from an earlier draw with the same material.
    material->SetTexture(m_PropertyIDs[kSelf2DID], self && texture.GetDimension() == kTexDim2D ? &texture : nullptr);
    material->SetTexture(m_PropertyIDs[kSelf3DID], self && IsVolume(texture) ? &texture : nullptr);
    material->SetTexture(m_PropertyIDs[kSelfCubeID], self && IsCube(texture) ? &texture : nullptr);
    device.SetDepthState(m_DepthState);
    // Pass groups store only a zone count, so their start is the running sum of the counts before.
    // With groups of 16 and 4, the first draws zones 0 to 15 with 96 vertices and the second zones
    // 16 to 19 with 24.
    int32_t first = 0;
    for (size_t g = 0; g < texture.m_PassGroups.size(); ++g)
    {
        const CustomRenderTexturePassGroup& group = texture.m_PassGroups[g];
        const int32_t available = static_cast<int32_t>(texture.m_ZoneCenters.size()) - first;
        // The count is cut to the zones that really exist, so the arrays are never read past their
        // end.
        const int32_t count = std::min(group.zoneCount, available);
        if (count <= 0)
            break;
        // Copying here lets this group sample what the earlier groups drew. Group 0 needs no copy,
        // since UpdateTexture made one before the first slice.
        if (g != 0 && group.swapBuffers && self && texture.GetSecondBuffer() != nullptr)
            CopyTexture(texture.GetSecondBuffer(), &texture);
        // The arrays have to be in the material before SetPass applies it for the draw.
        SetZoneArrays(*material, texture, first, count);
        material->SetPass(group.pass == -1 ? texture.m_ShaderPass : group.pass, *context);
        // There is no vertex buffer: each zone is two triangles, six vertices, which the shader
        // places from the vertex index.
        device.DrawWithoutVertexBuffers(kPrimitiveTriangles, count * 6, 1);
        first += count;
    }
}
