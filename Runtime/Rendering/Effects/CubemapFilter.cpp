/*
 * Blends two cubes into a third, or blurs a cube down its mip chain, by drawing quads into single
 * faces of single mips. Both entry points fetch cached materials, load an orthographic 0..1 box
 * and pass a draw record along that holds the current material, its vertex channels and a property
 * sheet. UseMaterial must fill the record before DrawCubeFace draws, and DrawCubeFace empties the
 * sheet, so per-face values are set again for the next quad. CubemapConvolve begins a frame if
 * none is open; CubemapBlend leaves that to its caller.
 */
#include "Runtime/Rendering/Effects/CubemapFilter.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Effects/CubeFaces.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Made on first use and kept between calls until ForgetCubemapFilterMaterials.
Material* s_BlendMaterial = nullptr;
Material* s_CopyMaterial = nullptr;
Material* s_BlurMaterial = nullptr;

// The depth of the first quad of a call: just short of the far end.
const float kFirstQuadDepth = 1.0f - 1.0f / 65536.0f;
// Taken off after each face in DrawFaces, so the quads of one convolution have falling depths and
// no two share one.
const float kQuadDepthStep = 1.0f / 65536.0f;

struct CubeFilterNames
{
    int32_t texA = Varnith::MakeFastPropertyName("_TexA");
    int32_t texB = Varnith::MakeFastPropertyName("_TexB");
    int32_t value = Varnith::MakeFastPropertyName("_value");
    int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
    int32_t texel = Varnith::MakeFastPropertyName("_Texel");
    int32_t level = Varnith::MakeFastPropertyName("_Level");
    int32_t scale = Varnith::MakeFastPropertyName("_Scale");
    int32_t radius = Varnith::MakeFastPropertyName("_Radius");
};

// Built on the first call rather than during static initialisation.
const CubeFilterNames& Names()
{
    static const CubeFilterNames names;
    return names;
}

// The cached material, else one made from the named shader; a missing shader
// leaves the slot empty (looked up again next time) without a message.
Material* GetOrMakeFilterMaterial(Material*& slot, const char* shaderName)
{
    if (slot != nullptr)
        return slot;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader != nullptr)
        slot = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    return slot;
}

// Pass 0 of the material becomes the one quads are drawn with.
void UseMaterial(CubeFaceDrawRecord& record, Material& material, ShaderPassContext& context)
{
    // The pass is set up only when the material changes, so a run of faces with one material pays
    // for it once. Values that vary by face go through the sheet instead.
    if (record.material == &material)
        return;
    record.material = &material;
    const int32_t channels = material.SetPass(0, context);
    // A negative result from SetPass becomes an empty channel mask.
    record.channels = channels < 0 ? 0u : uint32_t(channels);
}

// The orthographic box 0..1 the face quads are drawn in.
void LoadCubeFaceMatrices(GfxDevice& device)
{
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
}

// Every face of the mask of `source`'s mip `sourceLevel` through the
// material into `target`'s mip, one quad each at a depth of its own.
void DrawFaces(CubeFaceDrawRecord& record, Material& material, ShaderPassContext& context, uint32_t faceMask, RenderTexture& source, float level,
    RenderTexture& target, int32_t mip, float& depth, const float* texel)
{
    const CubeFilterNames& names = Names();
    GfxDevice& device = GetGfxDevice();
    UseMaterial(record, material, context);
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        if ((faceMask & (1u << face)) == 0)
            continue;
        // Set inside the loop, since DrawCubeFace clears the sheet after each face.
        record.sheet->SetTexture(names.mainTex, &source);
        record.sheet->SetFloat(names.level, level);
        // Blurs pass a texel size; copies pass null and leave these three values unset.
        if (texel != nullptr)
        {
            record.sheet->SetFloat(names.texel, *texel);
            record.sheet->SetFloat(names.scale, 1.0f);
            record.sheet->SetFloat(names.radius, 3.0f);
        }
        DrawCubeFace(device, record, target, mip, face, depth);
        depth -= kQuadDepthStep;
    }
}

