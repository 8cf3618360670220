// The graphic raycaster: overlay canvases without a camera or blocking,
// screen-space canvases without their camera, reversed world canvases,
// blocking by 3D and 2D hits, raycast targets and the depth order, pointers
// on another display, and graphics not drawn or culled.
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Events/GraphicRaycaster.h"
#include "Scripts/UI/Events/PhysicsQueryBindings.h"
#include "Scripts/UI/Events/RaycastResult.h"

namespace UICoreTests
{
    namespace
    {
        // The world canvases below sit on the z axis, so the camera's ray through this point meets
        // the quad at about the canvas's z.
        const TE::Vector2 kCentre(568.0f, 320.0f);

        // Depths by instance id of the renderer; -1 for any other.
        std::vector<std::pair<int32_t, int32_t>> s_Depths;
        // Instance id of the one renderer reported as culled; SetUp puts it back to 0.
        int32_t s_CulledRenderer = 0;
        int32_t s_PointerDisplay = 0;
        // Negative means that the 3D query misses; 0 is already a hit, right at the ray's origin.
        float s_Hit3D = -1;
        // Negative means a 2D miss; otherwise the hit's share of the ray length, not a distance.
        float s_Fraction2D = -1;

        // The raycaster takes a 2D hit without a collider as a miss, so Hit2D needs a real one to
        // hand out.
        StaticRef<TE::Collider2D> s_Blocker;

        // The doubles receive raw script objects, so renderers are matched by instance id.
        int32_t Id(ScriptObject* object) { return Ref<TE::Object>::FromObject(object)->GetInstanceID(); }

        int32_t DepthOf(ScriptObject* renderer)
        {
            for (const auto& [id, depth] : s_Depths)
                if (id == Id(renderer))
                    return depth;
            // A renderer that was never registered through MakeDrawn counts as not drawn, and the
            // raycaster skips it.
            return -1;
        }

        bool CullOf(ScriptObject* renderer) { return Id(renderer) == s_CulledRenderer; }

        // Display 0 answers with zeros throughout, which sends the raycaster to the raw pointer
        // position. Any other display passes the coordinates on and returns its index, which the
        // raycaster compares with the canvas's display.
        int32_t PointerOn(int32_t x, int32_t y, int32_t* rx, int32_t* ry)
        {
            *rx = s_PointerDisplay == 0 ? 0 : x;
            *ry = s_PointerDisplay == 0 ? 0 : y;
            return s_PointerDisplay;
        }

        bool Hit3D(TE::Ray, TE::RaycastHit& hit, float, int32_t)
        {
            // The distance is written even for a miss; the raycaster reads it only when the query
            // returns true. Ray, length and mask are ignored, so these tests do not cover them.
            hit.m_Distance = s_Hit3D;
            return s_Hit3D >= 0;
        }

        TE::RaycastHit2D Hit2D(TE::Vector2, TE::Vector2, float, int32_t)
        {
            TE::RaycastHit2D hit;
            if (s_Fraction2D >= 0)
            {
                hit.m_Fraction = s_Fraction2D;
                hit.m_Collider = s_Blocker.Get();
            }
            return hit;
        }

        class GraphicRaycasterTest : public UICoreTest
        {
        protected:
            // The doubles are members, so they stay installed through TearDown and end with the
            // fixture object.
            GraphicRaycasterTest()
                : m_Depth("TarvoEngine.CanvasRenderer::get_absoluteDepth", &DepthOf), m_Cull("TarvoEngine.CanvasRenderer::get_cull", &CullOf),
                  m_Display("TarvoEngine.Display::RelativeMouseAtImpl", &PointerOn)
            {
            }

            void SetUp() override
            {
                UICoreTest::SetUp();
                m_PreviousScreen = GetScreenManagerPtr();
                SetScreenManager(&m_Screen);
                // The bindings are one shared instance, so they are copied before the two queries
                // are replaced.
                m_Bindings = PhysicsQueryBindings::get_instance();
                PhysicsQueryBindings::get_instance().raycast3D = &Hit3D;
                PhysicsQueryBindings::get_instance().raycast2D = &Hit2D;
                // These variables are globals that outlive a test, so each test has to start from
                // no depths, no culling, display 0 and no hits.
                s_Depths.clear();
                s_CulledRenderer = 0;
                s_PointerDisplay = 0;
                s_Hit3D = -1;
                s_Fraction2D = -1;
                s_Blocker = MakeGameObject("Blocker")->AddComponent<TE::BoxCollider2D>();
            }

