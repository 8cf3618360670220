#pragma once
// A self-contained program that draws one texture over the viewport with a
// full-screen triangle, optionally converting linear colour to sRGB. Each
// (alpha index, conversion) variant is built on first use; Create makes the
// asked variant the one Draw uses.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;
struct BlendStateGLES;
struct DepthStateGLES;
struct StencilStateGLES;
struct RasterStateGLES;

class BlitProgramGLES
{
public:
    // index 0 writes alpha 1, index 1 keeps the texture's alpha; convert
    // applies the linear-to-sRGB curve. False when the variant's shaders do
    // not compile or link (their logs are reported).
    bool Create(GfxDeviceGLES& device, int32_t index, bool convert);
    // Draws the texture with texture coordinates scaled by zw and offset by
    // xy. An id without a GL texture draws nothing.
    void Draw(GfxDeviceGLES& device, TextureID texture, const float uvOffsetAndScale[4]);
    void DrawFull(GfxDeviceGLES& device, TextureID texture);
    // Draws the source rectangle (texels of a width × height texture) into
    // the destination viewport; the device's viewport and scissor are
    // restored afterwards.
    void DrawRect(GfxDeviceGLES& device, int32_t width, int32_t height, TextureID texture, const RectInt& source, const RectInt& destination);
    // Deletes every variant and the buffers.
    void Destroy(GfxDeviceGLES& device);

    uint32_t GetProgram() const { return m_Current != nullptr ? m_Current->program : 0; }

    // The vertex and fragment texts of a variant at a context level.
    static void BuildSources(int32_t level, int32_t index, bool convert, core::string& vertex, core::string& fragment);

private:
    struct Variant
    {
        uint32_t program;
        int32_t textureLocation;
        int32_t uvOffsetAndScaleLocation;
    };

    void CreateShared(GfxDeviceGLES& device);

    Variant m_Variants[2][2] = {};
    Variant* m_Current = nullptr;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_IndexBuffer = 0;
    const DepthStateGLES* m_DepthState = nullptr;
    const StencilStateGLES* m_StencilState = nullptr;
    const BlendStateGLES* m_BlendState = nullptr;
    const RasterStateGLES* m_RasterState = nullptr;
};
