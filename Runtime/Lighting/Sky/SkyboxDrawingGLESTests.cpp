// Skybox drawing on the OpenGL ES device (level 2, headless): a six-pass
// material draws cube face i with pass i, any other material draws the
// sphere with each of its passes, and an orthographic camera draws with the
// identity projection.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Lighting/Sky/SkyboxDrawing.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Pass `column` of six places the face's texture square in column `column`
// of six across the target and colours it by the vertex position.
std::string FaceColumnSource(int column)
{
    char source[640];
    std::snprintf(source, sizeof(source),
        "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nout vec3 p;\n"
        "void main() { p = in_POSITION0.xyz; gl_Position = vec4(-1.0 + (in_TEXCOORD0.x + %d.0) / 3.0, in_TEXCOORD0.y * 2.0 - 1.0, 0.0, 1.0); }\n"
        "#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin vec3 p;\nout vec4 o;\nvoid main() { o = vec4(p * 0.5 + 0.5, 1.0); }\n#endif\n",
        column);
    return source;
}

// Covers the middle of the target with the projection's diagonal as colour.
const char kProjectionColourSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = vec4(in_POSITION0.xy, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform mat4 glstate_matrix_projection;\nout vec4 o;\n"
    "void main() { mat4 m = glstate_matrix_projection; o = vec4(m[0][0], abs(m[1][1]), m[3][3], 1.0); }\n#endif\n";

// Red: the world matrix's scale in thousands; green: the projection's last
// element.
const char kScaleColourSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = vec4(in_POSITION0.xy, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 glstate_matrix_projection;\n"
    "out vec4 o;\nvoid main() { o = vec4(tarvo_ObjectToWorld[0][0] / 1000.0, glstate_matrix_projection[3][3], 0.0, 1.0); }\n#endif\n";

// A running device whose stereo cameras may leave their skybox to it.
class SkyboxStereoDevice : public IVRDevice
{
public:
    SkyboxStereoDevice() { SetIVRDevice(this); }
    ~SkyboxStereoDevice() override { SetIVRDevice(nullptr); }
    bool GetActive() const override { return true; }
    bool DrawsOwnSkybox() const override { return ownSkybox; }
    int32_t GetStereoRenderingMode() const override { return 1; }
    RenderTexture* GetEyeTexture(int32_t) override { return nullptr; }
    void GetEyeTextureDesc(RenderTextureDesc&) override {}
    void FinishCamera(Camera*) override {}
    void EndFrame() override {}
    bool ownSkybox = false;
};

class SkyboxOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (GameObject* object : m_Objects)
            DestroyObjectImmediate(object);
        ReleaseSkyboxBuffers();
        ShaderDrawingGLESTest::TearDown();
    }

    // A material of one subshader with a pass for each source; the passes
    // read positions and the first texture coordinates.
    Material* MakeMaterial(const char* name, const std::vector<std::string>& sources)
    {
        SerializedShader form;
        for (const std::string& source : sources)
        {
            SerializedShader one;
            const float white[4] = { 1, 1, 1, 1 };
            BuildOnePassShaderForm(one, name, "P", 4, kNoProgramBlobIndex, white);
            for (int stage = 1; stage <= 2; ++stage)
            {
                SerializedSubProgram& variant = one.m_SubShaders[0].m_Passes[0].m_Programs[stage].m_SubPrograms[0];
                variant.m_ProgramCode.resize_uninitialized(source.size());
                std::memcpy(variant.m_ProgramCode.data(), source.data(), source.size());
                variant.m_Channels.Bind(3, 14);
            }
            SerializedShaderState& state = one.m_SubShaders[0].m_Passes[0].m_State;
            state.culling = SerializedShaderFloatValue(0.0f);
            state.zTest = SerializedShaderFloatValue(8.0f);
            state.zWrite = SerializedShaderFloatValue(0.0f);
            if (form.m_SubShaders.empty())
                form = one;
            else
                form.m_SubShaders[0].m_Passes.push_back(one.m_SubShaders[0].m_Passes[0]);
        }
        Shader* shader = objects.Load(form);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        material->AwakeAfterLoad(kDidLoadFromDisk);
        m_Materials.push_back(material);
        return material;
    }

    Camera& MakeCamera(bool orthographic)
    {
        GameObject* object = CreateGameObject("Camera", { "Transform", "Camera" });
        m_Objects.push_back(object);
        Camera& camera = *static_cast<Camera*>(object->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetOrthographic(orthographic);
        return camera;
    }

    // Within 2 of each channel; a channel of -1 is only mid-range (the
    // pixel lies near, not on, the face's centre).
    static void ExpectPixel(const std::vector<uint8_t>& pixels, int x, int y, const int (&rgb)[3])
    {
        const size_t at = (size_t(y) * 64 + size_t(x)) * 4;
        for (int c = 0; c < 3; ++c)
        {
            const int value = int(pixels[at + size_t(c)]);
            if (rgb[c] < 0)
                EXPECT_TRUE(value > 96 && value < 160) << "channel " << c << " at " << x << ", " << y << ": " << value;
            else
                EXPECT_LE(std::abs(value - rgb[c]), 2) << "channel " << c << " at " << x << ", " << y;
        }
    }

    std::vector<Material*> m_Materials;
    std::vector<GameObject*> m_Objects;
};
}

