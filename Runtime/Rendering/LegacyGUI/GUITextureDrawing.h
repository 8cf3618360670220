#pragma once
// Immediate drawing of a texture into a screen rectangle: the whole image or
// a source rectangle of it, optionally as a nine-slice grid with pixel
// borders, tinted, through a given material or the built-in GUI texture
// material, one pass or every pass. The caller sets up the matrices.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class GfxDevice;
class Material;
class Shader;
class ShaderPropertySheet;
class Texture;

// The GUI vertex: position (z = 0), colour as 4 bytes, one texture
// coordinate pair; channel mask 13.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24, "a GUI vertex is 24 bytes");

enum
{
    kGUIVertexChannels = 13,
    kGUIGridVertexCount = 16,
    kGUIGridIndexCount = 54
};

// The material of "Hidden/Internal-GUITexture", made on first use (hide
// flags 61); null while the shader is unknown.
Material* GetGUITextureMaterial();
// Its shader, null like the material.
Shader* GetGUITextureShader();
// Forgets both: the next use makes a new material.
void ForgetGUITextureMaterial();
// The interned "_MainTex".
int32_t GetMainTexPropertyName();

// The scale that maps the texture's dataWidth x dataHeight image onto its
// storage: (1, 1) unless it is a two-dimensional texture whose size is not
// a power of two, which the device cannot sample at that size and which is
// not padded (usage mode 6).
Vector2f GUITextureScale(const Texture& texture, int32_t dataWidth, int32_t dataHeight);
// _MainTex := texture, with that scale of its own data size and offset 0.
void SetGUITextureProperties(ShaderPropertySheet& sheet, const Texture& texture);

// The 54 indices of the 4 x 4 grid: cells in row-major order, each with
// lower-left vertex v giving (v, v + 4, v + 1) and (v + 1, v + 4, v + 5).
void WriteGUIGridIndices(uint16_t* indices);
// Vertex 4r + c at (xs[c], ys[r]) with (us[c], vs[r]).
void WriteGUIGridVertices(GUIVertex* vertices, const float xs[4], const float ys[4], const float us[4], const float vs[4], ColorRGBA32 color);

// Screen coordinates run y downwards. pass -1 draws every pass. Logs
// "DrawGUITexture: texture is null" without a texture, and the invalid-pass
// error for a pass past the material's passes; draws nothing then.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder, int32_t rightBorder, int32_t topBorder,
    int32_t bottomBorder, ColorRGBA32 color, float pixelScale, Material* material, int32_t pass);
void DrawGUITextureWholeImage(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int32_t pass);
void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder, int32_t topBorder, int32_t bottomBorder,
    ColorRGBA32 color, Material* material, int32_t pass);

// Writes the vertices and indices into one chunk of the device's dynamic
// vertex buffer; false (nothing written) when no chunk could be had. The
// chunk is then drawn once per call of drawPass that answers a channel mask
// other than -1, for pass indices 0 .. passCount - 1.
bool DrawGUIGeometry(GfxDevice& device, const GUIVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int32_t passCount,
    int32_t (*setPass)(void* user, int32_t pass), void* user);
