/*
 * Builds GUI quads and nine-slice grids and draws them through a material's or an element's
 * passes. Geometry is written once into a dynamic vertex buffer chunk, and a callback then selects
 * each pass and reports which vertex channels it needs. That lets GUI elements and direct texture
 * drawing share one draw loop. The default material and its shader are looked up on first use and
 * cached in file statics until they are forgotten.
 */
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Both are filled by GetGUITextureMaterial and cleared together. The shader is remembered
// separately so that elements can use its passes with their own sheets.
Material* s_GUITextureMaterial = nullptr;
Shader* s_GUITextureShader = nullptr;

bool IsPowerOfTwoSize(int32_t value)
{
    // A power of two has a single bit set: 64 & 63 is 0, while 48 & 47 is 32. Zero would pass the
    // bit test, hence the check for positive values.
    return value > 0 && (value & (value - 1)) == 0;
}

// Half-pixel rounding towards minus infinity.
float RoundToPixel(float value)
{
    return std::floor(value + 0.5f);
}

struct MaterialPasses
{
    Material* material;
    ShaderPassContext* context;
    int32_t pass;
};

// Callback for DrawGUIGeometry. A negative requested pass lets every pass through; otherwise all
// but the requested one return -1 and are skipped.
int32_t SetMaterialPass(void* user, int32_t pass)
{
    MaterialPasses& passes = *static_cast<MaterialPasses*>(user);
    if (passes.pass >= 0 && passes.pass != pass)
        return -1;
    return passes.material->SetPass(pass, *passes.context);
}
}

Material* GetGUITextureMaterial()
{
    if (s_GUITextureMaterial != nullptr)
        return s_GUITextureMaterial;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-GUITexture") : nullptr;
    // A failed lookup is not cached, so a later call tries again once the mapper or the shader is
    // available.
    if (shader == nullptr)
        return nullptr;
    s_GUITextureShader = shader;
    s_GUITextureMaterial = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    return s_GUITextureMaterial;
}

Shader* GetGUITextureShader()
{
    // Called for its side effect of filling the shader static; the result is still null if the
    // lookup fails.
    GetGUITextureMaterial();
    return s_GUITextureShader;
}

void ForgetGUITextureMaterial()
{
    // Only drops the pointers and destroys nothing. The next request looks the shader up and
    // creates a material again.
    s_GUITextureMaterial = nullptr;
    s_GUITextureShader = nullptr;
}

int32_t GetMainTexPropertyName()
{
    static const int32_t s_MainTex = Varnith::MakeFastPropertyName("_MainTex");
    return s_MainTex;
}

// The share of the GPU texture that holds the image, for a 2D texture whose size had to be padded.
// An image of 100 x 50 in a 128 x 64 GPU texture gives 0.78125 on both axes. Power-of-two sizes
// and textures that can keep their own size need no scaling.
Vector2f GUITextureScale(const Texture& texture, int32_t dataWidth, int32_t dataHeight)
{
    const Vector2f identity(1.0f, 1.0f);
    if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwoSize(dataWidth) && IsPowerOfTwoSize(dataHeight)) || texture.CanUseNonPowerOfTwoSize()
        || texture.GetUsageMode() == 6)
        return identity;
    // Image and GPU sizes are shifted alike, so the ratio describes the mip level really in use:
    // with shift 1 the example becomes 50 / 64.
    const int32_t shift = texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    const int32_t gpuWidth = texture.GetGpuWidth() >> shift;
    const int32_t gpuHeight = texture.GetGpuHeight() >> shift;
    // A small texture can shift down to 0; the check avoids dividing by it and uses 1 for that
    // axis.
    return Vector2f(gpuWidth < 1 ? 1.0f : float(dataWidth >> shift) / float(gpuWidth), gpuHeight < 1 ? 1.0f : float(dataHeight >> shift) / float(gpuHeight));
}

void SetGUITextureProperties(ShaderPropertySheet& sheet, const Texture& texture)
{
    sheet.SetTextureWithScaleOffset(GetMainTexPropertyName(), &texture, GUITextureScale(texture, texture.GetDataWidth(), texture.GetDataHeight()),
        Vector2f(0.0f, 0.0f));
}

// Writes exactly 54 indices, so the buffer must hold kGUIGridIndexCount entries. They rely on the
// row-by-row vertex order of WriteGUIGridVertices.
void WriteGUIGridIndices(uint16_t* indices)
{
    for (uint16_t row = 0; row < 3; ++row)
    {
        for (uint16_t column = 0; column < 3; ++column)
        {
            // v is the cell's first corner, v + 1 the next column and v + 4 the next row. Cell 0
            // gives 0, 4, 1 and 1, 4, 5; the last cell has v = 10 and ends at vertex 15.
            const uint16_t v = uint16_t(row * 4 + column);
            const uint16_t cell[6] = { v, uint16_t(v + 4), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 4), uint16_t(v + 5) };
            memcpy(indices, cell, sizeof(cell));
            indices += 6;
        }
    }
}

// Combines four columns and four rows into 16 vertices. Row 0 takes ys[0] and vs[0], so the
// caller's order of these arrays decides which way up the image is.
void WriteGUIGridVertices(GUIVertex* vertices, const float xs[4], const float ys[4], const float us[4], const float vs[4], ColorRGBA32 color)
{
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            vertices[row * 4 + column] = GUIVertex{ xs[column], ys[row], 0.0f, color, us[column], vs[row] };
}

