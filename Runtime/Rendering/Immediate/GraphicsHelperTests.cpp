/*
 * Drives the clear and blit helpers through a device that records calls instead of drawing. The
 * fixture installs that device, a global shader pass context and a resource manager that hands out
 * a clear shader built by the test. Each pass of that shader carries its own number in its program
 * text, which the device turns into a channel mask, so the mask recorded with a quad reveals which
 * pass was applied. Tests set the viewport, capabilities and flags, then inspect the recorded
 * clears and quads.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"

namespace
{
// Records the clears and the immediate-mode quads; the viewport and target
// size are the test's.
class ImmediateRecordingDevice : public PassTestDevice
{
public:
    struct Vertex
    {
        float x, y, z;
        float u, v;
    };
    struct Quad
    {
        int32_t type;
        uint32_t channels;
        ColorRGBAf color;
        std::vector<Vertex> vertices;
    };

    void Clear(uint32_t flags, const ColorRGBAf&, float, int32_t) override { clears.push_back(flags); }
    RectInt GetViewport() override { return viewport; }
    int32_t GetCurrentTargetWidth() override { return targetWidth; }
    int32_t GetCurrentTargetHeight() override { return targetHeight; }
    void SetWireframe(bool on) override { wireframe = on; }
    bool GetWireframe() override { return wireframe; }
    // Starts a new quad that the later colour and vertex calls fill in. The wireframe flag is
    // copied here because the helper restores it before a test can look.
    void ImmediateBegin(GfxPrimitiveType type, uint32_t channels) override
    {
        quads.push_back(Quad{ type, channels, ColorRGBAf(), {} });
        drawnWireframe = wireframe;
    }
    void ImmediateColor(float r, float g, float b, float a) override { quads.back().color = ColorRGBAf(r, g, b, a); }
    // The coordinate stays current until replaced, and each following vertex copies it, as in
    // immediate mode.
    void ImmediateTexCoordAll(float u, float v, float) override
    {
        m_U = u;
        m_V = v;
    }
    void ImmediateVertex(float x, float y, float z) override { quads.back().vertices.push_back(Vertex{ x, y, z, m_U, m_V }); }

    // By default the viewport covers the whole 64 by 64 target.
    RectInt viewport{ 0, 0, 64, 64 };
    int32_t targetWidth = 64, targetHeight = 64;
    // Starts on, so that both switching it off for the quad and putting it back are visible.
    bool wireframe = true;
    bool drawnWireframe = true;
    std::vector<uint32_t> clears;
    std::vector<Quad> quads;

private:
    float m_U = 0.0f, m_V = 0.0f;
};

class ClearShaderResources : public IBuiltinResourceManager
{
public:
    // Any other name gives null, so a lookup under a different name would make the drawing tests
    // fail.
    Object* GetResource(const TypeRecord*, const char* name) override { return std::string(name) == "Internal-Clear.shader" ? clearShader : nullptr; }
    Object* clearShader = nullptr;
};

class GraphicsHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        device = NewWithLabel<ImmediateRecordingDevice>(kMemGfxDevice);
        SetGfxDevice(device);
        // Pass i's vertex program answers channel mask i + 1.
        device->answer = [](const std::string& code) {
            // The digits after the five letters of "clear" are the pass number: "clear6" answers
            // mask 7. Adding 1 keeps the mask of pass 0 from being zero.
            ProgramAnswer answer;
            if (code.rfind("clear", 0) == 0)
                answer.vertexChannels = std::stoi(code.substr(5)) + 1;
            return answer;
        };
        caps->gles.gpuProgramKinds[0] = 4;
        caps->gles.gpuProgramKindCount = 1;
        ShaderPassContext::CreateGlobal();
        SetBuiltinResourceManager(&resources);
    }
    void TearDown() override
    {
        // The loaded shaders are released first, while the context and device still exist; the
        // device goes last.
        objects.Clear();
        SetBuiltinResourceManager(nullptr);
        ShaderPassContext::DestroyGlobal();
        Shader::ClearScheduledShaders();
        DestroyGfxDevice();
    }

    // The pass count is a parameter so that a test can also build a shader that DrawClearQuad must
    // refuse.
    void LoadClearShader(int passCount)
    {
        std::vector<SerializedPass> passes;
        for (int i = 0; i < passCount; ++i)
        {
            SerializedPass pass = MakeSerializedPass("Clear");
            pass.m_Programs[1].m_SubPrograms[0] = MakeVariant(4, ("clear" + std::to_string(i)).c_str());
            passes.push_back(pass);
        }
        resources.clearShader = objects.Load(MakeForm("Hidden/Internal-Clear", passes));
    }

    ScopedGraphicsCaps caps;
    ImmediateRecordingDevice* device = nullptr;
    ClearShaderResources resources;
    ShaderObjects objects;
};
}

TEST_F(GraphicsHelperTest, TheDeviceClearsAWholeTargetAndAQuadClearsPartOfIt)
{
    LoadClearShader(8);
    const ColorRGBAf color(0.1f, 0.2f, 0.3f, 0.4f);
    // deviceClear is the expected route: true for one device clear and no quad, false for the
    // reverse.
    struct Case
    {
        const char* name;
        RectInt viewport;
        bool honoursViewport;
        bool drawnClears;
        bool deviceClear;
    } cases[] = {
        { "whole target", RectInt{ 0, 0, 64, 64 }, false, false, true },
        { "half the target", RectInt{ 0, 0, 32, 64 }, false, false, false },
        { "half, the device clear honours the viewport", RectInt{ 0, 0, 32, 64 }, true, false, true },
        { "whole target, drawn clears asked for", RectInt{ 0, 0, 64, 64 }, true, true, false },
    };
    for (const Case& c : cases)
    {
        // Both records are emptied so that each case counts only its own call.
        device->clears.clear();
        device->quads.clear();
        device->viewport = c.viewport;
        caps->clearHonorsViewport = c.honoursViewport;
        caps->needsDrawnClears = c.drawnClears;
        GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
        EXPECT_EQ(c.deviceClear ? 1u : 0u, device->clears.size()) << c.name;
        EXPECT_EQ(c.deviceClear ? 0u : 1u, device->quads.size()) << c.name;
    }
}

TEST_F(GraphicsHelperTest, TheClearQuadDrawsThePassOfTheFlagsOverTheUnitSquare)
{
    LoadClearShader(8);
    // A view other than the identity, so that the last check can tell a restored matrix from the
    // one the full-screen setup loads.
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device->SetViewMatrix(view);
    const ColorRGBAf color(0.1f, 0.2f, 0.3f, 0.4f);
    // A single flag, a combination and all three bits, which select passes 1, 6 and 7.
    for (uint32_t flags : { 1u, 6u, 7u })
    {
        device->quads.clear();
        GraphicsHelper::DrawClearQuad(flags, color, 1.0f, 0);
        ASSERT_EQ(1u, device->quads.size()) << flags;
        const ImmediateRecordingDevice::Quad& quad = device->quads[0];
        EXPECT_EQ(kPrimitiveQuads, quad.type);
        // Pass 6 answers mask 7, so equality here proves both the choice of pass and that its mask
        // reached ImmediateBegin.
        EXPECT_EQ(flags + 1, quad.channels) << "pass " << flags;
        EXPECT_EQ(0.4f, quad.color.a);
        const float corners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
        ASSERT_EQ(4u, quad.vertices.size());
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(corners[i][0], quad.vertices[size_t(i)].x);
            EXPECT_EQ(corners[i][1], quad.vertices[size_t(i)].y);
            EXPECT_EQ(-100.0f, quad.vertices[size_t(i)].z);
        }
    }
    // Off while the quad was begun, on again afterwards.
    EXPECT_FALSE(device->drawnWireframe);
    EXPECT_TRUE(device->wireframe);
    EXPECT_TRUE(CompareApproximately(view, device->GetViewMatrix(), 0.0f));
}

TEST_F(GraphicsHelperTest, AClearShaderWithoutEightPassesDrawsNothing)
{
    // With seven passes, flags 7 would index one past the end; the count check has to stop it
    // first.
    LoadClearShader(7);
    GraphicsHelper::DrawClearQuad(7, ColorRGBAf(), 1.0f, 0);
    EXPECT_TRUE(device->quads.empty());
    // The pointer is dropped before the objects are cleared, so the manager cannot hand out a
    // released shader.
    resources.clearShader = nullptr;
    objects.Clear();
    GraphicsHelper::DrawClearQuad(7, ColorRGBAf(), 1.0f, 0);
    EXPECT_TRUE(device->quads.empty());
}

TEST_F(GraphicsHelperTest, TheBlitQuadSwapsItsRowsWhenFlipped)
{
    // u runs from 0.25 to 0.75 and v from 0.5 to 0.75. These values are exact in binary, so plain
    // equality works.
    const Rectf uv(0.25f, 0.5f, 0.5f, 0.25f);
    for (bool flip : { false, true })
    {
        device->quads.clear();
        GraphicsHelper::DrawBlitQuad(*device, 9, flip, uv);
        ASSERT_EQ(1u, device->quads.size());
        const auto& vertices = device->quads[0].vertices;
        ASSERT_EQ(4u, vertices.size());
        const float vA = flip ? 0.75f : 0.5f, vB = flip ? 0.5f : 0.75f;
        // Rows are x, y, u, v; flipping changes only the v column, while positions and u stay the
        // same.
        const float expected[4][4] = { { 0, 0, 0.25f, vA }, { 0, 1, 0.25f, vB }, { 1, 1, 0.75f, vB }, { 1, 0, 0.75f, vA } };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i][0], vertices[i].x);
            EXPECT_EQ(expected[i][1], vertices[i].y);
            EXPECT_EQ(0.1f, vertices[i].z);
            EXPECT_EQ(expected[i][2], vertices[i].u) << flip;
            EXPECT_EQ(expected[i][3], vertices[i].v) << flip;
        }
        EXPECT_EQ(1.0f, device->quads[0].color.r);
    }
}
