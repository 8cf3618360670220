// A probe-lit quad on the OpenGL ES device: the scene's lightmap settings
// name a light-probe object (a class only these tests register), the
// snapshot's probe context reads it, the tetrahedron walk places the node,
// and the forward light block gives the node its tetrahedron's probes
// blended by their barycentric weights, which the quad's shader evaluates at
// its normal.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/SphericalHarmonics.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Lightmaps/SolidPixelsTestSupport.h"
#include "Runtime/Lighting/Probes/LightProbeTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

void RegisterTestClasses()
{
    RegisterTestLightProbeClass();
}

namespace
{
// The colour of the seven SH constants at normal n, as the shader below
// evaluates them.
const char kProbeLitGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
    "uniform vec4 tarvo_SHAr;\nuniform vec4 tarvo_SHAg;\nuniform vec4 tarvo_SHAb;\nuniform vec4 tarvo_SHBr;\nuniform vec4 tarvo_SHBg;\n"
    "uniform vec4 tarvo_SHBb;\nuniform vec4 tarvo_SHC;\nout vec4 o;\n"
    "void main() { vec4 n = vec4(0.0, 0.0, -1.0, 1.0); vec4 b = n.xyzz * n.yzzx; float c = n.x * n.x - n.y * n.y;\n"
    "vec3 rgb = vec3(dot(tarvo_SHAr, n), dot(tarvo_SHAg, n), dot(tarvo_SHAb, n)) + vec3(dot(tarvo_SHBr, b), dot(tarvo_SHBg, b), dot(tarvo_SHBb, b))"
    " + tarvo_SHC.rgb * c;\no = vec4(rgb, 1.0); }\n#endif\n";

// Does on the CPU what the fragment shader above does, so the two must change together. Constants
// 0 to 2 are dotted with the normal, 3 to 5 with its products, and 6 is scaled by c. For the
// normal (0, 0, -1, 1) the products are (0, 0, 1, 0) and c is 0, so each channel comes to w - z of
// its first constant plus z of its second.
void EvaluateAtNormal(const float* coefficients, float* rgb)
{
    SphericalHarmonicsL2 sh;
    // The size is that of the destination, so the caller's array must hold at least as many
    // floats, in the same order.
    std::memcpy(sh.coefficients, coefficients, sizeof(sh.coefficients));
    Vector4f k[SphericalHarmonicsL2::kShaderConstantCount];
    sh.GetShaderConstants(k);
    const float n[4] = { 0.0f, 0.0f, -1.0f, 1.0f };
    const float b[4] = { n[0] * n[1], n[1] * n[2], n[2] * n[2], n[2] * n[0] };
    const float c = n[0] * n[0] - n[1] * n[1];
    auto dot = [](const Vector4f& v, const float* w) { return v.x * w[0] + v.y * w[1] + v.z * w[2] + v.w * w[3]; };
    rgb[0] = dot(k[0], n) + dot(k[3], b) + k[6].x * c;
    rgb[1] = dot(k[1], n) + dot(k[4], b) + k[6].y * c;
    rgb[2] = dot(k[2], n) + dot(k[5], b) + k[6].z * c;
}

class ProbeLitQuadGLES : public ShaderDrawingGLESTest
{
protected:
    // The lighting module is a local of the test body and no longer exists here, so the global
    // pointer to it is cleared first. The base class comes last because it holds the device and
    // objects the test worked with.
    void TearDown() override
    {
        SetLightModule(nullptr);
        for (Object* object : { static_cast<Object*>(m_Material), static_cast<Object*>(m_Probes) })
            if (object != nullptr)
                DestroySingleObject(object);
        ShaderDrawingGLESTest::TearDown();
    }

    // Members rather than locals, so that TearDown destroys them even when a failed ASSERT leaves
    // the test early; whatever was not yet created stays null and is skipped.
    Material* m_Material = nullptr;
    TestLightProbeObject* m_Probes = nullptr;
};
}