// Returns false only when no chunk could be had. A pass skipped by the callback does not change
// the result.
bool DrawGUIGeometry(GfxDevice& device, const GUIVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int32_t passCount,
    int32_t (*setPass)(void* user, int32_t pass), void* user)
{
    DynamicVBO& vbo = GetDynamicVBO(device);
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(GUIVertex), vertexCount, indexCount, kPrimitiveTriangles, &chunk) || chunk.vertexPointer == nullptr || chunk.indexPointer == nullptr)
    {
        // The chunk is handed back with zero counts, as nothing was written to it.
        vbo.ReleaseChunk(chunk, 0, 0);
        return false;
    }
    memcpy(chunk.vertexPointer, vertices, sizeof(GUIVertex) * vertexCount);
    memcpy(chunk.indexPointer, indices, sizeof(uint16_t) * indexCount);
    // Writing ends here and the chunk is released with its real counts before the first draw;
    // every pass then draws the same data.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
    const uint32_t available = GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst);
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        const int32_t channels = setPass(user, pass);
        if (channels == -1)
            continue;
        // Passes can read different channels, so the declaration is fetched per pass from the mask
        // the callback returned.
        VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(uint32_t(channels)) : nullptr;
        vbo.DrawChunk(chunk, uint32_t(channels), available, declaration, nullptr, 0);
    }
    return true;
}

// Here y grows downwards: screenRect.y is the top edge, unlike in GUITexture. Source coordinates
// are fractions of the image with v growing upwards, so the low v goes with the bottom edge.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder, int32_t rightBorder, int32_t topBorder,
    int32_t bottomBorder, ColorRGBA32 color, float pixelScale, Material* material, int32_t pass)
{
    Material* guiMaterial = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    const float tx = texture->GetTexelSizeX();
    const float ty = texture->GetTexelSizeY();
    // The factor is 1 when the texel size is the reciprocal of the data size.
    const float su = tx * float(texture->GetDataWidth());
    const float sv = ty * float(texture->GetDataHeight());
    const float uLeft = su * sourceRect.x;
    const float uRight = su * (sourceRect.x + sourceRect.width);
    const float vLow = sv * sourceRect.y;
    const float vHigh = sv * (sourceRect.y + sourceRect.height);
    const float xLeft = RoundToPixel(screenRect.x);
    const float xRight = RoundToPixel(screenRect.x + screenRect.width);
    const float yTop = RoundToPixel(screenRect.y);
    const float yBottom = RoundToPixel(screenRect.y + screenRect.height);

    GUIVertex vertices[kGUIGridVertexCount];
    uint16_t indices[kGUIGridIndexCount];
    uint32_t vertexCount = 4;
    uint32_t indexCount = 6;
    // One nonzero border is enough to need the grid; its cells along zero borders just have no
    // area.
    if (leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0)
    {
        const float xs[4] = { xLeft, xLeft + float(leftBorder), xRight - float(rightBorder), xRight };
        // pixelScale is the number of texels per border pixel on screen. A border of 10 with a
        // texel size of 0.01 and a scale of 2 covers 0.2 in u.
        const float us[4] = { uLeft, uLeft + float(leftBorder) * tx * pixelScale, uRight - float(rightBorder) * tx * pixelScale, uRight };
        // Runs from bottom to top to match vs, which runs from low to high.
        const float ys[4] = { yBottom, yBottom - float(bottomBorder), yTop + float(topBorder), yTop };
        const float vs[4] = { vLow, vLow + float(bottomBorder) * ty * pixelScale, vHigh - float(topBorder) * ty * pixelScale, vHigh };
        WriteGUIGridVertices(vertices, xs, ys, us, vs, color);
        WriteGUIGridIndices(indices);
        vertexCount = kGUIGridVertexCount;
        indexCount = kGUIGridIndexCount;
    }
    else
    {
        vertices[0] = GUIVertex{ xLeft, yBottom, 0.0f, color, uLeft, vLow };
        vertices[1] = GUIVertex{ xRight, yBottom, 0.0f, color, uRight, vLow };
        vertices[2] = GUIVertex{ xLeft, yTop, 0.0f, color, uLeft, vHigh };
        vertices[3] = GUIVertex{ xRight, yTop, 0.0f, color, uRight, vHigh };
        // The same corner pattern as a grid cell, with two vertices per row instead of four.
        const uint16_t quad[6] = { 0, 2, 1, 1, 2, 3 };
        memcpy(indices, quad, sizeof(quad));
    }

    if (material == nullptr)
        material = guiMaterial;
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (material == nullptr || context == nullptr)
        return;
    // Acquiring builds the properties when they are not built yet.
    if (SharedMaterialData* data = material->AcquireSharedData())
        data->Release(kMemMaterial);
    material->UnshareMaterialData();
    // The texture and its scale stay set on the material after the call, also when the caller
    // supplied the material.
    material->SetTexture(GetMainTexPropertyName(), texture);
    material->SetTextureScaleAndOffset(GetMainTexPropertyName(), GUITextureScale(*texture, texture->GetDataWidth(), texture->GetDataHeight()),
        Vector2f(0.0f, 0.0f));
    const int32_t passCount = material->GetPassCount();
    // Only a too-large pass is an error. A negative one goes on and draws all passes.
    if (pass >= passCount)
    {
        ErrorString(Format("Invalid pass number (%d) for Graphics.DrawTexture. Material=%s, npasses=%d", pass, material->GetName(), passCount).c_str());
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    MaterialPasses passes = { material, context, pass };
    DrawGUIGeometry(*device, vertices, vertexCount, indices, indexCount, passCount, &SetMaterialPass, &passes);
}

void DrawGUITextureWholeImage(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int32_t pass)
{
    // The unit source rectangle selects the whole image, and zero borders lead to the plain
    // four-vertex quad.
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, 1.0f, material, pass);
}

void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder, int32_t topBorder, int32_t bottomBorder,
    ColorRGBA32 color, Material* material, int32_t pass)
{
    // A pixel scale of 1 makes each border pixel on screen show one texel.
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder, bottomBorder, color, 1.0f, material, pass);
}
