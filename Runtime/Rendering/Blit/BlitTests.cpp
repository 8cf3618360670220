/*
 * Checks blits against a recording device instead of real drawing. The fixture keeps each quad
 * with its channel mask, target, _MainTex and texture coordinates, and the cases compare those
 * records with what the blit should have asked for. Since pass i of a fixture shader answers mask
 * i + 1, the masks show which passes ran and in what order. Records pile up within a case, so the
 * loops clear them between blits.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::vector<uint32_t> QuadChannels(const BlitRecordingDevice& device)
{
    std::vector<uint32_t> channels;
    for (const BlitRecordingDevice::Quad& quad : device.quads)
        channels.push_back(quad.channels);
    return channels;
}

// Leaves out the _MainTex bit on purpose: the fixture shaders declare _MainTex, so
// BlitWithMaterial has to add it for the source to show up in the quads.
void BlitThrough(Material& material, Texture* source, RenderTexture* destination, int32_t pass)
{
    BlitWithMaterial(*ShaderPassContext::GetGlobal(), source, destination, 0, material, pass, kBlitSetRenderTarget, -1, Vector2f(1.0f, 1.0f),
        Vector2f(0.0f, 0.0f));
}
}

TEST_F(BlitTest, PassMinusOneDrawsEveryPassInOrderIntoTheDestination)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/ThreePasses", 3), "Tarvo three passes");
    RenderTexture* source = MakeTexture();
    RenderTexture* destination = MakeTexture();
    // A view matrix other than identity, so that a blit failing to restore it would be noticed at
    // the end.
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetViewMatrix(view);
    struct Case
    {
        // Pass 1 is the second pass, hence mask 2; -1 gives masks 1, 2 and 3.
        int32_t pass;
        std::vector<uint32_t> channels;
    } cases[] = { { -1, { 1, 2, 3 } }, { 1, { 2 } } };
    for (const Case& c : cases)
    {
        device.quads.clear();
        BlitThrough(*material, source, destination, c.pass);
        EXPECT_EQ(c.channels, QuadChannels(device)) << "pass " << c.pass;
        for (const BlitRecordingDevice::Quad& quad : device.quads)
        {
            EXPECT_EQ(destination->GetColorSurface(), quad.target);
            EXPECT_EQ(int32_t(source->GetTextureID()), quad.mainTex);
            EXPECT_FALSE(quad.wireframe);
        }
    }
    // The device starts with wireframe on, so this shows it was restored, and the false in each
    // quad shows it was off while drawing.
    EXPECT_TRUE(device.wireframe);
    EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix(), 0.0f));
}

TEST_F(BlitTest, APassOutsideTheShaderLogsAndTouchesNothing)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/ThreePasses", 3), "Tarvo three passes");
    RenderTexture* source = MakeTexture();
    RenderTexture* destination = MakeTexture();
    // The nearest bad values on both sides: 3 is one past the last of three passes, and -2 lies
    // just below the -1 that means all passes.
    for (int32_t pass : { 3, -2 })
    {
        // Counted before the blit, since making the textures may already have recorded calls; the
        // count must not move.
        const size_t calls = device.calls.size();
        LogCapture log;
        BlitThrough(*material, source, destination, pass);
        log.ExpectMessage("Invalid pass number (" + std::to_string(pass) + ") for Graphics.Blit (Material \"Tarvo three passes\" with 3 passes)",
            kLogTypeError);
        EXPECT_TRUE(device.quads.empty());
        EXPECT_TRUE(device.setups.empty());
        EXPECT_EQ(calls, device.calls.size());
    }
}

TEST_F(BlitTest, ASourceDrawnUpsideDownIsSampledFlipped)
{
    AddBlitShader("Hidden/BlitCopy");
    RenderTexture* destination = MakeTexture();
    for (bool upright : { true, false })
    {
        RenderTexture* source = MakeTexture();
        // The sign is what BlitCore reads through GetTexelSizeY to decide on the flip.
        source->SetTexelHeightSign(upright);
        device.quads.clear();
        BlitTexture(source, destination, 0, false);
        ASSERT_EQ(1u, device.quads.size());
        const BlitRecordingDevice::Quad& quad = device.quads[0];
        // Corners (0,0), (0,1), (1,1), (1,0) of the target.
        const float v[4] = { upright ? 0.0f : 1.0f, upright ? 1.0f : 0.0f, upright ? 1.0f : 0.0f, upright ? 0.0f : 1.0f };
        // For an upside-down source v runs from 1 at the lower corners to 0 at the upper ones.
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(v[corner], quad.v[corner]) << "upright " << upright << " corner " << corner;
    }
}

// Each round blits twice: first with the shader unknown to the mapper, then with it added. The
// second blit draws only if the failed lookup left the material slot empty.
TEST_F(BlitTest, TheCopyMaterialFollowsTheSourceAndAMissingShaderIsReportedEachTime)
{
    struct Case
    {
        const char* name;
        const char* shader;
        int32_t format;
        int32_t dimension;
        const char* missing;
    } cases[] = {
        { "colour", "Hidden/BlitCopy", RenderTexture::kFormatDefault, kTexDim2D, "Unable to use Blit. Shader is not yet initialized!" },
        { "depth", "Hidden/BlitCopyDepth", RenderTexture::kFormatDepth, kTexDim2D, "Unable to use Blit. Shader is not yet initialized!" },
        { "texture array", "Hidden/VR/BlitCopyFromTexArray", RenderTexture::kFormatDefault, kTexDim2DArray,
            "Unable to use Blit from Texture Array. Shader is not yet initialized!" },
    };
    RenderTexture* destination = MakeTexture();
    int passCount = 1;
    for (const Case& c : cases)
    {
        // Format and dimension steer the choice: a depth format is tested first, then a 2D array,
        // and the plain copy is left for the rest.
        RenderTexture* source = MakeTexture(64, 64, c.format);
        source->SetDimension(c.dimension);
        {
            LogCapture log;
            BlitTexture(source, destination, 0, false);
            log.ExpectMessage(c.missing, kLogTypeError);
            EXPECT_TRUE(device.quads.empty()) << c.name;
        }
        // Each shader has its own pass count, so the quads tell which drew.
        AddBlitShader(c.shader, ++passCount);
        // The count is raised before use, so the colour, depth and array shaders have 2, 3 and 4
        // passes and draw as many quads.
        BlitTexture(source, destination, 0, false);
        EXPECT_EQ(size_t(passCount), device.quads.size()) << c.name;
        device.quads.clear();
        // The shaders added so far would allow a draw, so an empty list comes from the check for
        // equal textures.
        BlitTexture(destination, destination, 0, false);
        EXPECT_TRUE(device.quads.empty()) << c.name << ": a texture onto itself";
    }
}

TEST_F(BlitTest, ANullSourceGrabsTheRenderingCameraRectangleElseTheWholeDestination)
{
    // With the copy shader present, an empty quad list later on means the grab was chosen and not
    // that a material was lacking.
    AddBlitShader("Hidden/BlitCopy");
    Camera& camera = AddCamera();
    // The right half of the view: x is 0.5 * 1136 = 568 and the width is 568 too, at the full
    // height of 640.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    RenderTexture* destination = MakeTexture(1136, 640);
    struct Case
    {
        const char* name;
        Camera* current;
        RectInt grabbed;
    } cases[] = {
        { "camera rendering", &camera, RectInt{ 568, 0, 568, 640 } },
        { "no camera", nullptr, RectInt{ 0, 0, 1136, 640 } },
    };
    for (const Case& c : cases)
    {
        device.copies.clear();
        // BlitTexture asks the render manager for the current camera, so setting null here selects
        // the whole destination.
        GetRenderManager().SetCurrentCamera(c.current, nullptr);
        BlitTexture(nullptr, destination, 0, false);
        ASSERT_EQ(1u, device.copies.size()) << c.name;
        const RectInt& grabbed = device.copies[0].source;
        EXPECT_EQ(c.grabbed.x, grabbed.x) << c.name;
        EXPECT_EQ(c.grabbed.width, grabbed.width) << c.name;
        EXPECT_EQ(c.grabbed.height, grabbed.height) << c.name;
        EXPECT_EQ(destination->GetColorSurface(), device.copies[0].destination) << c.name;
        EXPECT_TRUE(device.quads.empty()) << c.name;
    }
}
