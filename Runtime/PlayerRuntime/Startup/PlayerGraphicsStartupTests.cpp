/*
 * Runs the graphics start-up and its clean-up, once against a shader module that refuses the GPU
 * and once with preloaded shader collections in the graphics settings. In the first test two
 * module doubles write into one list, so the order of steps across both modules can be compared.
 * The second test looks at the collection itself to see whether the start-up reached it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/PlayerRuntime/Startup/PlayerStartup.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Records the shader steps the start-up takes; its GPU check refuses.
class RefusingShaderModule : public IShaderModule
{
public:
    Object* GetDefaultMaterial() override { return nullptr; }
    void InitializeShaderRuntime() override { steps.push_back("runtime"); }
    void CreateGlobalPassContext() override { steps.push_back("context"); }
    void LoadErrorShader() override { steps.push_back("error shader"); }
    void UnloadDefaultShader() override { steps.push_back("unload"); }
    void DestroyGlobalPassContext() override { steps.push_back("destroy context"); }
    core::string CheckGpuRequirements() override
    {
        // The step is noted before the refusal is returned. The test expects this same text in the
        // console, behind the "GPU not supported; " prefix.
        steps.push_back("check");
        return core::string("Your GPU (Test GPU) or driver doesn't support OpenGL ES 3");
    }
    void SetShaderTimeValues(float) override { steps.push_back("time"); }

    std::vector<std::string> steps;
};

// Records the mesh module's start-up step among the shader steps.
class StepRecordingMeshModule : public IMeshModule
{
public:
    // Holds a reference to the caller's list, so that list must outlive this object. In the test
    // the shader module owns it and is declared first, so it is destroyed last.
    explicit StepRecordingMeshModule(std::vector<std::string>& steps) : m_Steps(steps) {}
    void SetSharedMesh(Tarvo::Component&, int32_t) override {}
    void CreateStaticVertexFormats() override { m_Steps.push_back("vertex formats"); }

private:
    std::vector<std::string>& m_Steps;
};

TEST(PlayerGraphicsStartup, AGpuTheShadersCannotRunStopsTheGraphicsStart)
{
    RefusingShaderModule module;
    StepRecordingMeshModule meshes(module.steps);
    SetShaderModule(&module);
    SetMeshModule(&meshes);
    ConsoleCapture console;
    EXPECT_FALSE(PlayerInitEngineGraphics());
    EXPECT_NE(std::string::npos, console.Text().find("PlayerInitEngineGraphics: GPU not supported; Your GPU (Test GPU) or driver doesn't support OpenGL ES 3\n"))
        << console.Text();
    // Clean-up is called after a refused start as well, while both modules are still installed, so
    // that its steps can reach the list.
    CleanupEngineGraphics();
    // The modules live on this test's stack; the global pointers have to be reset before they go
    // out of scope.
    SetShaderModule(nullptr);
    SetMeshModule(nullptr);
    // The comparison is exact: a repeated step, a missing one or a "time" entry would fail the
    // test.
    EXPECT_EQ((std::vector<std::string>{ "runtime", "context", "vertex formats", "error shader", "check", "unload", "destroy context" }), module.steps);
}

// A reference to nothing, to an object of another class and to a
// collection: only the collection is warmed up, and the others are skipped.
TEST(PlayerGraphicsStartup, ThePreloadedCollectionsThatResolveAreWarmedUp)
{
    TestGameObjects objects;
    ShaderVariantCollection* collection = objects.Make<ShaderVariantCollection>();
    GameObject* other = objects.Make<GameObject>();
    ScopedGlobalManager<GraphicsSettings> settings(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
    // The one usable reference comes last, so the start-up has to get past both of the others to
    // warm it up.
    for (int32_t id : { 987654321, other->GetInstanceID(), collection->GetInstanceID() })
    {
        settings->m_PreloadedShaders.push_back(ShaderVariantCollectionReference());
        settings->m_PreloadedShaders.back().SetInstanceID(id);
    }
    const bool started = InitializeEngineGraphics();
    CleanupEngineGraphics();
    EXPECT_TRUE(started);
    // Read after the clean-up, so the collection must still be alive then; CleanupEngineGraphics
    // may not destroy it.
    EXPECT_TRUE(collection->warmedUp);
}
}
