// The effect stages: stepping and the sweep, the interval text, the name
// markers choosing surfaces and their materials, the surface steps from a
// name not in the list, the placed list's clean-up, slow motion, the
// camera orbit and the panel's spawn loop ending on a bad interval.
#include <cmath>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"
#include "Scripts/Game/Showcase/EffectShowcase.h"
#include "Scripts/Game/Showcase/PrefabBrowser.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace EffectStageTests
{
    using namespace FrontEndTests;
    using TE::Vector3;

    // Fixture for the stage tests: builds showcases and materials by hand and puts back the global
    // state that the tests change.
    class EffectStageTest : public ScreensTest
    {
    protected:
        // The time scale and OrbitOn are global and outlive a test; a test that failed in slow
        // motion or with the orbit on would otherwise affect the next one.
        void TearDown() override
        {
            TE::Time::set_timeScale(1.0f);
            CameraOrbit::OrbitOn = false;
            ScreensTest::TearDown();
        }

        // The tests recognise a material by its name alone, so all of them can be built from the
        // same minimal shader form.
        Ref<TE::Material> MakeMaterial(const char* name)
        {
            SerializedShader form;
            BuildMinimapBrushShaderForm(form, "Textured");
            Ref<TE::Material> material = New<TE::Material>(Ref<TE::Shader>::FromObject(Bindings::WrapperOf(m_Shaders.Load(form))));
            material->set_name(Text(name));
            return material;
        }

        // A showcase on a ground of its own with a wall group of two and
        // one prefab of each name; every material named after its surface.
        Ref<EffectShowcase> MakeShowcase(const std::vector<const char*>& names)
        {
            // The showcase sits on the ground object itself, so the ground's material is read from
            // the showcase's own game object.
            Ref<TE::GameObject> ground = MakeGameObject("Ground");
            ground->AddComponent<TE::MeshRenderer>();
            Ref<EffectShowcase> showcase = ground->AddComponent<EffectShowcase>();
            // Disabled before a frame runs, so neither Start's spawn loop nor Update acts while a
            // test calls the methods by hand.
            showcase->set_enabled(false);
            showcase->wallGroup = MakeGameObject("Walls");
            // Two walls, so that a test can tell a change to every child from a change to the
            // first only.
            for (const char* wall : { "WallA", "WallB" })
                Child(showcase->wallGroup, wall)->AddComponent<TE::MeshRenderer>();
            // The number in the field is the surface's place in the list, Concrete, Metal, Sand,
            // Soil, and the name carries the surface. A wrong pairing therefore shows up in the
            // compared text.
            showcase->groundMaterial1 = MakeMaterial("ground Concrete");
            showcase->groundMaterial2 = MakeMaterial("ground Metal");
            showcase->groundMaterial3 = MakeMaterial("ground Sand");
            showcase->groundMaterial4 = MakeMaterial("ground Soil");
            showcase->propMaterial1 = MakeMaterial("prop Concrete");
            showcase->propMaterial2 = MakeMaterial("prop Metal");
            showcase->propMaterial3 = MakeMaterial("prop Sand");
            showcase->propMaterial4 = MakeMaterial("prop Soil");
            showcase->effectPrefabs = Array<Ref<TE::GameObject>>::New(int64_t(names.size()));
            for (size_t i = 0; i < names.size(); ++i)
            {
                Ref<TE::GameObject> prefab = MakeGameObject(names[i]);
                // Inactive, as templates are, so that only clones take part in the scene.
                prefab->SetActive(false);
                showcase->effectPrefabs->Set(int64_t(i), prefab);
            }
            return showcase;
        }

        // Reads the shared material, since asking a renderer for its own material would make a
        // copy under another name. The object must have a renderer; one without a material gives
        // "none".
        static std::string MaterialName(const Ref<TE::GameObject>& object)
        {
            Ref<TE::Material> material = object->GetComponent<TE::Renderer>()->get_sharedMaterial();
            return material ? ScriptText(material->get_name()) : std::string("none");
        }

        // A fixture member, so it is destroyed only after TearDown and lasts as long as the test's
        // materials are in use.
        ShaderObjects m_Shaders;
    };

    // Checks the two pure stepping functions, with no stage object. Stepped takes the index, the
    // count and the step.
    TEST_F(EffectStageTest, StepsWrapAtBothEndsAndTheSweepRestartsAtItsRange)
    {
        EXPECT_EQ(2, ShowcaseStage::Stepped(0, 3, -1)) << "back from the first: the last";
        EXPECT_EQ(0, ShowcaseStage::Stepped(2, 3, 1)) << "on from the last: the first";
        EXPECT_EQ(2, ShowcaseStage::Stepped(1, 3, 1));
        // With the defaults: -5, then 5, 4, ... -5, then 5 again.
        std::vector<float> offsets{ -5.0f };
        // Twelve steps make one full round: the first jumps from -5 to 5, ten go down to -5 and
        // the last jumps to 5 again. Whole numbers are exact as floats, so the lists can be
        // compared for equality.
        for (int32_t i = 0; i < 12; ++i)
            offsets.push_back(ShowcaseStage::NextSweepOffset(offsets.back(), 1.0f, 5.0f));
        EXPECT_EQ((std::vector<float>{ -5, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, 5 }), offsets);
    }

    TEST_F(EffectStageTest, TheIntervalKeepsDigitsAndThePointAndANonNumberRaisesTheFormatError)
    {
        // Characters are dropped one by one, not the whole text: "-0,25" loses its sign and its
        // comma and becomes "025", while "2s" keeps the 2.
        const struct
        {
            const char* typed;
            const char* kept;
        } cases[] = { { "1.5", "1.5" }, { "2s", "2" }, { "-0,25", "025" }, { "x", "" }, { "", "" } };
        for (const auto& c : cases)
            EXPECT_EQ(c.kept, ScriptText(ShowcaseStage::KeepIntervalCharacters(Text(c.typed)))) << c.typed;
        EXPECT_FLOAT_EQ(1.5f, ShowcaseStage::ReadInterval(Text("1.5")));
        // The reader raises an error and does not fall back to a default; the spawn loops depend
        // on this to end.
        EXPECT_ANY_THROW(ShowcaseStage::ReadInterval(Text("x")));
    }

    TEST_F(EffectStageTest, TheNameChoosesTheSurfaceInItsOrderAndANameOfNoRuleLeavesIt)
    {
        // The order of the rows matters, because the surface carries over from one row to the
        // next. "Spark" appears twice, after Soil and after Concrete, to show that it keeps
        // whatever was there and does not choose a surface of its own.
        const struct
        {
            const char* name;
            const char* surface;
        } cases[] = {
            { "MetalSparks", "Metal" },
            // Surface 2's name wins over surface 1's.
            { "ConcreteOnMetal", "Metal" },
            { "SandPuff", "Sand" },
            { "MudSplash", "Soil" },
            { "Ground", "Soil" },
            // No rule: the surface and the materials stay as they were.
            { "Spark", "Soil" },
            { "ConcreteHit", "Concrete" },
            { "Spark", "Concrete" },
        };
        std::vector<const char*> names;
        // One prefab for each row, so the row number is also the prefab's index.
        for (const auto& c : cases)
            names.push_back(c.name);
        Ref<EffectShowcase> showcase = MakeShowcase(names);
        for (size_t i = 0; i < names.size(); ++i)
        {
            SCOPED_TRACE(cases[i].name);
            // Sets the index directly, so the markers are tested apart from the stepping.
            showcase->currentIndex = int32_t(i);
            showcase->ApplyEffectMarkers();
            EXPECT_EQ(cases[i].surface, ScriptText(showcase->currentSurface));
        }
        // The last row that chose a surface was "ConcreteHit". The ground takes the ground
        // material, and both walls take the prop material of the same surface.
        EXPECT_EQ("ground Concrete", MaterialName(showcase->get_gameObject()));
        Ref<TE::Transform> walls = showcase->wallGroup->get_transform();
        EXPECT_EQ("prop Concrete", MaterialName(walls->GetChild(0)->get_gameObject()));
        EXPECT_EQ("prop Concrete", MaterialName(walls->GetChild(1)->get_gameObject()));
        // From a name not in the list: back lands on the last, on on the first.
        showcase->currentSurface = Text("Lava");
        showcase->PreviousSurface();
        EXPECT_EQ("Soil", ScriptText(showcase->currentSurface));
        showcase->currentSurface = Text("Lava");
        showcase->NextSurface();
        EXPECT_EQ("Concrete", ScriptText(showcase->currentSurface));
        EXPECT_EQ("ground Concrete", MaterialName(showcase->get_gameObject()));
        // The loop left the index on the last of the eight prefabs, so one step back goes from 7
        // to 6.
        showcase->PreviousEffect();
        EXPECT_EQ(int32_t(names.size()) - 2, showcase->currentIndex);
    }

    // Covers the list of placed objects and the time scale on a browser that is never enabled, so
    // that only the calls made here change them.
    TEST_F(EffectStageTest, TheBrowserForgetsDestroyedEntriesClearsTheRestAndSlowMotionComesBackToExactlyOne)
    {
        Ref<PrefabBrowser> browser = MakeComponent<PrefabBrowser>("Browser");
        browser->set_enabled(false);
        Ref<TE::GameObject> placed[3] = { MakeGameObject("A"), MakeGameObject("B"), MakeGameObject("C") };
        for (const Ref<TE::GameObject>& entry : placed)
            browser->placed->Add(entry);
        // Destroyed at once, so the entry is already dead when the list is pruned, and the count
        // goes from three to two.
        TE::Object::DestroyImmediate(placed[1]);
        ShowcaseStage::ForgetDestroyed(browser->placed);
        EXPECT_EQ(2, browser->placed->get_Count());
        browser->ClearPlaced();
        EXPECT_EQ(0, browser->placed->get_Count());
        // The list is empty at once, but the objects go only when a frame runs, so they are
        // checked after one.
        RunFor(0.02);
        // The reference itself is still set; the engine's conversion to bool tells whether the
        // object behind it lives.
        EXPECT_FALSE(TE::Object::op_Implicit(placed[0]));
        EXPECT_FALSE(TE::Object::op_Implicit(placed[2]));
        browser->ToggleSlowMotion();
        EXPECT_FLOAT_EQ(0.33f, TE::Time::get_timeScale());
        browser->ToggleSlowMotion();
        // Compared exactly, where 0.33 gets a float tolerance: normal speed must come back as 1
        // itself, with no rounding left over.
        EXPECT_EQ(1.0f, TE::Time::get_timeScale());
        EXPECT_FALSE(browser->slowMotion);
    }

    TEST_F(EffectStageTest, TheOrbitTurnsThirtyDegreesASecondAboutThePivotOnlyWhileOn)
    {
        Ref<TE::GameObject> pivot = MakeGameObject("Pivot");
        pivot->get_transform()->set_position(Vector3(2, 0, 0));
        Ref<CameraOrbit> orbit = MakeComponent<CameraOrbit>("Orbiting");
        // Ten units from the pivot on the negative z side, which the angle formula below reads as
        // 0 degrees.
        orbit->get_transform()->set_position(Vector3(2, 0, -10));
        orbit->pivot = pivot->get_transform();
        // Runs the frames that call Start and Update; Start sets OrbitOn, so the test does not
        // switch it on itself.
        RunFor(1.0, 0.02);
        const Vector3 at = orbit->get_transform()->get_position();
        EXPECT_TRUE(CameraOrbit::OrbitOn) << "a new orbit switches it on";
        EXPECT_NEAR(10.0f, std::hypot(at.x - 2.0f, at.z), 1e-3f) << "on its circle";
        // A turn of 30 degrees puts the object near (-3, 0, -8.66), and the arc tangent of 5 over
        // 8.66 gives 30. One frame turns 0.6 degrees, so the tolerance of 0.7 allows for one frame
        // more or less.
        EXPECT_NEAR(30.0f, std::atan2(-(at.x - 2.0f), -at.z) * 57.29578f, 0.7f) << "about 30 degrees in a second";
        CameraOrbit::OrbitOn = false;
        // Start has already run and does not set the flag again, so the position must stay exactly
        // equal.
        RunFor(0.5, 0.02);
        EXPECT_EQ(at, orbit->get_transform()->get_position());
    }

    TEST_F(EffectStageTest, APanelLoopWithAnIntervalThatIsNoNumberPlacesOnceThenEndsWithTheFormatError)
    {
        Ref<TE::GameObject> floor = MakeGameObject("Floor");
        // Away from the origin, so the expected place shows that the floor's position is added to
        // the offset.
        floor->get_transform()->set_position(Vector3(1, 0, 0));
        Ref<ShowcasePanel> panel = floor->AddComponent<ShowcasePanel>();
        Ref<TE::GameObject> prefab = MakeGameObject("Spark");
        prefab->get_transform()->set_position(Vector3(0, 0.5f, 0));
        prefab->SetActive(false);
        panel->prefabs = Array<Ref<TE::GameObject>>::New(1);
        panel->prefabs->Set(0, prefab);
        panel->spawnIntervalText = Text("x");
        // Created before the loop starts, so that it catches the error logged from the first
        // round.
        LogCapture log(LogCapture::kAllowErrors);
        panel->SwitchSpawnLoop();
        RunFor(0.1, 0.02);
        // Find sees only active objects, so a hit also shows that the clone was activated although
        // its prefab is inactive.
        Ref<TE::GameObject> placed = TE::GameObject::Find(Text("Spark(Clone)"));
        ASSERT_TRUE(placed);
        // In x the floor's 1 and the offset of -5 give -4; the height of 0.5 is the prefab's own.
        EXPECT_EQ(Vector3(-4, 0.5f, 0), placed->get_transform()->get_position()) << "own place + (sweep offset, its y, 0)";
        EXPECT_FLOAT_EQ(5.0f, panel->sweepOffset) << "past -5: back to 5";
        // The error ends the routine but does not clear the flag.
        EXPECT_TRUE(panel->spawnLoopOn) << "on until the next press";
        // Either log type is accepted; the second is looked for only when the first is not found.
        EXPECT_TRUE(log.ExpectMessage("FormatException: Input string was not in a correct format.", kLogTypeException) ||
            log.ExpectMessage("FormatException: Input string was not in a correct format.", kLogTypeError));
    }
}