            void TearDown() override
            {
                // The static reference is dropped before the base class tears down, so the blocker
                // is not held into the next test.
                s_Blocker = nullptr;
                PhysicsQueryBindings::get_instance() = m_Bindings;
                SetScreenManager(m_PreviousScreen);
                UICoreTest::TearDown();
            }

            Ref<GraphicRaycaster> MakeRaycasterCanvas(int32_t renderMode, TE::Vector3 position = TE::Vector3(0, 0, 0))
            {
                Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
                canvas->get_transform()->set_position(position);
                // The render mode is stored straight on the native canvas behind the script
                // wrapper, before the raycaster is added.
                static_cast<UI::Canvas*>(Scripting::GetWrapperNativePtr(ToScriptingObject(canvas.GetObject())))->SetStoredRenderMode(renderMode);
                return canvas->get_gameObject()->AddComponent<GraphicRaycaster>();
            }

            Ref<HelperGraphic> MakeDrawn(const char* name, const Ref<GraphicRaycaster>& raycaster, int32_t depth, float size = 100)
            {
                Ref<HelperGraphic> graphic = MakeElement(name, raycaster->get_gameObject(), size, size)->AddComponent<HelperGraphic>();
                // The depth is keyed by the renderer's id, so it can be recorded only once the
                // graphic has been added.
                s_Depths.emplace_back(graphic->get_canvasRenderer()->GetInstanceID(), depth);
                return graphic;
            }

            Ref<TE::Camera> MakeMainCamera()
            {
                Ref<TE::GameObject> object = MakeGameObject("Main");
                // With this tag the camera serves as the main camera, which get_eventCamera falls
                // back to for a world canvas without its own.
                object->set_tag(GameTests::Text("MainCamera"));
                return object->AddComponent<TE::Camera>();
            }

            // "NAME DISTANCE" of each hit, in order, the distance rounded
            // (the camera's ray starts at its near plane).
            static std::vector<std::string> Hits(const Ref<GraphicRaycaster>& raycaster, TE::Vector2 position)
            {
                // The event system may be null here, because the raycaster reads nothing but the
                // position from the pointer.
                Ref<PointerEventInfo> pointer = New<PointerEventInfo>(Ref<EventSystem>());
                pointer->position = position;
                Ref<List<RaycastResult>> results = New<List<RaycastResult>>();
                raycaster->Raycast(pointer, results);
                std::vector<std::string> hits;
                for (int32_t i = 0; i < results->get_Count(); ++i)
                    hits.push_back(NameOf(results->get_Item(i).get_gameObject()) + " " + std::to_string(std::lround(results->get_Item(i).distance)));
                return hits;
            }

            using Lines = std::vector<std::string>;

            TarvoFixedScreen m_Screen;
            ScreenManager* m_PreviousScreen = nullptr;
            // A placeholder whose lookup answers false; SetUp overwrites it with the live
            // bindings, and TearDown puts those back.
            PhysicsQueryBindings m_Bindings{ [](const char*) { return false; } };
            ScopedInternalCallDouble<int32_t(ScriptObject*)> m_Depth;
            ScopedInternalCallDouble<bool(ScriptObject*)> m_Cull;
            ScopedInternalCallDouble<int32_t(int32_t, int32_t, int32_t*, int32_t*)> m_Display;
        };