TEST_F(SkyboxOnGLES, SixPassesDrawFaceIWithPassIAndOtherMaterialsTheWholeSphereWithEveryPass)
{
    std::vector<std::string> faces;
    for (int i = 0; i < kSkyboxFaceCount; ++i)
        faces.push_back(FaceColumnSource(i));
    Material* cube = MakeMaterial("Fixture/SkyFaces", faces);
    QuadTargetGLES target(*device);
    GfxDeviceStats::Counters& counters = device->GetFrameStats().counters;
    counters.drawCalls = counters.vertices = 0;
    DrawSkybox(cube, MakeCamera(false));
    EXPECT_EQ(6, counters.drawCalls);
    EXPECT_EQ(36, counters.vertices);
    // The middle of column i shows the centre of face i: +Z, -Z, +X, -X, +Y, -Y.
    const int kFaceCentres[kSkyboxFaceCount][3] = { { -1, -1, 255 }, { -1, -1, 0 }, { 255, -1, -1 }, { 0, -1, -1 }, { -1, 255, -1 }, { -1, 0, -1 } };
    const std::vector<uint8_t> pixels = target.Pixels();
    for (int i = 0; i < kSkyboxFaceCount; ++i)
        ExpectPixel(pixels, int((i + 0.5f) * 64.0f / 6.0f), 32, kFaceCentres[i]);

    const std::vector<Vector3f> sphere = BuildSkyboxSphereTriangles();
    ASSERT_EQ(0u, sphere.size() % 3);
    // Three subdivisions give 512 triangles; the refinement splits the ones
    // near the horizon into three.
    EXPECT_GT(sphere.size(), 512u * 3u);
    for (const Vector3f& p : sphere)
        ASSERT_NEAR(1.0f, Magnitude(p), 1e-5f);
    Material* twoPasses = MakeMaterial("Fixture/SkyTwo", { kProjectionColourSource, kProjectionColourSource });
    counters.drawCalls = counters.vertices = 0;
    DrawSkybox(twoPasses, MakeCamera(false));
    EXPECT_EQ(2, counters.drawCalls);
    EXPECT_EQ(int32_t(2 * sphere.size()), counters.vertices);
}

TEST_F(SkyboxOnGLES, AnOrthographicCameraDrawsWithTheIdentityProjectionAPerspectiveOneWithAnInfiniteOne)
{
    Material* sky = MakeMaterial("Fixture/SkyProjection", { kProjectionColourSource });
    QuadTargetGLES target(*device);
    DrawSkybox(sky, MakeCamera(true));
    ExpectPixel(target.Pixels(), 32, 32, { 255, 255, 255 });

    Camera& perspective = MakeCamera(false);
    Matrix4x4f infinite;
    MakeSkyboxInfiniteProjection(perspective, 1e-6f, infinite);
    EXPECT_FLOAT_EQ(1e-6f - 1.0f, infinite[10]);
    EXPECT_FLOAT_EQ(0.01f * perspective.GetNear() * (1e-6f - 2.0f), infinite[14]);
    EXPECT_EQ(-1.0f, infinite[11]);
    EXPECT_EQ(0.0f, infinite[15]);
    DrawSkybox(sky, perspective);
    // A perspective projection has no 1 in its last element.
    EXPECT_EQ(0, int(target.Pixels()[(32 * 64 + 32) * 4 + 2]));
}

// A stereo eye keeps its projection and draws the cube just inside the far
// plane; a device that draws its own skybox leaves the camera's path as it
// is for a single view.
TEST_F(SkyboxOnGLES, AStereoCameraDrawsTheCubeInsideItsFarPlaneWithItsOwnProjection)
{
    Material* sky = MakeMaterial("Fixture/SkyScale", { kScaleColourSource });
    QuadTargetGLES target(*device);
    Camera& camera = MakeCamera(false);
    camera.SetFar(1000.0f);
    const struct
    {
        bool stereo, ownSkybox;
        int red, green;
    } cases[] = { { true, false, int(std::lround(0.99f * 0.57735026f * 255.0f)), 255 }, { true, true, 255, 0 }, { false, false, 255, 0 } };
    for (const auto& c : cases)
    {
        SkyboxStereoDevice vr;
        vr.ownSkybox = c.ownSkybox;
        camera.SetTargetEye(c.stereo ? 3 : 0);
        ASSERT_EQ(c.stereo, camera.GetStereoEnabled());
        device->SetProjectionMatrix(Matrix4x4f::identity);
        DrawSkybox(sky, camera);
        ExpectPixel(target.Pixels(), 32, 32, { c.red, c.green, 0 });
    }
}
