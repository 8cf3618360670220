// A particle system's custom data in the player's own frames: its first
// stream is a colour gradient over the particles' age, handed to the
// renderer's vertex shader as a custom vertex stream; the scene's own test
// shader draws that stream as it is, so each particle shows the gradient at
// its age (black without the stream).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Tests/Player/LitSceneParts.h"
#include "Tests/Player/ParticleFrameLog.h"
#include "Tests/PlayerTestBuild/ParticleFrameProbe.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
constexpr float kCustomDataViewSize = 2.0f;
// A little past one and a half seconds at the test build's 30 frames a
// second: about eight particles out, the oldest three quarters through
// their lives.
constexpr int32_t kCustomDataFrame = 50;
const char kCustomDataSystem[] = "CustomDataEffect";
// The gradient's ends, at age 0 and at the end of a life.
const ColorRGBAf kYoungColour(1.0f, 0.0f, 0.0f, 1.0f);
const ColorRGBAf kOldColour(0.0f, 0.0f, 1.0f, 1.0f);

// Particles born five a second living two, sent along +x at 1.5 units a
// second: a row of separate squares, each older than the one after it.
// Stream 0 of the custom data is the gradient over their age.
bool SetUpCustomDataSystem(Object& object)
{
    ParticleSystem& system = static_cast<ParticleSystem&>(object);
    ParticleSystemMainSettings& settings = system.GetSettings();
    settings.playOnAwake = true;
    settings.lengthInSec = 5.0f;
    settings.autoRandomSeed = false;
    settings.randomSeed = 5;
    settings.moveWithTransform = kParticleSimulationWorld;
    ParticleSystemModules& m = system.GetModules();
    m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 2.0f);
    m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.25f);
    m.shape.SetEnabled(false);
    m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 5.0f);
    m.velocity.SetEnabled(true);
    m.velocity.inWorldSpace = true;
    m.velocity.x.Reset(MinMaxCurve::ModeConstant, 1.5f);
    m.velocity.y.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.velocity.z.Reset(MinMaxCurve::ModeConstant, 0.0f);
    CustomDataModule& custom = m.customData;
    custom.SetEnabled(true);
    custom.modes[0] = CustomDataModule::kModeColor;
    custom.colors[0].SetMode(MinMaxGradient::ModeGradient);
    Gradient* gradient = custom.colors[0].GetOrCreateMaxGradient();
    if (gradient == nullptr)
        return false;
    const Gradient::ColorKey colours[2] = { { kYoungColour, 0.0f }, { kOldColour, 1.0f } };
    const Gradient::AlphaKey alphas[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
    gradient->SetColorKeys(colours, 2);
    gradient->SetAlphaKeys(alphas, 2);
    return true;
}

// The renderer hands the vertex shader the position and the first custom
// stream, which lands in the first texture coordinates.
std::function<bool(Object&)> CustomStreamRenderer(int32_t material)
{
    return [material](Object& component) {
        ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(component);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material), 0);
        renderer.m_UseCustomVertexStreams = true;
        for (uint8_t& stream : renderer.m_VertexStreams)
            stream = StreamEnd;
        renderer.m_VertexStreams[0] = StreamPosition;
        renderer.m_VertexStreams[1] = StreamCustomA4;
        return true;
    };
}

bool SetUpCustomDataProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::ParticleFrameProbe> probe = BehaviourOf<PlayerTests::ParticleFrameProbe>(contents, "FrameProbe", "PlayerTests.ParticleFrameProbe");
    GameObject* view = contents.FindGameObject("View");
    if (probe == nullptr || view == nullptr)
        return false;
    // The built-in "MainCamera" tag: the probe's view.
    view->SetTag(5);
    probe->frames = Array<int32_t>::New(1);
    (*probe->frames)[0] = kCustomDataFrame;
    probe->systems = NameList({ kCustomDataSystem });
    return true;
}

struct CustomDataRun
{
    std::string output;
    LoggedFrame logged;
    CapturedFrame frame;
    std::string failure;
};

CustomDataRun RunCustomDataScene()
{
    CustomDataRun run;
    auto objects = std::make_shared<SampleObjects>();
    ScriptedShaderRecord shader;
    if (!WriteTexCoordColourShaderRecord("Test/CustomStreamColour", shader.record)
        || (shader.shader = objects->Make<Shader>(TypeRecords::Shader)) == nullptr)
    {
        run.failure = "the shader could not be made";
        return run;
    }
    shader.shader->SetName("Test/CustomStreamColour");
    Material* material = static_cast<Material*>(objects->Keep(Material::CreateMaterial(shader.shader, 0)));
    if (material == nullptr)
    {
        run.failure = "the material could not be made";
        return run;
    }
    ScriptedLevel level;
    level.shaders.push_back(shader);
    level.assets = { material };
    AddBlackOrthographicView(level, kCustomDataViewSize);
    level.objects.push_back({ kCustomDataSystem, nullptr, true, Vector3f(-2.0f, 0.0f, 0.0f) });
    level.components.push_back({ kCustomDataSystem, &TypeRecords::ParticleSystem, &SetUpCustomDataSystem });
    level.components.push_back({ kCustomDataSystem, &TypeRecords::ParticleSystemRenderer, CustomStreamRenderer(material->GetInstanceID()) });
    level.objects.push_back({ "FrameProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "FrameProbe", "PlayerTests.ParticleFrameProbe", true });
    level.fill = &SetUpCustomDataProbe;
    PlayerBundle bundle;
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), level))
    {
        run.failure = "the scene's data was not written";
        return run;
    }
    const std::string folder = bundle.DataFolder() + "/../captures";
    mkdir(folder.c_str(), 0755);
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kCustomDataFrame + 1,
        { "-capture-frames", std::to_string(kCustomDataFrame), "-capture-dir", folder });
    run.output = result.output;
    std::map<int, LoggedFrame> frames;
    if (result.timedOut || result.exitStatus != 0 || !OnlyToleratedErrors(result.output))
        run.failure = "the run failed";
    else if (!ReadLoggedFrames(result.output, frames, run.failure))
        run.failure = "unread: " + run.failure;
    run.logged = frames[kCustomDataFrame];
    run.frame = ReadCapturedFrame(CapturedFramePath(folder, kCustomDataFrame));
    return run;
}
} // namespace

TEST(ParticleCustomData, EachParticleShowsTheCustomColourStreamAtItsAge)
{
    const CustomDataRun run = RunCustomDataScene();
    ASSERT_EQ("", run.failure) << run.output;
    ASSERT_GT(run.frame.width, 0) << run.output;
    const auto logged = run.logged.systems.find(kCustomDataSystem);
    ASSERT_NE(run.logged.systems.end(), logged) << run.output;
    const std::vector<LoggedParticle>& particles = logged->second;
    ASSERT_GE(particles.size(), 6u) << run.output;
    for (const LoggedParticle& p : particles)
    {
        SCOPED_TRACE("age " + std::to_string(p.age));
        const int32_t x = int32_t(std::floor(p.x)), y = int32_t(std::floor(p.y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < run.frame.width && y < run.frame.height);
        const uint8_t* pixel = run.frame.At(x, y);
        const float expected[3] = { kYoungColour.r + (kOldColour.r - kYoungColour.r) * p.age, 0.0f,
            kYoungColour.b + (kOldColour.b - kYoungColour.b) * p.age };
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(expected[c] * 255.0f, float(pixel[c]), 6.0f) << "channel " << c;
    }
}
