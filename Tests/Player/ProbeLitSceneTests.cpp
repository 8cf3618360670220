// Light probes in the shipped player: the scene's lightmap settings name a
// light-probe object (a class the test build and these tests register, as
// the engine has none of its own), and lit squares inside the probes'
// tetrahedron take the probes' light blended by where each square's centre
// sits, through the renderers' probe lookup and the forward loop's light
// block; a square whose renderer uses no probes keeps the scene's ambient.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "Runtime/Core/Math/SphericalHarmonics.h"
#include "Runtime/Lighting/Probes/LightProbeTestSupport.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Tests/Player/LitSceneParts.h"

namespace
{
const float kProbeSceneAmbient = 0.2f;
const float kOrthographicSize = 1.0f;
const int32_t kProbeCapturedFrame = 3;

struct ProbedSquare
{
    const char* name;
    Vector3f position;
    bool usesProbes;
};
const ProbedSquare kSquares[3] = { { "NearRed", Vector3f(0.7f, 0.1f, 0.1f), true }, { "NearGreen", Vector3f(0.1f, 0.7f, 0.1f), true },
    { "Unprobed", Vector3f(-0.6f, -0.6f, 0.1f), false } };

// The light the lit shader gives a square at p facing -z: the probes'
// coefficients blended by p's weights (x, y, z and the rest for the probe
// at the origin), as the constant and linear bands.
void ExpectedLight(const Vector3f& p, float* rgb)
{
    const float weights[4] = { p.x, p.y, p.z, 1.0f - p.x - p.y - p.z };
    TestLightProbeObject probes(kMemTempAlloc, kCreateObjectDefault);
    SphericalHarmonicsL2 sh;
    for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
    {
        sh.coefficients[i] = 0.0f;
        for (int32_t q = 0; q < 4; ++q)
            sh.coefficients[i] += weights[q] * probes.coefficients[q * kLightProbeCoefficientCount + i];
    }
    Vector4f k[SphericalHarmonicsL2::kShaderConstantCount];
    sh.GetShaderConstants(k);
    for (int32_t c = 0; c < 3; ++c)
        rgb[c] = k[c].w - k[c].z;
}

CapturedFrame RunProbeLitScene()
{
    auto objects = std::make_shared<SampleObjects>();
    auto builtins = std::make_shared<SampleBuiltinReferences>();
    if (!MakeSampleBuiltinReferences(*objects, *builtins) || builtins->litSpriteShader == nullptr)
        return CapturedFrame();
    Material* lit = static_cast<Material*>(objects->Keep(Material::CreateMaterial(builtins->litSpriteShader, 0)));
    Mesh* square = MakeSquare(*objects, "Square", 0.15f);
    Object* probes = objects->Make<Object>(TestLightProbeObject::s_TypeRecord);
    if (lit == nullptr || square == nullptr || probes == nullptr)
        return CapturedFrame();
    ScriptedLevel level;
    level.assets = { lit, square, probes };
    level.lightProbes = probes;
    level.ambient = ColorRGBAf(kProbeSceneAmbient, kProbeSceneAmbient, kProbeSceneAmbient, 1);
    level.addForeignObjects = [builtins](SerializedFileWriter& writer) { AddBuiltinReferencesAsForeignObjects(writer, *builtins); };
    AddBlackOrthographicView(level, kOrthographicSize);
    for (const ProbedSquare& entry : kSquares)
    {
        level.objects.push_back({ entry.name, nullptr, true, entry.position });
        level.components.push_back(SquareMesh(entry.name, square));
        const uint32_t usage = entry.usesProbes ? kLightProbeUsageBlendProbes : kLightProbeUsageOff;
        level.components.push_back(SquareRenderer(entry.name, lit, [usage](MeshRenderer& renderer) {
            renderer.GetWritablePackedData().SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, usage);
        }));
    }
    ScriptedBuild build;
    build.scenes.push_back(level);
    return RunAndCaptureFrame(build, "probes", kProbeCapturedFrame);
}

const uint8_t* SquarePixel(const CapturedFrame& frame, const Vector3f& at)
{
    const float halfHeight = kOrthographicSize;
    const float halfWidth = halfHeight * float(frame.width) / float(frame.height);
    return frame.At(int32_t((0.5f + 0.5f * at.x / halfWidth) * float(frame.width)), int32_t((0.5f + 0.5f * at.y / halfHeight) * float(frame.height)));
}
}

TEST(ProbeLitScene, SquaresInsideTheProbesTakeTheirBlendAndAnUnprobedSquareKeepsTheAmbient)
{
    const CapturedFrame frame = RunProbeLitScene();
    ASSERT_FALSE(frame.pixels.empty());
    for (const ProbedSquare& entry : kSquares)
    {
        SCOPED_TRACE(entry.name);
        // The build works in linear colour space: the ambient colour is
        // converted, the probes' coefficients are linear already.
        const float ambient = GammaToLinearSpace(kProbeSceneAmbient);
        float expected[3] = { ambient, ambient, ambient };
        if (entry.usesProbes)
            ExpectedLight(entry.position, expected);
        const uint8_t* pixel = SquarePixel(frame, entry.position);
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(expected[c] * 255.0f, float(pixel[c]), 3.0f) << "channel " << c;
    }
    // The blend follows the position: red leads near the red probe, green
    // near the green one.
    const uint8_t* nearRed = SquarePixel(frame, kSquares[0].position);
    const uint8_t* nearGreen = SquarePixel(frame, kSquares[1].position);
    EXPECT_GT(nearRed[0], nearRed[1] + 40);
    EXPECT_GT(nearGreen[1], nearGreen[0] + 40);
}