        TEST_F(GraphicRaycasterTest, AnOverlayCanvasHasNoCameraNoDistanceAndNoBlockingAndOrdersByDepth)
        {
            Ref<GraphicRaycaster> raycaster = MakeRaycasterCanvas(UI::kCanvasOverlay);
            raycaster->get_canvas()->set_sortingOrder(7);
            raycaster->set_blockingObjects(BlockingKind::All);
            // A 3D hit at distance 0 would block every graphic if it were consulted, since 0 >= 0.
            // The hits expected below show that an overlay canvas ignores it.
            s_Hit3D = 0;
            MakeDrawn("Low", raycaster, 3);
            MakeDrawn("High", raycaster, 7);
            MakeDrawn("AlsoLow", raycaster, 3);
            // The three graphics left out have depths 9, -1 and 8. The first and last would lead
            // the list if their filters failed.
            MakeDrawn("NoTarget", raycaster, 9)->set_raycastTarget(false);
            MakeDrawn("Undrawn", raycaster, -1);
            s_CulledRenderer = MakeDrawn("Culled", raycaster, 8)->get_canvasRenderer()->GetInstanceID();
            EXPECT_TRUE(raycaster->get_eventCamera() == nullptr);
            EXPECT_EQ(7, raycaster->get_sortOrderPriority());
            EXPECT_EQ((Lines{ "High 0", "Low 0", "AlsoLow 0" }), Hits(raycaster, TE::Vector2(10, 10))) << "equal depths keep their order";
            EXPECT_EQ(Lines{}, Hits(raycaster, TE::Vector2(300, 300))) << "outside every rect";
        }

        TEST_F(GraphicRaycasterTest, AScreenSpaceCanvasWithoutItsCameraDividesByTheScreen)
        {
            Ref<GraphicRaycaster> raycaster = MakeRaycasterCanvas(UI::kCanvasCameraPlane);
            // The graphic is wide enough to reach x 1200, so only the check against the screen's
            // bounds can turn that pointer away.
            MakeDrawn("Wide", raycaster, 1, 4000);
            EXPECT_TRUE(raycaster->get_eventCamera() == nullptr);
            EXPECT_EQ(Lines{ "Wide 0" }, Hits(raycaster, kCentre));
            EXPECT_EQ(Lines{}, Hits(raycaster, TE::Vector2(1200, 10))) << "past the screen's width";
        }

        TEST_F(GraphicRaycasterTest, APointerOnAnotherDisplayFindsNothing)
        {
            Ref<GraphicRaycaster> raycaster = MakeRaycasterCanvas(UI::kCanvasOverlay);
            MakeDrawn("Quad", raycaster, 1);
            // The pointer is inside the quad, so the display mismatch alone empties the result.
            s_PointerDisplay = 1;
            EXPECT_EQ(Lines{}, Hits(raycaster, TE::Vector2(10, 10)));
        }

        TEST_F(GraphicRaycasterTest, AWorldCanvasFacingAwayIsNeverHitWhileReversedGraphicsAreIgnored)
        {
            MakeMainCamera();
            Ref<GraphicRaycaster> raycaster = MakeRaycasterCanvas(UI::kCanvasWorld, TE::Vector3(0, 0, 10));
            MakeDrawn("Quad", raycaster, 1);
            EXPECT_EQ(Lines{ "Quad 10" }, Hits(raycaster, kCentre));
            // The quad now faces along -z while the camera looks along +z, so the product is -1
            // and the quad is dropped.
            raycaster->get_transform()->set_rotation(TE::Quaternion::Euler(0, 180, 0));
            EXPECT_EQ(Lines{}, Hits(raycaster, kCentre));
            // The distance survives the turn because both products change sign: about -10 / -1 is
            // still 10.
            raycaster->set_ignoreReversedGraphics(false);
            EXPECT_EQ(Lines{ "Quad 10" }, Hits(raycaster, kCentre));
        }

        TEST_F(GraphicRaycasterTest, A2DHitReplacesA3DOneWhenBothBlock)
        {
            Ref<TE::Camera> camera = MakeMainCamera();
            Ref<GraphicRaycaster> raycaster = MakeRaycasterCanvas(UI::kCanvasWorld, TE::Vector3(0, 0, 5));
            MakeDrawn("Quad", raycaster, 1);
            const float depth = camera->get_farClipPlane() - camera->get_nearClipPlane();
            s_Hit3D = 3;
            // Multiplied by the same ray length in the raycaster, this gives back a 2D distance of
            // 8.
            s_Fraction2D = 8 / depth;
            const struct
            {
                BlockingKind kind;
                Lines hits;
            } cases[] = { { BlockingKind::None, { "Quad 5" } }, { BlockingKind::ThreeD, {} }, { BlockingKind::TwoD, { "Quad 5" } }, { BlockingKind::All, { "Quad 5" } } };
            for (const auto& c : cases)
            {
                raycaster->set_blockingObjects(c.kind);
                EXPECT_EQ(c.hits, Hits(raycaster, kCentre)) << int32_t(c.kind);
            }
        }
    }
}
