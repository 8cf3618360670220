/*
 * Draws a source texture into a render target with one full-screen quad per shader pass.
 * BlitTexture picks a cached copy material, or grabs pixels when there is no source, and hands on
 * to BlitWithMaterial, which holds the material's shared data while BlitCore runs. BlitCore checks
 * the pass number before it changes any state, then sets up the device, the target, the keywords
 * and a temporary property sheet and draws. The render target is not put back, so a caller that
 * needs another one afterwards must set it.
 */
#include "Runtime/Rendering/Blit/Blit.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum { kTextureUsagePadded = 6 };

bool IsMultisampled(const RenderTexture* texture)
{
    return texture != nullptr && texture->GetAntiAliasing() > 1;
}

// The destination made the render target when asked, or when the target now
// active cannot be drawn over as it is (multisampled, or a random-write
// target is bound).
void SwitchBlitTarget(GfxDevice& device, RenderTexture* destination, int32_t depthSlice, uint32_t options, int32_t cubeFace)
{
    // Asked before SetActive replaces the target, since the flags below depend on the target being
    // left. No active target counts as not multisampled.
    const bool previousMultisampled = IsMultisampled(RenderTexture::GetActive(0));
    // Without a switch the quad goes to whatever target is active, and destination, slice and cube
    // face are ignored.
    if ((options & kBlitSetRenderTarget) == 0 && !previousMultisampled && !device.HasWritableTarget())
        return;
    const int32_t dimension = destination != nullptr ? destination->GetDimension() : kTexDim2D;
    // Only these three kinds take a slice; for a plain 2D target a depthSlice of 3 is passed on as
    // 0.
    const bool sliced = dimension == kTexDim3D || dimension == kTexDim2DArray || dimension == kTexDimCubeArray;
    uint32_t flags = previousMultisampled ? 0x2u : 0u;
    if ((options & kBlitKeepViewport) != 0)
        flags |= RenderTexture::kActiveKeepViewport;
    RenderTexture::SetActive(destination, 0, cubeFace, sliced ? depthSlice : 0, flags);
}

// The blit's own values: _MainTex with the blit's scale and offset, and every
// scale-and-offset vector a stereo eye texture would need scaled.
void FillBlitSheet(ShaderPropertySheet& sheet, Texture* source, const SharedMaterialData& material, uint32_t options, const Vector2f& scale,
    const Vector2f& offset)
{
    // The VR seam reports no eye-texture scale: blits are never scaled for
    // an eye texture here.
    const float stereoScale = 1.0f;
    const Vector4f stereoScaleOffset(stereoScale, stereoScale, 0.0f, 0.0f);
    // Without a source the material's own _MainTex stays.
    if ((options & kBlitBindMainTex) != 0 && source != nullptr)
    {
        static const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
        sheet.SetTextureWithScaleOffset(mainTex, source, scale, offset);
    }
    const ShaderPropertySheet& properties = material.m_Properties;
    const int32_t vectorStart = properties.GetTypeStart(ShaderPropertySheet::kVector);
    // The texture descriptors end where the next type starts, so a material without textures skips
    // the loop.
    for (int32_t index = properties.GetTypeStart(ShaderPropertySheet::kTexture); index < properties.GetTypeStart(ShaderPropertySheet::kTexture + 1); ++index)
    {
        // The index stored with a texture counts from the first vector: with vectors starting at
        // 10, a scaleOffsetIndex of 2 takes the name at 12. A negative index means there is no
        // such vector.
        const int32_t offsetInData = static_cast<int32_t>(ShaderPropertySheet::GetDescriptorOffset(properties.GetDescriptor(index)));
        const ShaderPropertySheet::TextureProperty entry = properties.GetTextureEntry(offsetInData);
        if (entry.extra != 0 && entry.scaleOffsetIndex >= 0)
            sheet.SetVector(properties.GetNameID(vectorStart + entry.scaleOffsetIndex), stereoScaleOffset);
    }
    static const int32_t depthTextureNames[4] = { Varnith::MakeFastPropertyName("_CameraDepthTexture_ST"), Varnith::MakeFastPropertyName("_CameraDepthNormalsTexture_ST"),
        Varnith::MakeFastPropertyName("_LastCameraDepthTexture_ST"), Varnith::MakeFastPropertyName("_LastCameraDepthNormalsTexture_ST") };
    // Set whether or not the material lists these names.
    for (int32_t name : depthTextureNames)
        sheet.SetVector(name, stereoScaleOffset);
}
}

