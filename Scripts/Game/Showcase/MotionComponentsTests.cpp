// The motion components over frames: swings and the ping-pong, the pulse
// (and its period of 0), the random swing's draws, the mover and the
// flickering light, the sprite-sheet decal.
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Showcase/MotionComponents.h"

namespace MotionComponentTests
{
    using namespace FrontEndTests;
    using TE::Vector3;

    // Adds materials that need no shader asset and a signed reading of the z angle to the
    // ScreensTest fixture.
    class MotionComponentTest : public ScreensTest
    {
    protected:
        // A material over a shader of one texture and a colour.
        Ref<TE::Material> MakeMaterial()
        {
            // The shader form is built in memory and loaded through the fixture's m_Shaders; the
            // script-side material then takes the loaded shader by its wrapper.
            SerializedShader form;
            BuildMinimapBrushShaderForm(form, "Textured");
            Shader* shader = m_Shaders.Load(form);
            return New<TE::Material>(Ref<TE::Shader>::FromObject(Bindings::WrapperOf(shader)));
        }

        ShaderObjects m_Shaders;

        // Euler angles come back as 0 to 360, while a swing goes below zero: 350 is read as -10.
        static float ZAngle(const Ref<TE::Component>& component)
        {
            float z = component->get_transform()->get_localEulerAngles().z;
            return z > 180.0f ? z - 360.0f : z;
        }
    };

