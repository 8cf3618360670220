// Lines drawing real pixels on the OpenGL ES device (headless, gamma space,
// 64 x 64, world space = clip space through an unlit vertex-colour program,
// an orthographic view down -z): the scheduled geometry jobs fill one
// chunk, the renderers' own nodes draw it through the forward loop.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Draws lines into a 64 x 64 surface and checks the pixels read back. SetUp builds the surfaces
// and one material from this vertex-colour source, AddLine creates lines that share it, and Render
// takes every line added so far through job scheduling, node appending and the opaque loop.
// Geometry has to be scheduled before the nodes are appended, because the nodes draw the chunk
// range that scheduling hands out. Render does not clear the target, so a test clears it between
// pictures.
const char kTarvoVertexColorGlsl[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nout vec4 c;\n"
    "void main() { gl_Position = in_POSITION0; c = in_COLOR0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin vec4 c;\nout vec4 o;\nvoid main() { o = c; }\n#endif\n";

class LinesOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the device it provides is used from here on.
        ShaderDrawingGLESTest::SetUp();
        ResolveStaticMeshVertexFormats();
        m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        m_Depth = device->CreateRenderDepthSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 2, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, m_Depth);
        SetRenderTargets(*device, setup);
        // Black with depth 1 is the background that IsDrawn tells lines apart from.
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        SerializedShader form;
        BuildOnePassShaderForm(form, "Fixture/LineVertexColor", "P", 4, kNoProgramBlobIndex, nullptr);
        SerializedPass& pass = form.m_SubShaders[0].m_Passes[0];
        pass.m_State.culling = SerializedShaderFloatValue(0.0f);
        // Both stages get the whole source; its #ifdef VERTEX and #ifdef FRAGMENT blocks give each
        // stage its own main.
        for (int stage = 1; stage <= 2; ++stage)
        {
            SerializedSubProgram& variant = pass.m_Programs[stage].m_SubPrograms[0];
            variant.m_Channels.Bind(2, 13);
            // The code is stored without the terminating zero, the array's size giving its length.
            variant.m_ProgramCode.resize_uninitialized(strlen(kTarvoVertexColorGlsl));
            memcpy(variant.m_ProgramCode.data(), kTarvoVertexColorGlsl, strlen(kTarvoVertexColorGlsl));
        }
        m_Shader = objects.Load(form);
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        // Going by instance ID lets an object that is already gone be skipped instead of reached
        // through a dangling pointer.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        // The lines refer to this material, so it goes after them.
        DestroySingleObject(m_Material);
        // The surfaces need the device, so they are destroyed before the base tears down.
        device->DestroyRenderSurface(m_Colour);
        device->DestroyRenderSurface(m_Depth);
        ShaderDrawingGLESTest::TearDown();
    }

    // A world-space line of width 0.5, red at its start and blue at its end.
    LineRenderer& AddLine(const Vector3f& from, const Vector3f& to, int32_t caps)
    {
        GameObject* gameObject = CreateGameObject("tarvo_line", { "Transform", "LineRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        LineRenderer& line = *static_cast<LineRenderer*>(gameObject->FindComponentOfType(LineRenderer::GetStaticTypeRecord()));
        // SetPosition cannot add points, so this relies on the two default positions of a new
        // line.
        line.SetPosition(0, from);
        line.SetPosition(1, to);
        LineParameters& parameters = line.GetWritableParameters();
        parameters.widthMultiplier = 0.5f;
        parameters.numCapVertices = caps;
        const Gradient::ColorKey keys[2] = { { ColorRGBAf(1, 0, 0, 1), 0.0f }, { ColorRGBAf(0, 0, 1, 1), 1.0f } };
        parameters.colorGradient.SetColorKeys(keys, 2);
        // The slot has to exist before material 0 can be put in it.
        line.SetMaterialCount(1);
        line.SetMaterial(PPtr<Material>(m_Material), 0);
        // A plain pointer, good until TearDown destroys the game object that owns the line.
        m_Lines.push_back(&line);
        return line;
    }

    // The lines' jobs scheduled as culling would, their nodes appended by
    // the renderers, the opaque run; the pixels.
    std::vector<uint8_t> Render()
    {
        std::vector<BaseRenderer*> renderers(m_Lines.begin(), m_Lines.end());
        // A camera at z = -5 looking along +z: camera space looks down -z.
        Matrix4x4f worldToCamera;
        worldToCamera.SetScale(Vector3f(1, 1, -1));
        // Element 14 is the z translation. A world point (x, y, 0) becomes (x, y, -5), five units
        // in front of the camera.
        worldToCamera[14] = -5.0f;
        RendererNodeList list{ renderers.data(), int32_t(renderers.size()), nullptr, &worldToCamera };
        // The culling parameters may be null because the callback does not use them. This gives
        // each line its chunk range, which AppendRenderNode passes on below.
        LineRenderer::ScheduleGeometryJobs(nullptr, &list);
        RenderNodeQueue& queue = m_Scene.scene->nodeQueue;
        // Nodes of an earlier Render call go first, so the queue holds just this picture's lines.
        queue.Cleanup();
        dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
        // AppendRenderNode writes into slots that must already exist, one for each line.
        nodes.resize_initialized(m_Lines.size());
        PageAllocationCursor cursor(queue.GetAllocator());
        // The returned value is the node's index. A line with fewer than two positions would
        // return -1 and fail here.
        for (size_t i = 0; i < m_Lines.size(); ++i)
            EXPECT_EQ(int32_t(i), m_Lines[i]->AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ m_Lines[i], 0.0f, uint32_t(i), &cursor }));
        // The array was filled directly, so the queue has to be told how many nodes are ready
        // before the object lists are built.
        queue.SetPreparedCountInternal(int32_t(nodes.size()));
        Matrix4x4f view;
        view.SetIdentity();
        const int32_t viewport[4] = { 0, 0, 64, 64 };
        SetupCameraSortData(*m_Scene.context, view, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        BuildRenderObjectLists(*m_Scene.context, ReplacementShaderRecord{ nullptr, 0 });
        // Resetting just before the loop makes the batch count cover this picture alone.
        device->GetFrameStats().ResetCounters();
        DoForwardShaderRenderLoop(*m_Scene.context, m_Scene.context->opaqueObjects, true, false, false, 0);
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        // The pixels must come from the framebuffer the device drew into, so it is bound for
        // reading explicitly.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // The 0x11 filling counts as drawn for IsDrawn, so a read that wrote nothing would fail
        // the checks for black pixels.
        std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
        // OpenGL returns the bottom row first, so row 0 lies at y = -1, as PixelAt assumes.
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The pixel whose centre is nearest the clip-space point.
    static const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, float x, float y)
    {
        // Clip space -1 to 1 spans 64 columns: -0.99 gives 0.32, column 0, and 0.99 gives 63.68,
        // column 63. At exactly 1 the result is 64, which the clamp brings back to 63.
        const int column = std::min(63, std::max(0, int((x + 1.0f) * 32.0f)));
        const int row = std::min(63, std::max(0, int((y + 1.0f) * 32.0f)));
        return &pixels[size_t(row * 64 + column) * 4];
    }

    // Alpha is left out because the clear colour already has alpha 1.
    static bool IsDrawn(const uint8_t* pixel) { return pixel[0] + pixel[1] + pixel[2] > 0; }

    RenderLoopTestScene m_Scene;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    std::vector<LineRenderer*> m_Lines;
    std::vector<int32_t> m_Objects;
    RenderSurfaceBase* m_Colour = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};
}