// The level a full convolution samples B at for mip `mip` of a cube of
// `width` texels: wider lobes further down the chain.
float ConvolutionLevel(int32_t width, int32_t mip)
{
    // The last mip, a single texel, has a fixed level.
    if ((width >> mip) == 1)
        return 7.0f;
    const float g = std::pow(float(mip) / 6.0f, 1.9f);
    const float spread = g * 2.0f * float(width);
    // Also what makes the search below end well: from a spread of 1 upwards, some power of two
    // from 1 to 256 fits.
    if (spread < 1.0f)
        return -1.0f;
    int32_t exponent = 8;
    while (exponent > 0 && float(1 << exponent) > spread)
        --exponent;
    // Linear between powers of two: spreads 8, 12 and 16 give levels 2, 2.5 and 3. For width 128
    // and mip 1 the spread is about 8.5, so the exponent is 3 and the level about 2.06; for mip 6
    // the spread is 256 and the level 7.
    const float power = float(1 << exponent);
    return float(exponent - 1) + (spread - power) / power;
}
}

void DrawCubeFace(GfxDevice& device, CubeFaceDrawRecord& record, RenderTexture& texture, int32_t mip, int32_t face, float depth)
{
    RenderTexture::SetActive(&texture, mip, face, 0, 0);
    // No capability of this system's devices asks for the face to be cleared
    // before it is drawn over.
    device.ApplyPropertySheetCopy(*record.sheet);
    // From here the sheet is empty, so one face's values can't leak into the next draw.
    record.sheet->Clear(true);
    // Corners (0, 0), (0, 1), (1, 1), (1, 0); the face table lists them as
    // (0, 0), (1, 0), (1, 1), (0, 1).
    static const int32_t kCorners[4][3] = { { 0, 0, 0 }, { 0, 1, 3 }, { 1, 1, 2 }, { 1, 0, 1 } };
    // The channels come from the last UseMaterial on this record.
    device.ImmediateBegin(kPrimitiveQuads, record.channels);
    for (const int32_t* corner : kCorners)
    {
        // The third number picks the entry of the face table: corner (0, 1) of the quad is entry 3
        // there.
        const Vector3f& direction = GetCubeFaceCornerDirection(face, corner[2]);
        device.ImmediateTexCoordAll(direction.x, direction.y, direction.z);
        device.ImmediateVertex(float(corner[0]), float(corner[1]), depth);
    }
    device.ImmediateEnd();
}