    TEST_F(MotionComponentTest, SwingsFollowTheSineOfElapsedOverPeriodAndAPeriodOfZeroChangesNothing)
    {
        Ref<SwingZ> swing = MakeComponent<SwingZ>("Swing");
        swing->amplitude = 30.0f;
        swing->period = 1.0f;
        // A second swing with another axis and period shows that each component keeps its own
        // elapsed time.
        Ref<SwingX> tilt = MakeComponent<SwingX>("Tilt");
        tilt->amplitude = 10.0f;
        tilt->period = 0.5f;
        RunFor(0.5, 0.05);
        // The margin allows for one frame of 0.05 s more or less.
        EXPECT_NEAR(0.5f, swing->elapsed, 0.06f) << "the frames' time adds up";
        // The expected angle is taken from the component's own elapsed time, so it holds whatever
        // the exact number of frames.
        EXPECT_NEAR(30.0f * std::sin(swing->elapsed), ZAngle(swing), 1e-3f);
        // Around 1 radian the sine is positive, about 8.4 degrees here, so the raw angle needs no
        // sign handling.
        EXPECT_NEAR(10.0f * std::sin(tilt->elapsed / 0.5f), tilt->get_transform()->get_localEulerAngles().x, 1e-3f);
        EXPECT_EQ(0.0f, ZAngle(tilt)) << "about its own axis only";

        // A freshly added pulse or swing (period 0) leaves its object as it is.
        Ref<ScalePulse> pulse = MakeComponent<ScalePulse>("Pulse");
        Ref<SwingY> still = MakeComponent<SwingY>("Still");
        RunFor(0.1, 0.05);
        const Vector3 scale = pulse->get_transform()->get_localScale();
        // Without the check for 0, elapsed / 0 would be infinite and its sine NaN, and even the
        // default amplitude of 0 would leave NaN in the scale.
        EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z));
        EXPECT_EQ(Vector3(1, 1, 1), scale);
        EXPECT_EQ(0.0f, still->get_transform()->get_localEulerAngles().y);

        // The pulse adds its step every frame, on every axis.
        pulse->amplitude = 0.5f;
        // The pulse has counted time since it was added, so its sine does not start at 0 here; the
        // sum below therefore reads elapsed instead of counting frames.
        pulse->period = 1.0f;
        float grown = 1.0f;
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            // Exactly one frame a pass, so each step of the pulse is matched by one addition to
            // grown.
            RunFor(0.25, 0.25);
            grown += 0.5f * std::sin(pulse->elapsed);
        }
        EXPECT_NEAR(grown, pulse->get_transform()->get_localScale().x, 1e-3f);
        EXPECT_NEAR(grown, pulse->get_transform()->get_localScale().z, 1e-3f);
        // Four steps bring the sum to about 2.3. This shows that the comparisons above were made
        // on a scale that really grew.
        EXPECT_GT(grown, 1.5f);
    }

    TEST_F(MotionComponentTest, ThePingPongGoesFromFiftyToOneHundredThirtyInItsHalfPeriodAndBack)
    {
        // Over one whole period in frames of 0.05 s the angle stays within
        // 50-130, reaches both ends, and moves at most 80 / 2.5 degrees a
        // second.
        Ref<SwingPingPongZ> swing = MakeComponent<SwingPingPongZ>("PingPong");
        // One frame puts the object on its path first; otherwise the first difference would be
        // measured from its initial angle of 0 and not from the swing.
        RunFor(0.05, 0.05);
        // Both limits start outside the range of the swing, so the first angle read replaces them.
        float lowest = 360.0f, highest = -360.0f, previous = swing->get_transform()->get_localEulerAngles().z;
        // 100 frames of 0.05 s are 5 s, twice the half period. The angle follows global time, so
        // only a whole period is sure to pass both ends from wherever it starts.
        for (int32_t frame = 0; frame < 100; ++frame)
        {
            RunFor(0.05, 0.05);
            const float angle = swing->get_transform()->get_localEulerAngles().z;
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
            // 80 degrees in 2.5 s are 32 a second, or 1.6 a frame; the extra 0.01 is for rounding.
            EXPECT_LE(std::fabs(angle - previous), 80.0f / 2.5f * 0.05f + 1e-2f) << frame;
            previous = angle;
        }
        // A frame need not fall exactly on a turning point, but the nearest one is less than a
        // step of 1.6 degrees away.
        EXPECT_NEAR(50.0f, lowest, 1.7f);
        EXPECT_NEAR(130.0f, highest, 1.7f);
    }

    TEST_F(MotionComponentTest, RandomSwingsDrawPeriodsInRangeAndAmplitudesOfEitherSign)
    {
        // The seed fixes the 40 draws, so the count of negative amplitudes is the same in each
        // run.
        GetGlobalRandom() = Rand(7);
        int32_t negative = 0;
        for (int32_t i = 0; i < 40; ++i)
        {
            Ref<RandomSwingZ> swing = MakeComponent<RandomSwingZ>("Random");
            // Start makes the draws, so a frame has to run before period and amplitude hold them.
            RunFor(0.02);
            // The limits are the component's defaults: y of its two vectors for the period, x for
            // the size of the amplitude.
            EXPECT_TRUE(swing->period >= 1.0f && swing->period <= 2.0f) << swing->period;
            EXPECT_TRUE(std::fabs(swing->amplitude) >= 2.0f && std::fabs(swing->amplitude) <= 3.0f) << swing->amplitude;
            negative += swing->amplitude < 0.0f;
        }
        // Wide bounds: they only rule out a sign that is fixed or heavily one-sided.
        EXPECT_GT(negative, 5);
        EXPECT_LT(negative, 35);
    }

    TEST_F(MotionComponentTest, TheMoverStepsTowardsItsTargetAndStaysWithoutOne)
    {
        Ref<MoveTowardsTarget> mover = MakeComponent<MoveTowardsTarget>("Mover");
        mover->speed = 2.0f;
        // The speed is set but the target is not, so only the missing target can keep it in place.
        RunFor(0.5, 0.25);
        EXPECT_EQ(Vector3(0, 0, 0), mover->get_transform()->get_position());
        Ref<TE::GameObject> target = MakeGameObject("Target");
        // (3, 4, 0) lies 5 units away, which makes the direction (0.6, 0.8, 0) and the expected
        // positions easy to state.
        target->get_transform()->set_position(Vector3(3, 4, 0));
        mover->target = target->get_transform();
        RunFor(1.0, 0.25);
        EXPECT_NEAR(2.0f * 0.6f, mover->get_transform()->get_position().x, 1e-3f) << "2 units along the way";
        EXPECT_NEAR(2.0f * 0.8f, mover->get_transform()->get_position().y, 1e-3f);
        // 3 units are left and 2 s would allow 4, so the mover must shorten its movement to end
        // exactly on the target.
        RunFor(2.0, 0.25);
        EXPECT_EQ(Vector3(3, 4, 0), mover->get_transform()->get_position()) << "it stops on the target";
    }

    TEST_F(MotionComponentTest, TheLightSwitchesEveryFrameOnceTheFrameTimeReachesTheInterval)
    {
        struct Case
        {
            float interval, step;
            int32_t frames, switches;
        };
        // Frames of 0.05 with an interval of 0.05 switch every frame; with
        // an interval of 0.12 the first frame and then every third.
        for (const Case& c : { Case{ 0.05f, 0.05f, 6, 6 }, Case{ 0.12f, 0.05f, 7, 3 } })
        {
            SCOPED_TRACE(c.interval);
            RunFor(c.step, c.step);
            Ref<TE::GameObject> lamp = MakeGameObject("Lamp");
            Ref<TE::Light> light = lamp->AddComponent<TE::Light>();
            Ref<LightFlicker> flicker = lamp->AddComponent<LightFlicker>();
            // Set before the first frame, because Start copies the interval into the timer.
            flicker->interval = c.interval;
            int32_t switches = 0;
            // Taken before any frame of the flicker, so the switch in its very first frame is
            // counted too.
            bool on = light->get_enabled();
            // With 0.05 the timer is back at 0 after each pass, and 0 already counts as run out,
            // so all 6 frames switch. With 0.12 it takes three frames to run out: frames 0, 3 and
            // 6 switch, 3 of 7.
            for (int32_t frame = 0; frame < c.frames; ++frame)
            {
                RunFor(c.step, c.step);
                switches += light->get_enabled() != on;
                on = light->get_enabled();
            }
            EXPECT_EQ(c.switches, switches);
            // Removes this case's lamp, so that it does not go on flickering during the next one.
            DestroyAll();
        }
    }

    TEST_F(MotionComponentTest, TheScrollerKeepsTheRemainderOfItsOffsetAndTheCleanUpTakesTheViewsPartsAlong)
    {
        Ref<TE::GameObject> strip = MakeGameObject("Strip");
        strip->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(MakeMaterial());
        Ref<UVScroller> scroller = strip->AddComponent<UVScroller>();
        scroller->scrollSpeed = TE::Vector2(0.6f, -0.3f);
        // Start fetches the material that SetOffset writes to, so a frame must run before the
        // first call below.
        RunFor(0.02);
        // The run above has already scrolled a little; from 0 the sums below are exact enough to
        // state.
        scroller->SetOffset(TE::Vector2(0, 0));
        scroller->set_Offset(scroller->get_Offset() + TE::Vector2(0.6f, -0.3f));
        EXPECT_NEAR(0.6f, scroller->get_Offset().x, 1e-5f);
        // x goes from 0.6 to 1.2 and keeps 0.2; y goes from -0.3 to -1.2 and keeps -0.2.
        scroller->set_Offset(scroller->get_Offset() + TE::Vector2(0.6f, -0.9f));
        EXPECT_NEAR(0.2f, scroller->get_Offset().x, 1e-5f) << "1.2 keeps its remainder";
        EXPECT_NEAR(-0.2f, scroller->get_Offset().y, 1e-5f) << "the sign stays";
        const float before = scroller->get_Offset().x;
        // Half a second adds 0.3 to the 0.2, which stays below 1, so no wrap disturbs the
        // comparison.
        RunFor(0.5, 0.25);
        EXPECT_NEAR(before + 0.3f, scroller->get_Offset().x, 1e-4f) << "0.6 a second";

        Ref<TE::GameObject> display = MakeGameObject("Display");
        Ref<TE::Material> material = MakeMaterial();
        display->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(material);
        Ref<TE::RenderTexture> target = New<TE::RenderTexture>(32, 32, 0, 0);
        Ref<TE::GameObject> cameraObject = MakeGameObject("ViewCamera");
        Ref<RenderTargetCleanup> cleanup = MakeComponent<RenderTargetCleanup>("Cleanup");
        cleanup->displayObject = display;
        cleanup->renderTarget = target;
        cleanup->targetCamera = cameraObject->AddComponent<TE::Camera>();
        // Destroying the object at once runs OnDestroy within this call, so the parts can be
        // checked without another frame.
        TE::Object::DestroyImmediate(cleanup->get_gameObject());
        // The references held here outlast the objects; the conversion tells that what they refer
        // to is destroyed.
        for (const Ref<TE::Object>& gone : { Ref<TE::Object>(material), Ref<TE::Object>(display), Ref<TE::Object>(target), Ref<TE::Object>(cameraObject) })
            EXPECT_FALSE(TE::Object::op_Implicit(gone));
        // Without its references it has nothing to clean.
        TE::Object::DestroyImmediate(MakeComponent<RenderTargetCleanup>("Empty")->get_gameObject());
    }

    TEST_F(MotionComponentTest, TheDecalShowsOneTileOfItsSheetAndFadesOverTheLastPartOfItsLifetime)
    {
        // Tile 7 of a 4 x 2 sheet is column 3, row 1; corners (0,0), (0,1), (1,0), (1,1).
        TE::Vector2 corners[4];
        SpriteSheetDecal::TileCoordinates(7, 4, 2, corners);
        // Quarters and halves are exact in binary, so the corners can be compared without a
        // margin.
        EXPECT_EQ(TE::Vector2(0.75f, 0.5f), corners[0]);
        EXPECT_EQ(TE::Vector2(0.75f, 1.0f), corners[1]);
        EXPECT_EQ(TE::Vector2(1.0f, 0.5f), corners[2]);
        EXPECT_EQ(TE::Vector2(1.0f, 1.0f), corners[3]);

        struct Case
        {
            float columns, rows;
            bool tiled;
        };
        GetGlobalRandom() = Rand(11);
        // In the last case 0.5 rows are cut to 0: a positive fraction below one still counts as no
        // row.
        for (const Case& c : { Case{ 4, 2, true }, Case{ 0, 0, false }, Case{ 3, 0.5f, false } })
        {
            SCOPED_TRACE(c.columns);
            bool lowerRow = false, upperRow = false;
            // One draw shows one tile; 16 draws give both rows the chance to appear.
            for (int32_t i = 0; i < 16; ++i)
            {
                Ref<TE::GameObject> decalObject = MakeGameObject("Decal");
                Ref<TE::Mesh> mesh = New<TE::Mesh>();
                Ref<Array<Vector3>> vertices = Array<Vector3>::New(4);
                // Four equal coordinates span no area, which no tile does, so an untouched mesh
                // can be told from a tiled one.
                Ref<Array<TE::Vector2>> uv = Array<TE::Vector2>::New(4);
                for (int32_t k = 0; k < 4; ++k)
                    (*uv)[k] = TE::Vector2(0.5f, 0.5f);
                // The vertices come first because a mesh takes one coordinate per vertex; their
                // positions do not matter and stay zero.
                mesh->set_vertices(vertices);
                mesh->set_uv(uv);
                decalObject->AddComponent<TE::MeshFilter>()->set_sharedMesh(mesh);
                decalObject->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(MakeMaterial());
                Ref<SpriteSheetDecal> decal = decalObject->AddComponent<SpriteSheetDecal>();
                // Start reads the sheet's size once, so it has to be set before the first frame.
                decal->columns = c.columns;
                decal->rows = c.rows;
                RunFor(0.02);
                // Reads the filter's own mesh, which the decal wrote to, and not the shared one
                // assigned above.
                Ref<Array<TE::Vector2>> shown = decalObject->GetComponent<TE::MeshFilter>()->get_mesh()->get_uv();
                ASSERT_EQ(4, shown->GetLength());
                if (!c.tiled)
                {
                    EXPECT_EQ(TE::Vector2(0.5f, 0.5f), (*shown)[3]) << "no tile: the mesh keeps its coordinates";
                    // Leaves both row flags false, which is what the comparison after the loop
                    // expects of a case without tiles.
                    continue;
                }
                // Corner 0 is the low one and corner 3 the one opposite, so their difference is
                // the size of a tile.
                const TE::Vector2 low = (*shown)[0];
                EXPECT_EQ(0.25f, (*shown)[3].x - low.x) << "a quarter of the sheet wide";
                EXPECT_EQ(0.5f, (*shown)[3].y - low.y) << "half of it high";
                EXPECT_TRUE(low.y == 0.0f || low.y == 0.5f) << low.y;
                lowerRow |= low.y == 0.0f;
                upperRow |= low.y == 0.5f;
            }
            EXPECT_EQ(c.tiled, lowerRow && upperRow) << "both rows and no third";
            DestroyAll();
        }

        // Lifetime 10 with 80 % fading: opaque for 2 s, then linear to 0 over 8.
        Ref<TE::GameObject> fading = MakeGameObject("Fading");
        fading->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(MakeMaterial());
        // Columns and rows stay 0, so Start skips the tile and never asks for the mesh filter that
        // this object lacks.
        Ref<SpriteSheetDecal> decal = fading->AddComponent<SpriteSheetDecal>();
        // The script fixture keeps no material colours: the alpha read on
        // awake is given here, before the start.
        decal->initialAlpha = 0.8f;
        RunFor(0.02);
        const float start = 0.8f;
        // About 1.8 s have passed and more than 8 s remain, so Fade has not touched the alpha that
        // Start restored.
        RunFor(1.8, 0.1);
        EXPECT_EQ(start, decal->tint.a) << "still opaque before the last 8 s";
        RunFor(4.0, 0.1);
        // Uses the component's own remaining time, so the line of the fade is checked
        // independently of the frame count; the next check ties it to the clock, about half way
        // after 5.8 s.
        EXPECT_NEAR(start * decal->remaining / 8.0f, decal->tint.a, 1e-4f);
        EXPECT_NEAR(start * 0.5f, decal->tint.a, start * 0.05f);
        // Nearly 11 s in all, past the lifetime of 10; the clamp in the last step makes the alpha
        // exactly 0.
        RunFor(5.0, 0.1);
        EXPECT_EQ(0.0f, decal->tint.a) << "it ends transparent";
        EXPECT_TRUE(TE::Object::op_Implicit(fading)) << "and stays";
    }
}