TEST_F(ProbeLitQuadGLES, PixelsAreTheBlendOfTheTetrahedronsProbesAtTheNormal)
{
    SerializedShader form;
    BuildOnePassShaderForm(form, "Fixture/ProbeLit", "P", 4, kNoProgramBlobIndex, nullptr);
    // This program belongs to the LIGHTPROBE_SH variant, so the draw below has to enable that
    // keyword to select it.
    AddKeywordVariant(form, "LIGHTPROBE_SH", kProbeLitGlslSource);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    m_Material = Material::CreateMaterial(shader, 0);

    m_Probes = static_cast<TestLightProbeObject*>(Object::Produce(TestLightProbeObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, m_Probes);
    ScopedGlobalManager<LightmapSettings> settings(27, &TypeRecords::LightmapSettings);
    // The reference is made from the instance ID and has to be set before the probe context's
    // Init, which reaches the probes through these settings.
    settings->m_LightProbes = PPtr<Object>(m_Probes->GetInstanceID());
    EXPECT_TRUE(settings->HasLightProbes());
    LightingModule lighting;
    SetLightModule(&lighting);

    RenderLoopTestScene scene;
    scene.scene->lightProbeContext.Init();
    ASSERT_NE(0, scene.scene->lightProbeContext.flags & LightProbeContext::kHasTetrahedra);
    const uint32_t index = scene.AddNode(Vector3f(0, 0, 0), {});
    RenderNode& node = scene.Node(index);
    node.data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, kLightProbeUsageBlendProbes);
    const Vector3f position(0.1f, 0.2f, 0.3f);
    // All components are positive and their sum, 0.6, is below 1, so the point lies inside the
    // single tetrahedron and the walk ends in cell 0. The hint -1 names no starting cell. The
    // result goes into the node, from which the light block takes its probes.
    ASSERT_TRUE(FindProbeTetrahedron(scene.scene->lightProbeContext, position, -1, node.probePosition));
    EXPECT_EQ(0, node.probePosition.index);

    ForwardLightRuns runs(kMemTempAlloc);
    ForwardLightBlock block = {};
    lighting.BuildForwardLightsBlock(*scene.scene, index, node, 0, false, 1.0f, runs, block);
    RenderNodeBatcher batcher(*device, scene.scene->nodeQueue, nullptr, false, false, false);
    ForwardDrawState state;
    state.device = device;
    state.batcher = &batcher;
    // Passes the block's blended constants on for drawing, so it has to come before the Draw call
    // below.
    SetSphericalHarmonics(state, block.sh);

    // The weights of the point: 0.1, 0.2, 0.3 and the rest for probe 3.
    const float weights[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    float blend[kLightProbeCoefficientCount] = {};
    // Blends the raw coefficients independently of the code under test. Coefficient 0 of red
    // becomes 0.1 * 0.9 + 0.2 * 0.1 + 0.3 * 0.1 + 0.4 * 0.5 = 0.34; green gives 0.42 and blue
    // 0.50. The three differ, so mixed-up channels or weights would show in the pixels.
    for (int32_t p = 0; p < 4; ++p)
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            blend[i] += weights[p] * m_Probes->coefficients[p * kLightProbeCoefficientCount + i];
    float expected[3];
    EvaluateAtNormal(blend, expected);

    QuadTargetGLES target(*device);
    ShaderPassContext context;
    // The keyword is enabled on a copy, which leaves the global pass context as it was for other
    // tests.
    context.CopyFrom(*ShaderPassContext::GetGlobal());
    context.keywords.Enable(GetKeywordIndex("LIGHTPROBE_SH"));
    target.Draw(static_cast<uint32_t>(m_Material->SetPass(0, context)));
    ExpectEveryPixelNear(target.Pixels(), expected);
    // Guards against an empty pass: were the expected colour black, a quad drawn without any probe
    // light would match it too.
    EXPECT_GT(expected[0], 0.05f);
}