// Returns 1 when the destination was drawn and 0 when the shader, the destination or the pass
// context is missing.
int32_t CubemapBlend(RenderTexture* a, RenderTexture* b, RenderTexture* destination, float blend)
{
    Material* material = GetOrMakeFilterMaterial(s_BlendMaterial, "Hidden/CubeBlend");
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (material == nullptr || destination == nullptr || context == nullptr)
        return 0;
    const CubeFilterNames& names = Names();
    material->SetTexture(names.texA, a);
    material->SetTexture(names.texB, b);
    // A blend of 1.5 counts as 1. The textures and the value go into the material before
    // UseMaterial sets up its pass.
    material->SetFloat(names.value, std::clamp(blend, 0.0f, 1.0f));

    GfxDevice& device = GetGfxDevice();
    {
        DeviceMatricesScope matrices;
        LoadCubeFaceMatrices(device);
        ShaderPropertySheet sheet(kMemTempAlloc);
        CubeFaceDrawRecord record = { nullptr, 0, &sheet };
        UseMaterial(record, *material, *context);
        // Mips below the first are drawn only if the destination has them and does not generate
        // them itself. A width of 16 then gives mips 0 to 4.
        const bool onlyFirstMip = !destination->HasMipMap() || (destination->GetFlags() & RenderTexture::kFlagGenerateMips) != 0;
        for (int32_t mip = 0; (destination->GetWidth() >> mip) > 0; ++mip)
        {
            for (int32_t face = 0; face < kCubeFaceCount; ++face)
            {
                sheet.SetFloat(names.level, float(mip));
                DrawCubeFace(device, record, *destination, mip, face, kFirstQuadDepth);
            }
            if (onlyFirstMip)
                break;
        }
        // The destination stops being the render target before the call returns.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    }
    return 1;
}

// Blurs A's mips in turn, with B as the other half of a ping-pong: odd mips are written to B, even
// ones to A. For width 16, A0 goes to B1, B1 to A2, A2 to B3 and B3 to A4; then mips 1 and 3 are
// copied back, so the finished chain is in A.
CubemapConvolveStatus CubemapConvolve(RenderTexture* a, RenderTexture* b, uint32_t options, uint32_t faceMask, int32_t firstMip, int32_t lastMip,
    bool fullConvolution)
{
    if (a == nullptr || b == nullptr)
        return kCubemapConvolveFailed;
    Material* blur = GetOrMakeFilterMaterial(s_BlurMaterial, "Hidden/CubeBlur");
    Material* copy = GetOrMakeFilterMaterial(s_CopyMaterial, "Hidden/CubeCopy");
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (blur == nullptr || copy == nullptr || context == nullptr)
        return kCubemapConvolveFailed;

    a->SetFilterMode(0);
    b->SetFilterMode(0);
    GfxDevice& device = GetGfxDevice();
    // Remembered so that the frame is ended only by the call that began it, on the failure path as
    // well.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsDeviceUsable())
        {
            device.EndFrame();
            return kCubemapConvolveFailed;
        }
    }
    // Unsigned on purpose for the comparisons: a lastMip of -1 becomes the largest value and sets
    // no limit.
    const uint32_t last = uint32_t(lastMip);
    // 1 when the mask includes face 5, the last one: 63 gives 1, 0x1F gives 0.
    const uint32_t faceBit5 = (faceMask >> 5) & 1u;
    uint32_t result = 0;
    {
        DeviceMatricesScope matrices;
        LoadCubeFaceMatrices(device);
        ShaderPropertySheet sheet(kMemTempAlloc);
        CubeFaceDrawRecord record = { nullptr, 0, &sheet };
        float depth = kFirstQuadDepth;
        const int32_t width = a->GetWidth();

        // Each mip a blur of the one above, alternating between A and B.
        bool reachedOneTexel = false;
        if (width >= 2)
        {
            // A face spans -1 to 1, so this is one texel of mip 0, the source for mip 1: 0.125 for
            // width 16. It doubles with each mip.
            float texel = 2.0f / float(width);
            for (int32_t mip = 1, size = width / 2; size >= 1; ++mip, size /= 2, texel *= 2.0f)
            {
                if (uint32_t(mip) > last)
                    continue;
                if (mip >= firstMip)
                {
                    RenderTexture& source = (mip & 1) != 0 ? *a : *b;
                    RenderTexture& target = (mip & 1) != 0 ? *b : *a;
                    DrawFaces(record, *blur, *context, faceMask, source, float(mip - 1), target, mip, depth, &texel);
                }
                else if (mip == firstMip - 1 && a != b && (mip & 1) != 0 && (options & 1u) == 0)
                {
                    // The first blur, into an even firstMip, reads B, but that level exists in A,
                    // so it is copied over first. With firstMip 2, mip 1 goes to B before mip 2 is
                    // blurred from it. Bit 0 of the options skips the copy.
                    DrawFaces(record, *copy, *context, faceMask, *a, float(firstMip - 1), *b, mip, depth, nullptr);
                }
                // Stays false if lastMip cuts the chain short, and the full convolution is then
                // not run.
                reachedOneTexel = size == 1;
            }
        }

        if (fullConvolution && reachedOneTexel)
        {
            for (int32_t mip = 0; mip < a->GetMipmapCount(); ++mip)
            {
                // Completes B: even mips were blurred into A, and mips before firstMip were not
                // blurred at all.
                if (mip < firstMip || (mip & 1) == 0)
                    DrawFaces(record, *copy, *context, faceMask, *a, float(mip), *b, mip, depth, nullptr);
            }
            // Switched once B is complete, because the levels sampled next can be fractional.
            b->SetFilterMode(2);
            for (int32_t mip = 1; (width >> mip) >= 1; ++mip)
                DrawFaces(record, *copy, *context, faceMask, *b, ConvolutionLevel(width, mip), *a, mip, depth, nullptr);
            result = faceBit5;
        }
        else if (a != b && width >= 2)
        {
            // The odd mips were blurred into B: they come back to A.
            for (int32_t mip = 1; (width >> mip) >= 1; mip += 2)
            {
                // Only odd mips inside the blurred range have a result waiting in B.
                if (mip < firstMip || uint32_t(mip) > last)
                    continue;
                DrawFaces(record, *copy, *context, faceMask, *b, float(mip), *a, mip, depth, nullptr);
                // The last copy decides: width 32 ends on mip 5, a single texel, so face 5 in the
                // mask gives 1; width 16 ends on mip 3, two texels wide, and gives 0.
                result = (width >> mip) == 1 ? faceBit5 : 0u;
            }
        }
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        // Otherwise A keeps mode 0 from the start of the call.
        if (result == 1)
            a->SetFilterMode(2);
    }
    if (beganFrame)
        device.EndFrame();
    return result == 1 ? kCubemapConvolveTrilinear : kCubemapConvolveUnchanged;
}

// Drops the pointers without destroying the materials; the next filter call looks the shaders up
// again.
void ForgetCubemapFilterMaterials()
{
    s_BlendMaterial = nullptr;
    s_CopyMaterial = nullptr;
    s_BlurMaterial = nullptr;
}
