/*
 * Exercises the shader life cycle against a recording test device: loading, waiting for a device,
 * fallback chains and cycles, lookup by name, the error shader and scheduled resets. Tests that
 * need to observe single steps fill the parsed form by hand and call the two awake steps
 * themselves, while the others use objects.Load to get a shader that has been through loading.
 * Counts of device work and exact console text show that nothing is built or reported twice.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Tests/Support/ConsoleCapture.h"

using namespace Varnith;

namespace
{
// Lists one GPU program kind in the global graphics caps before each test and owns the shaders
// that the tests create.
class ShaderObject : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
        GetGraphicsCaps().gles.gpuProgramKindCount = 1;
    }
    void TearDown() override
    {
        // Removed before the shaders go: destroying one looks at the installed record, and a
        // record local to the test body no longer exists by now.
        Shader::SetImmediatePassRecord(nullptr);
        objects.Clear();
        PassTest::TearDown();
        // The caps are global, so they are put back to defaults to keep the next test independent.
        GetGraphicsCaps() = GraphicsCaps();
    }

    ShaderObjects objects;
};

TEST_F(ShaderObject, LoadingParsesOnceAndKeepsNeitherFormNorProgramData)
{
    Shader* shader = objects.Make("Lifecycle/Once");
    shader->GetParsedForm() = MakeForm("Lifecycle/Once", { MakeSerializedPass("P", "ShadowCaster") });
    // Gives the program data some content, so that finding it empty after parsing proves it was
    // dropped.
    shader->GetProgramData().resize_uninitialized(16);
    shader->AwakeAfterLoadThreaded();
    EXPECT_TRUE(shader->NeedsParse());
    EXPECT_EQ(nullptr, shader->GetRuntimeShader());
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    RuntimeShader* built = shader->GetRuntimeShader();
    ASSERT_NE(nullptr, built);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->HasParsedForm());
    EXPECT_TRUE(shader->GetProgramData().empty());
    EXPECT_EQ(built->subShaders[0]->passes[0], shader->GetShadowCasterPass());
    // The second wake-up must return early: the same runtime shader pointer remains and no further
    // programs are created.
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(built, shader->GetRuntimeShader());
    // Codes are counted in pairs: one build of the single pass gives 1, and a second build would
    // raise it.
    EXPECT_EQ(1u, device->createdCodes.size() / 2);
}

// Nothing is built without a device: the form waits, and the device's
// arrival parses it with its passes' state objects.
TEST_F(ShaderObject, AShaderLoadedWithoutADeviceKeepsItsFormUntilADeviceComes)
{
    PassTestDevice* kept = device;
    SetGfxDevice(nullptr);
    Shader* shader = objects.Load(MakeForm("Lifecycle/Later", { MakeSerializedPass("P", "ShadowCaster") }));
    // Woken once more while still without a device. The shader has to stay waiting, and the single
    // program pair counted below shows that it is nevertheless built only once.
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(shader->NeedsParse());
    EXPECT_TRUE(shader->HasParsedForm());
    EXPECT_EQ(nullptr, shader->GetRuntimeShader());
    EXPECT_TRUE(kept->calls.empty());

    SetGfxDevice(kept);
    // The callback stands for the arrival of a device. It has to parse and analyse the waiting
    // shader without another AwakeAfterLoad, hence the check of the shadow caster below.
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->NeedsParse());
    EXPECT_FALSE(shader->HasParsedForm());
    const Pass& pass = *shader->GetRuntimeShader()->subShaders[0]->passes[0];
    EXPECT_EQ(&pass, shader->GetShadowCasterPass());
    EXPECT_EQ(1u, pass.state.stateObjects.size());
    EXPECT_EQ(1, kept->CountCalls("CreateBlendState"));
    EXPECT_EQ(1u, kept->createdCodes.size() / 2);
    // Only once.
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
    EXPECT_EQ(1u, kept->createdCodes.size() / 2);
}

TEST_F(ShaderObject, AnUnsupportedShaderSwitchesToTheDefaultRuntimeShader)
{
    Shader* error = objects.Load(MakeForm("Lifecycle/Error", { MakeSerializedPass("P") }));
    Shader::SetDefaultRuntimeShader(error->GetRuntimeShader());
    ConsoleCapture console;
    // Apart from its name, this form differs from the error shader's only in the last argument,
    // which leaves it without a usable result; Parse then falls back to the installed default.
    Shader* metal = objects.Load(MakeForm("Lifecycle/Metal", { MakeSerializedPass("P", nullptr, 23) }));
    EXPECT_EQ(error->GetRuntimeShader(), metal->GetRuntimeShader());
    EXPECT_FALSE(metal->IsSupported());
    EXPECT_NE(std::string::npos, console.Text().find("WARNING: Shader Unsupported: 'Lifecycle/Metal' - Setting to default shader.\n"));
    // Destroying a shader that borrows the default must leave it intact, so the error shader's
    // subshaders are read again afterwards.
    objects.Destroy(metal);
    EXPECT_NE(nullptr, error->GetRuntimeShader()->subShaders[0]);
}

// A fallback chain A -> B -> C, with the reports of fallbacks that fail.
TEST_F(ShaderObject, FallbacksAppendTheirSubShadersSharingPasses)
{
    // Loaded from the end of the chain, because each shader lists the next one as a dependency and
    // so needs it to exist.
    Shader* c = objects.Load(MakeForm("Chain/C", { MakeSerializedPass("PC") }));
    Shader* b = objects.Load(MakeForm("Chain/B", { MakeSerializedPass("PB") }, "Chain/C"), { c });
    Shader* a = objects.Load(MakeForm("Chain/A", { MakeSerializedPass("PA") }, "Chain/B"), { b });
    const RuntimeShader& chain = *a->GetRuntimeShader();
    // A's own subshader plus the two B already has, its own and C's, make 3. The pass pointers are
    // the same ones, not copies.
    ASSERT_EQ(3u, chain.subShaders.size());
    EXPECT_EQ(b->GetRuntimeShader()->subShaders[0]->passes[0], chain.subShaders[1]->passes[0]);
    EXPECT_EQ(c->GetRuntimeShader()->subShaders[0]->passes[0], chain.subShaders[2]->passes[0]);

    ConsoleCapture console;
    // Naming itself as fallback adds nothing and reports nothing, unlike the missing shader that
    // follows.
    Shader* self = objects.Load(MakeForm("Chain/Self", { MakeSerializedPass("P") }, "Chain/Self"), {});
    EXPECT_EQ(1u, self->GetRuntimeShader()->subShaders.size());
    EXPECT_EQ("", console.Text());
    objects.Load(MakeForm("Chain/Lost", { MakeSerializedPass("P") }, "Chain/Missing"), {});
    EXPECT_EQ("Shader 'Chain/Lost': fallback shader 'Chain/Missing' not found\n", console.Text());
}

TEST_F(ShaderObject, AFallbackCycleEndsAtTheShaderBeingParsed)
{
    Shader* x = objects.Make("Cycle/X");
    Shader* y = objects.Make("Cycle/Y");
    x->GetParsedForm() = MakeForm("Cycle/X", { MakeSerializedPass("PX") }, "Cycle/Y");
    y->GetParsedForm() = MakeForm("Cycle/Y", { MakeSerializedPass("PY") }, "Cycle/X");
    // Linked by hand through instance IDs, since neither shader can be loaded before the other.
    x->GetDependencies().push_back(ShaderReference{ y->GetInstanceID() });
    y->GetDependencies().push_back(ShaderReference{ x->GetInstanceID() });
    x->SetShaderBaked(true);
    y->SetShaderBaked(true);
    x->AwakeAfterLoadThreaded();
    y->AwakeAfterLoadThreaded();
    ConsoleCapture console;
    // Parsing X clears its flag and meets Y, which is parsed in turn. Y asks for X, which no
    // longer needs a parse but has no runtime shader yet, so Y reports the failure and keeps 1
    // subshader. X then appends that one to its own and has 2.
    x->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ("Shader 'Cycle/Y': failed to set fallback shader 'Cycle/X'\n", console.Text());
    EXPECT_FALSE(y->NeedsParse());
    ASSERT_EQ(2u, x->GetRuntimeShader()->subShaders.size());
    // Y was built as part of X, so waking it changes nothing: it does not pick up X's subshader
    // now that X is finished.
    y->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(1u, y->GetRuntimeShader()->subShaders.size());
}

TEST_F(ShaderObject, ANonBakedShaderRecordsTheShadersFoundByName)
{
    ScopedGlobalManager<ScriptMapper> mapper(kScriptMapperSlot, &TypeRecords::ScriptMapper);
    Shader* base = objects.Load(MakeForm("Named/Base", { MakeSerializedPass("P") }));
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ base->GetInstanceID() }, core::string("Named/Base"));
    // The entry above was added to the object-to-name map directly; lookup by name needs the
    // reverse map rebuilt from it.
    mapper->m_Shaders.RebuildNameToObject();

    Shader* loose = objects.Make("Named/Loose");
    loose->GetParsedForm() = MakeForm("Named/Loose", { MakeSerializedPass("P") }, "Named/Base");
    // An id that belongs to no shader made here. It must be gone after parsing, leaving the list
    // with just the fallback that was found by name.
    loose->GetDependencies().push_back(ShaderReference{ 123456 });
    loose->AwakeAfterLoadThreaded();
    loose->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(1u, loose->GetDependencies().size());
    EXPECT_EQ(base->GetInstanceID(), loose->GetDependencies()[0].instanceID);
    EXPECT_EQ(2u, loose->GetRuntimeShader()->subShaders.size());

    // Baked: only the list is searched, and it never changes.
    ConsoleCapture console;
    // The mapper still knows Named/Base, so the failed lookup shows that a baked shader does not
    // consult it.
    Shader* baked = objects.Load(MakeForm("Named/Baked", { MakeSerializedPass("P") }, "Named/Base"), {}, true);
    EXPECT_TRUE(baked->GetDependencies().empty());
    EXPECT_EQ("Shader 'Named/Baked': fallback shader 'Named/Base' not found\n", console.Text());
    Shader* listed = objects.Load(MakeForm("Named/Listed", { MakeSerializedPass("P") }, "Named/Base"), { base }, true);
    EXPECT_EQ(1u, listed->GetDependencies().size());
    EXPECT_EQ(2u, listed->GetRuntimeShader()->subShaders.size());
}

// Answers every request with the same object, null included, and records the names asked for so
// that a test can tell a cached answer from a new request.
class CountingResources : public IBuiltinResourceManager
{
public:
    Object* GetResource(const TypeRecord*, const char* name) override
    {
        requests.push_back(name);
        return errorShader;
    }
    Object* errorShader = nullptr;
    std::vector<std::string> requests;
};

TEST_F(ShaderObject, TheErrorShaderIsCachedUntilItIsDestroyed)
{
    CountingResources resources;
    SetBuiltinResourceManager(&resources);
    Shader* error = objects.Load(MakeForm("Hidden/Error", { MakeSerializedPass("P") }));
    resources.errorShader = error;
    // Asked for twice, but a single request may reach the resource manager. The first call also
    // installs the shader's runtime shader as the default.
    EXPECT_EQ(error, Shader::GetErrorShader());
    EXPECT_EQ(error, Shader::GetErrorShader());
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_EQ(std::vector<std::string>{ "Internal-ErrorShader.shader" }, resources.requests);

    // Created while the default runtime shader exists: it holds it.
    Shader* fresh = objects.Make("Lifecycle/Fresh");
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), fresh->GetRuntimeShader());
    EXPECT_FALSE(fresh->IsSupported());
    objects.Destroy(fresh);

    // Destruction clears the cached pointer, so the next call requests the resource again, which
    // makes 2 requests. The default runtime shader stays until UnloadDefaultShader.
    objects.Destroy(error);
    resources.errorShader = nullptr;
    EXPECT_EQ(nullptr, Shader::GetErrorShader());
    EXPECT_EQ(2u, resources.requests.size());
    Shader::UnloadDefaultShader();
    EXPECT_EQ(nullptr, Shader::GetDefaultRuntimeShader());
    // The manager is a local of this test and must not stay installed past its end.
    SetBuiltinResourceManager(nullptr);
}

TEST_F(ShaderObject, ScheduledShadersAreResetOnceAndEmptiedShadersReset)
{
    Shader* error = objects.Load(MakeForm("Scheduled/Error", { MakeSerializedPass("P") }));
    Shader::SetDefaultRuntimeShader(error->GetRuntimeShader());
    Shader* reset = objects.Load(MakeForm("Scheduled/Reset", { MakeSerializedPass("P") }));
    Shader* emptied = objects.Load(MakeForm("Scheduled/Emptied", { MakeSerializedPass("P", "ForwardBase") }));
    // Starts at 5 so that the -1 expected later can only come from the reset.
    ImmediatePassRecord record{ reset->GetInstanceID(), 5 };
    Shader::SetImmediatePassRecord(&record);
    ASSERT_TRUE(reset->IsSupported());

    // Scheduling twice, or with null, must do no harm: the shader ends on the default and both
    // lists end empty.
    Shader::ScheduleReset(reset);
    Shader::ScheduleReset(reset);
    Shader::ScheduleReset(nullptr);
    // Flagged by hand in place of a failure while drawing. It is the shader's one pass, so
    // removing it leaves nothing to draw and the shader moves to the default.
    emptied->GetRuntimeShader()->subShaders[0]->passes[0]->state.unsupported = true;
    Shader::ScheduleUnsupportedPassRemoval(emptied);
    // The error shader's own runtime shader is the default; a removal queued for it must leave its
    // subshader in place.
    Shader::ScheduleUnsupportedPassRemoval(error);
    ConsoleCapture console;
    Shader::ProcessScheduledShaders();
    EXPECT_FALSE(reset->IsSupported());
    EXPECT_EQ(nullptr, reset->GetShadowCasterPass());
    EXPECT_EQ(-1, record.result);
    EXPECT_FALSE(emptied->IsSupported());
    // The whole console text is compared, so the plain reset is also shown to print nothing.
    EXPECT_EQ("WARNING: Shader Unsupported: 'Scheduled/Emptied' - All passes removed\n", console.Text());
    EXPECT_TRUE(Shader::GetScheduledResets().empty());
    EXPECT_TRUE(Shader::GetScheduledPassRemovals().empty());
    EXPECT_EQ(1u, error->GetRuntimeShader()->subShaders.size());
}
}