void BlitTexture(Texture* source, RenderTexture* destination, int32_t depthSlice, bool keepViewport)
{
    if (source == nullptr && destination != nullptr)
    {
        const RenderManager* manager = GetRenderManagerPtr();
        const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
        const RectInt rect = camera != nullptr ? RoundRectfToRectInt(camera->GetRenderRectangle())
                                               : RectInt{ 0, 0, destination->GetGpuWidth(), destination->GetGpuHeight() };
        // A grab copies pixels and draws nothing, so the slice and keepViewport play no part in
        // it.
        destination->GrabPixels(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    // This also catches source and destination both being null, so the calls on source below have
    // a texture.
    if (source == destination)
        return;
    // Only render textures answer a depth format.
    Material* material = source->HasDepthFormat() ? GetBlitCopyDepthMaterial() : GetBlitCopyMaterial(source->GetDimension() == kTexDim2DArray);
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (material == nullptr || context == nullptr)
        return;
    // The _MainTex bit is left out here because BlitWithMaterial adds it when the material has
    // that property.
    const uint32_t options = kBlitSetRenderTarget | (keepViewport ? kBlitKeepViewport : 0u);
    BlitWithMaterial(*context, source, destination, depthSlice, *material, -1, options, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice, Material& material,
    int32_t pass, uint32_t options, int32_t cubeFace, const Vector2f& scale, const Vector2f& offset)
{
    static const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
    // The reference taken here is given back after BlitCore, which also returns normally on a bad
    // pass number.
    SharedMaterialData* data = material.AcquireSharedData();
    if (data == nullptr)
        return;
    // A caller may set the bit itself to bind the source even though the material has no _MainTex.
    if ((options & kBlitBindMainTex) == 0 && material.HasProperty(mainTex))
        options |= kBlitBindMainTex;
    BlitCore(context, source, destination, depthSlice, *data, material.GetName(), material.GetShader(), pass, options, cubeFace, scale, offset);
    data->Release(kMemMaterial);
}

void BlitCore(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice, const SharedMaterialData& material,
    const char* materialName, Shader* shader, int32_t pass, uint32_t options, int32_t cubeFace, const Vector2f& scale, const Vector2f& offset)
{
    const Varnith::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    // A missing shader or subshader counts as zero passes: -1 then draws nothing, though the
    // target is still switched, and any other number is refused below.
    const int32_t passCount = subShader != nullptr ? static_cast<int32_t>(subShader->passes.size()) : 0;
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(Format("Invalid pass number (%d) for Graphics.Blit (Material \"%s\" with %d passes)", pass, materialName, passCount).c_str());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Must stand before the projection is loaded: its scope holds the earlier matrices and puts
    // them back when the function ends.
    DeviceMatricesScope matrices;
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
    SwitchBlitTarget(device, destination, depthSlice, options, cubeFace);

    // A negative texel height marks a source that is upside down; the quad then swaps its v
    // coordinates.
    const bool flip = source != nullptr && source->GetTexelSizeY() < 0.0f;
    Rectf uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (source != nullptr && source->GetUsageMode() == kTextureUsagePadded && source->GetGpuWidth() > 0 && source->GetGpuHeight() > 0)
    {
        // Limits sampling to the part that holds data: 100 texels of data in a 128 texel width
        // give 0.78125. The size checks above keep the divisors from being zero.
        uv.width = float(source->GetDataWidth()) / float(source->GetGpuWidth());
        uv.height = float(source->GetDataHeight()) / float(source->GetGpuHeight());
    }
    // A copy, because Union changes the context in place; without it the material's keywords would
    // stay on for later draws.
    const ShaderKeywordSet savedKeywords = context.keywords;
    context.keywords.Union(material.m_Keywords);
    ShaderPropertySheet sheet(kMemTempAlloc);
    FillBlitSheet(sheet, source, material, options, scale, offset);

    const int32_t first = pass == -1 ? 0 : pass;
    // The end is exclusive: with three passes, -1 runs 0, 1 and 2, while pass 1 runs from 1 to 2
    // and draws once.
    const int32_t end = pass == -1 ? passCount : pass + 1;
    for (int32_t index = first; index < end; ++index)
    {
        // The answer is the mask of vertex channels the quad must supply. A negative one skips
        // this pass, and the later passes still draw.
        const int32_t channels = Material::SetPassWithSharedData(material, context, shader, *subShader->passes[static_cast<size_t>(index)]);
        if (channels < 0)
            continue;
        // Applied again for each pass and after the pass is set, so the quad samples this blit's
        // source.
        device.ApplyPropertySheetCopy(sheet);
        GraphicsHelper::DrawBlitQuad(device, static_cast<uint32_t>(channels), flip, uv);
    }
    context.keywords = savedKeywords;
    device.SetWireframe(wireframe);
}