TEST_F(LinesOnGLES, GradientCapsAndOneChunkDrawForConsecutiveLines)
{
    // In gamma space the vertex colours should reach the target unconverted, so the checks can
    // expect plain 0 and 255.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ASSERT_TRUE(m_Shader->IsSupported());
    {
        SCOPED_TRACE("a red-to-blue line half a width each side of its axis");
        LineRenderer& line = AddLine(Vector3f(-1, 0, 0), Vector3f(1, 0, 0), 0);
        const std::vector<uint8_t> pixels = Render();
        EXPECT_TRUE(WriteTestPng(TestPngPath("tarvo_line_gradient"), pixels, 64, 64));
        const uint8_t* left = PixelAt(pixels, -0.99f, 0.0f);
        const uint8_t* right = PixelAt(pixels, 0.99f, 0.0f);
        // The first pixel's centre is at -0.984, 1/128 of the way along the line, so red is about
        // 253 and blue about 2: just within the tolerance.
        EXPECT_NEAR(255, left[0], 2);
        EXPECT_NEAR(0, left[2], 2);
        EXPECT_NEAR(0, right[0], 2);
        EXPECT_NEAR(255, right[2], 2);
        // Rows whose centres lie within 0.25 of the axis are drawn, the rest not.
        for (int row = 0; row < 64; ++row)
        {
            // The centre of row 23 is at -0.266 and that of row 24 at -0.234, so rows 24 to 39 are
            // expected, sixteen in all.
            const float y = (float(row) + 0.5f) / 32.0f - 1.0f;
            EXPECT_EQ(std::fabs(y) < 0.25f, IsDrawn(&pixels[size_t(row * 64 + 32) * 4])) << "row " << row;
        }
        // Shortened for the caps.
        line.SetPosition(0, Vector3f(-0.5f, 0, 0));
        line.SetPosition(1, Vector3f(0.5f, 0, 0));
    }
    const struct
    {
        int32_t caps;
        // Whether the axis is still covered beyond the line's two ends.
        bool beyondEnd;
    } cases[] = { { 0, false }, { 4, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.caps << " cap vertices");
        // The previous picture is still in the target and would show through where this one draws
        // nothing.
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        m_Lines[0]->GetWritableParameters().numCapVertices = c.caps;
        const std::vector<uint8_t> pixels = Render();
        // On the axis past each end: inside a round cap. At the corners of
        // the square a flat end would leave: outside either way.
        EXPECT_EQ(c.beyondEnd, IsDrawn(PixelAt(pixels, -0.69f, 0.0f)));
        // 0.69 is 0.19 past the end at 0.5, less than the cap's radius of 0.25, half the width.
        EXPECT_EQ(c.beyondEnd, IsDrawn(PixelAt(pixels, 0.69f, 0.0f)));
        // This point is 0.22 from the end in both x and y. A square cap would cover it, but its
        // distance of about 0.31 is beyond the round cap's 0.25.
        EXPECT_FALSE(IsDrawn(PixelAt(pixels, -0.72f, 0.22f)));
        EXPECT_FALSE(IsDrawn(PixelAt(pixels, 0.72f, -0.22f)));
    }
    {
        SCOPED_TRACE("two line nodes, one chunk draw");
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // The last case left four cap vertices on this line.
        m_Lines[0]->GetWritableParameters().numCapVertices = 0;
        m_Lines[0]->SetPosition(0, Vector3f(-1, 0.5f, 0));
        m_Lines[0]->SetPosition(1, Vector3f(1, 0.5f, 0));
        // The lines cover y from 0.25 to 0.75 and from -0.75 to -0.25, which leaves the middle row
        // black. The new line joins m_Lines, so Render now draws both.
        AddLine(Vector3f(-1, -0.5f, 0), Vector3f(1, -0.5f, 0), 0);
        const std::vector<uint8_t> pixels = Render();
        EXPECT_TRUE(IsDrawn(PixelAt(pixels, 0.0f, 0.5f)));
        EXPECT_TRUE(IsDrawn(PixelAt(pixels, 0.0f, -0.5f)));
        EXPECT_FALSE(IsDrawn(PixelAt(pixels, 0.0f, 0.0f)));
        // The nodes outlive Render, since the queue is cleaned only when the next call begins.
        const RenderNode* nodes = m_Scene.scene->nodeQueue.GetNodes();
        for (int32_t i = 0; i < 2; ++i)
        {
            // Equal keys are what lets neighbouring nodes be drawn together; the second part is
            // the line's renderer type.
            EXPECT_EQ(1u, nodes[i].batchKey[0]);
            EXPECT_EQ(6u, nodes[i].batchKey[1]);
        }
        // Two nodes but one batch: both strips lie in the same chunk and share a material.
        EXPECT_EQ(1, device->GetFrameStats().counters.batches);
    }
}
