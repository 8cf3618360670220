#pragma once
// Test support for drawing with shaders on the OpenGL ES device: a 64 × 64
// colour target with a full-target quad (positions only) and the target's
// pixels read back.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

// The pixels of a 64 × 64 target filled with colour (four floats 0-1).
inline std::vector<uint8_t> SolidPixels(const float* colour)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64 * 64; ++i)
        for (int c = 0; c < 4; ++c)
            pixels.push_back(static_cast<uint8_t>(colour[c] * 255.0f + 0.5f));
    return pixels;
}

// The 64 × 64 pixels of the bound framebuffer, RGBA rows from the bottom.
inline std::vector<uint8_t> ReadBoundPixelsGLES(GfxDeviceGLES& device)
{
    const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(device).GetBoundFramebuffer().name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Bound and cleared to transparent black on construction; freed with the
// scope.
class QuadTargetGLES
{
public:
    explicit QuadTargetGLES(GfxDeviceGLES& device) : m_Device(device)
    {
        static const float kQuad[] = { -1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f };
        static const uint16_t kQuadIndices[] = { 0, 1, 2, 0, 2, 3 };
        m_Target = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Target, nullptr);
        SetRenderTargets(device, setup);
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        GfxBufferDesc vertexDesc{ sizeof(kQuad), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 };
        GfxBufferDesc indexDesc{ sizeof(kQuadIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
        m_Vertices = device.CreateBuffer(vertexDesc, kQuad, 0);
        m_Indices = device.CreateBuffer(indexDesc, kQuadIndices, 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
        m_Declaration = device.GetVertexDeclaration(layout);
    }
    ~QuadTargetGLES()
    {
        m_Device.DeleteBuffer(m_Vertices);
        m_Device.DeleteBuffer(m_Indices);
        m_Device.DestroyRenderSurface(m_Target);
    }
    QuadTargetGLES(const QuadTargetGLES&) = delete;
    QuadTargetGLES& operator=(const QuadTargetGLES&) = delete;

    // The quad drawn with the programs a pass setup bound; channels is what
    // the setup answered.
    void Draw(uint32_t channels)
    {
        const VertexStreamSource stream{ m_Vertices, 8 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
        m_Device.DrawIndexedStreams(m_Indices, &stream, 1, &range, 1, m_Declaration, channels);
    }

    std::vector<uint8_t> Pixels()
    {
        return ReadBoundPixelsGLES(m_Device);
    }

private:
    GfxDeviceGLES& m_Device;
    RenderSurfaceBase* m_Target;
    GfxBuffer* m_Vertices;
    GfxBuffer* m_Indices;
    VertexDeclaration* m_Declaration;
};

// A 64 × 64 colour and depth target for one frame's draws: bound and
// cleared to opaque black on construction, earlier frames' dynamic-buffer
// chunks retired, view and projection the identity; freed with the scope.
class ColourDepthTargetGLES
{
public:
    explicit ColourDepthTargetGLES(GfxDeviceGLES& device) : m_Device(device)
    {
        m_Colour = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        m_Depth = device.CreateRenderDepthSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 2, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, m_Depth);
        SetRenderTargets(device, setup);
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // Chunks of earlier cases' buffers must not carry into this frame.
        GetDynamicVBO(device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetProjectionMatrix(Matrix4x4f::identity);
    }
    ~ColourDepthTargetGLES()
    {
        m_Device.DestroyRenderSurface(m_Colour);
        m_Device.DestroyRenderSurface(m_Depth);
    }
    ColourDepthTargetGLES(const ColourDepthTargetGLES&) = delete;
    ColourDepthTargetGLES& operator=(const ColourDepthTargetGLES&) = delete;

    std::vector<uint8_t> Pixels()
    {
        return ReadBoundPixelsGLES(m_Device);
    }

private:
    GfxDeviceGLES& m_Device;
    RenderSurfaceBase* m_Colour;
    RenderSurfaceBase* m_Depth;
};

// A level-2 GLES device made the global device, with a global pass
// context; the shaders made through objects go on tear-down, before the
// context and the device. Fixtures holding objects that use the shaders
// destroy those first, then call this tear-down.
// Reads back the bound target (side x side) and sorts its pixels by their
// red byte: inside counts those in [x0, x1) x [y0, y1) with the inside red,
// wrong those anywhere with another red than their place asks (0 outside).
struct RedCoverage
{
    int inside = 0;
    int wrong = 0;
    int centreRed = 0;
};
inline RedCoverage ReadRedCoverage(GfxDeviceGLES& device, int side, int x0, int x1, int y0, int y1, uint8_t insideRed)
{
    const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(device).GetBoundFramebuffer().name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4, 0x11);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    RedCoverage coverage;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const uint8_t red = pixels[size_t(y * side + x) * 4];
            const bool expectedInside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (red != (expectedInside ? insideRed : 0))
                ++coverage.wrong;
            else if (expectedInside)
                ++coverage.inside;
        }
    coverage.centreRed = pixels[size_t(((y0 + y1) / 2) * side + (x0 + x1) / 2) * 4];
    return coverage;
}

class ShaderDrawingGLESTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(3));
        ASSERT_EQ(2, GetGraphicsCaps().gles.level);
        SetGfxDevice(device);
        ShaderPassContext::CreateGlobal();
    }
    void TearDown() override
    {
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    ShaderObjects objects;
};
