// The physics raycasters: the bindings with and without the physics calls,
// the event camera, depth and mask, the ray's query distance, the order and
// stamps of the hits they append (over recording doubles of the bindings),
// and both raycasters over the real physics.
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/UI/Events/EventTestSupport.h"
#include "Scripts/UI/Events/PhysicsQueryBindings.h"
#include "Scripts/UI/Events/PhysicsRaycaster.h"
#include "Scripts/UI/Events/RaycastResult.h"

namespace UIEventTests
{
    namespace
    {
        // MakeCamera gives these clip planes to each camera; their difference, 999.7, is the query
        // distance of a ray straight ahead.
        constexpr float kNear = 0.3f;
        constexpr float kFar = 1000.0f;
        const TE::Vector2 kScreenCentre(568.0f, 320.0f);

        // What the recording bindings were asked, and the hits they answer.
        struct Query
        {
            // Tells a query that was never asked from one that answered with no hits.
            int32_t calls = 0;
            float distance = 0.0f;
            int32_t mask = 0;
            TE::Ray ray;
        };
        // Holds the arguments of the latest query only. SetUp resets it, so the call count starts
        // from zero in each test.
        Query s_Query;
        // The answers of the recording doubles. They are null until a test fills them, so a
        // Raycast over an unfilled one also takes the raycaster's path for a null array.
        StaticRef<Array<TE::RaycastHit>> s_Hits3D;
        StaticRef<Array<TE::RaycastHit2D>> s_Hits2D;

        void Record(TE::Ray ray, float distance, int32_t mask)
        {
            ++s_Query.calls;
            s_Query.ray = ray;
            s_Query.distance = distance;
            s_Query.mask = mask;
        }

        // Has the signature of the RaycastAll3D slot. The answer does not depend on the ray,
        // distance or mask, so any ordering a test sees was made by the raycaster.
        Ref<Array<TE::RaycastHit>> RecordingRaycastAll(TE::Ray ray, float distance, int32_t mask)
        {
            Record(ray, distance, mask);
            return s_Hits3D.Get();
        }

        Ref<Array<TE::RaycastHit2D>> RecordingIntersectionAll(TE::Ray ray, float distance, int32_t mask)
        {
            Record(ray, distance, mask);
            return s_Hits2D.Get();
        }

        ::Camera& NativeCamera(const Ref<TE::Camera>& camera)
        {
            // Reaches the native camera behind the script wrapper, where these tests set depth,
            // clip planes and the view matrix. The cast is unchecked, so the argument must be a
            // wrapper of a live camera.
            return *static_cast<::Camera*>(Scripting::GetWrapperNativePtr(ToScriptingObject(camera.GetObject())));
        }

        // Runs each test with a fixed screen and a saved copy of the shared bindings. Tests may
        // therefore overwrite the slots of PhysicsQueryBindings::get_instance() freely, as
        // TearDown puts back the bindings, the hit arrays and the screen manager.
        class PhysicsRaycasterTest : public UIEventTest
        {
        protected:
            void SetUp() override
            {
                UIEventTest::SetUp();
                m_Screen.emplace();
                // The current manager has to be read before the next line replaces it, or TearDown
                // would have nothing to restore.
                m_PreviousScreen = GetScreenManagerPtr();
                SetScreenManager(&*m_Screen);
                // A copy of the four pointers, not a reference, so it keeps its values when a test
                // changes the shared instance.
                m_Bindings = PhysicsQueryBindings::get_instance();
                s_Query = Query();
            }

            void TearDown() override
            {
                // Assigns through the returned reference, which restores all four slots at once
                // and keeps doubles or empty bindings out of the next test.
                PhysicsQueryBindings::get_instance() = m_Bindings;
                // The arrays are static and refer to colliders made by the test, so they are
                // dropped here, before the base fixture tears down.
                s_Hits3D = nullptr;
                s_Hits2D = nullptr;
                // m_Screen lives until the fixture is destroyed, so the global pointer is moved
                // off it while it is still valid.
                SetScreenManager(m_PreviousScreen);
                UIEventTest::TearDown();
            }

            // The shared bindings answer from the recording doubles.
            static void RecordQueries()
            {
                // Only the two queries that return all hits are replaced, since the raycasters
                // tested here use no others.
                PhysicsQueryBindings& shared = PhysicsQueryBindings::get_instance();
                shared.raycastAll3D = &RecordingRaycastAll;
                shared.rayIntersectionAll2D = &RecordingIntersectionAll;
            }

            // The camera gets no MainCamera tag. A test that wants it as the fallback camera has
            // to tag its object itself.
            Ref<TE::Camera> MakeCamera(const char* name, float depth, TE::Vector3 position = TE::Vector3(0, 0, 0))
            {
                Ref<TE::GameObject> object = MakeGameObject(name);
                object->get_transform()->set_position(position);
                Ref<TE::Camera> camera = object->AddComponent<TE::Camera>();
                NativeCamera(camera).SetDepth(depth);
                NativeCamera(camera).SetNear(kNear);
                NativeCamera(camera).SetFar(kFar);
                return camera;
            }

            Ref<PointerEventInfo> Pointer(TE::Vector2 position = kScreenCentre)
            {
                // The raycasters read nothing but the position from the event, so the event system
                // serves only to construct it.
                Ref<PointerEventInfo> pointer = New<PointerEventInfo>(MakeComponent<EventSystem>("Events"));
                pointer->position = position;
                return pointer;
            }

            Ref<TE::GameObject> MakeAt(const char* name, TE::Vector3 position)
            {
                Ref<TE::GameObject> object = MakeGameObject(name);
                object->get_transform()->set_position(position);
                return object;
            }

            // Optional so that the screen is constructed in SetUp, after the base fixture is
            // ready, and not together with the fixture object.
            std::optional<TarvoFixedScreen> m_Screen;
            ScreenManager* m_PreviousScreen = nullptr;
            // The class has no default constructor, so this starts from a lookup that finds
            // nothing, with four null slots, until SetUp copies the shared bindings over it.
            PhysicsQueryBindings m_Bindings{ [](const char*) { return false; } };
        };

        // Builds bindings from three lookups and checks which slots are filled, then runs both
        // raycasters over empty shared bindings. Log captures check that a missing call passes
        // silently in both parts.
        TEST_F(PhysicsRaycasterTest, EachBindingIsBoundOnlyWhenItsPhysicsCallIsRegistered)
        {
            struct Case
            {
                const char* physics;
                PhysicsQueryBindings::CallLookup lookup;
                bool bound3D;
                bool bound2D;
            };
            // The middle lookup goes by prefix, so the case holds only while both Physics2D call
            // names start with that text and neither Physics name does.
            const Case cases[] = {
                { "none", [](const char*) { return false; }, false, false },
                { "2D only", [](const char* name) { return std::string_view(name).starts_with("TarvoEngine.Physics2D::"); }, false, true },
                { "both", &InternalCalls::IsRegistered, true, true },
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.physics);
                LogCapture quiet;
                // A separate instance, so the shared bindings are untouched by the cases.
                const PhysicsQueryBindings bindings(c.lookup);
                EXPECT_EQ(c.bound3D, bindings.raycast3D != nullptr);
                EXPECT_EQ(c.bound3D, bindings.raycastAll3D != nullptr);
                EXPECT_EQ(c.bound2D, bindings.raycast2D != nullptr);
                EXPECT_EQ(c.bound2D, bindings.rayIntersectionAll2D != nullptr);
                EXPECT_TRUE(quiet.GetMessages().empty());
            }
            // This process registers both physics modules' calls.
            EXPECT_NE(nullptr, m_Bindings.raycastAll3D);
            EXPECT_NE(nullptr, m_Bindings.rayIntersectionAll2D);

            // Without the bindings a raycaster adds nothing and reports nothing.
            MakeCamera("Main", 0)->get_gameObject()->set_tag(Text("MainCamera"));
            // The main camera tagged above lets RayFromEventCamera succeed, so the empty list
            // below comes from the null slots and not from a missing camera.
            PhysicsQueryBindings::get_instance() = PhysicsQueryBindings([](const char*) { return false; });
            Ref<List<RaycastResult>> results = New<List<RaycastResult>>();
            LogCapture quiet;
            MakeComponent<PhysicsRaycaster>("3D")->Raycast(Pointer(), results);
            MakeComponent<Physics2DRaycaster>("2D")->Raycast(Pointer(), results);
            EXPECT_EQ(0, results->get_Count());
            EXPECT_TRUE(quiet.GetMessages().empty());
        }

        // Follows two raycasters, one on a camera's object and one on a bare object, through the
        // camera choice and the depth and mask that depend on it. The bare one is checked first
        // without and then with a main camera.
        TEST_F(PhysicsRaycasterTest, TheEventCameraIsTheOwnCameraElseTheMainOneAndGivesDepthAndMask)
        {
            RecordQueries();
            Ref<TE::Camera> own = MakeCamera("Own", 2.7f);
            own->set_cullingMask(0x0F);
            Ref<PhysicsRaycaster> onCamera = own->get_gameObject()->AddComponent<PhysicsRaycaster>();
            // The masks 0x0F and 0x3C share only bits 2 and 3, so the expected 0x0C differs from
            // either mask alone.
            onCamera->set_eventMask(TE::LayerMask{ 0x3C });
            Ref<PhysicsRaycaster> bare = MakeComponent<PhysicsRaycaster>("Bare");
            Ref<List<RaycastResult>> results = New<List<RaycastResult>>();

            EXPECT_EQ(own.GetObject(), onCamera->get_eventCamera().GetObject());
            EXPECT_EQ(2, onCamera->get_depth());
            EXPECT_EQ(0x0C, onCamera->get_finalEventMask());
            EXPECT_EQ(-1, bare->get_eventMask().m_Mask) << "every layer by default";

            // No camera of its own and no main camera: nothing to cast from.
            EXPECT_TRUE(bare->get_eventCamera() == nullptr);
            EXPECT_EQ(PhysicsRaycaster::kNoCameraDepth, bare->get_depth());
            // Pins the number itself, which the comparison with the constant would not notice
            // changing.
            EXPECT_EQ(16777215, bare->get_depth());
            EXPECT_EQ(-1, bare->get_finalEventMask());
            bare->Raycast(Pointer(), results);
            // The recording doubles are bound at this point, so a count of zero shows that Raycast
            // returned before asking.
            EXPECT_EQ(0, s_Query.calls);

            Ref<TE::Camera> main = MakeCamera("Main", -1.5f);
            main->get_gameObject()->set_tag(Text("MainCamera"));
            // The same raycaster found no camera a moment ago. It finds one now because the failed
            // lookup was not remembered.
            EXPECT_EQ(main.GetObject(), bare->get_eventCamera().GetObject());
            // A depth of -1.5 becomes -1, where rounding down would give -2.
            EXPECT_EQ(-1, bare->get_depth()) << "truncated towards zero";

            // Event mask nothing: the query asks for no layer.
            onCamera->set_eventMask(TE::LayerMask{ 0 });
            EXPECT_EQ(0, onCamera->get_finalEventMask());
            // A zero mask does not skip the query: it is still asked once, and the recorded mask
            // shows what was passed.
            onCamera->Raycast(Pointer(), results);
            EXPECT_EQ(1, s_Query.calls);
            EXPECT_EQ(0, s_Query.mask);
        }

        // A view looking exactly along world x: world (x, y, z) is camera
        // (z, y, -x), the camera looking down its -z.
        Matrix4x4f ViewAlongWorldX()
        {
            Matrix4x4f view;
            // Each row gives one camera axis: x reads world z, y stays, and z is minus world x.
            // The world point (5, 0, 0) lands at camera z = -5, which is in front of the camera.
            view.Get(0, 2) = 1.0f;
            view.Get(1, 1) = 1.0f;
            view.Get(2, 0) = -1.0f;
            view.Get(3, 3) = 1.0f;
            return view;
        }

        // Computes the distance directly for three views, then lets Raycast compute it again and
        // compares that with what the recording double received.
        TEST_F(PhysicsRaycasterTest, TheQueryDistanceIsTheViewDepthAlongTheRayAndInfiniteAlongTheScreen)
        {
            RecordQueries();
            struct Case
            {
                const char* view;
                // Runs after the raycaster is added and before the ray is computed. The lambdas
                // capture nothing, so they convert to this plain function pointer.
                void (*setUp)(const Ref<TE::Camera>& camera);
                float distance;
            };
            // Tilting by 60 degrees about x leaves a direction z of cos 60 = 0.5, which doubles
            // the distance from 999.7 to 1999.4.
            const Case cases[] = {
                { "straight ahead", [](const Ref<TE::Camera>&) {}, kFar - kNear },
                { "tilted 60 degrees", [](const Ref<TE::Camera>& camera) { camera->get_transform()->set_rotation(TE::Quaternion::Euler(60, 0, 0)); },
                    (kFar - kNear) / 0.5f },
                // Only a direction of z within the float test of zero counts:
                // a rotation's rounding leaves more.
                { "along the screen plane",
                    [](const Ref<TE::Camera>& camera) {
                        // Orthographic rays run parallel to the view direction, so with the view
                        // matrix below the ray points along world x and has no z part.
                        camera->set_orthographic(true);
                        NativeCamera(camera).SetWorldToCameraMatrix(ViewAlongWorldX());
                    },
                    std::numeric_limits<float>::infinity() },
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.view);
                // Each case gets its own camera with the raycaster on the same object, so cameras
                // left from earlier cases are not consulted.
                Ref<TE::Camera> camera = MakeCamera(c.view, 0);
                Ref<PhysicsRaycaster> raycaster = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
                c.setUp(camera);
                TE::Ray ray;
                float distance = 0.0f;
                raycaster->ComputeRayAndDistance(Pointer(), ray, distance);
                // The difference of two infinities is NaN, so the infinite case is tested by kind
                // and the finite ones within a tolerance.
                if (std::isinf(c.distance))
                    EXPECT_TRUE(std::isinf(distance)) << distance << " for a direction z of " << ray.m_Direction.z;
                else
                    EXPECT_NEAR(c.distance, distance, 0.05f);
                raycaster->Raycast(Pointer(), New<List<RaycastResult>>());
                // Exact equality is meant here: both values come from the same computation on the
                // same camera and pointer position.
                EXPECT_EQ(distance, s_Query.distance) << "the query is asked the same distance";
                EXPECT_EQ(ray.m_Direction, s_Query.ray.m_Direction);
            }
        }

        // Feeds three unsorted hits through the recording double and checks order, stamps and
        // copied fields, once with an empty list and once with an entry already in it.
        TEST_F(PhysicsRaycasterTest, HitsAreAppendedNearestFirstStampedWithTheListsCount)
        {
            RecordQueries();
            Ref<TE::Camera> camera = MakeCamera("Camera", 0);
            Ref<PhysicsRaycaster> raycaster = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
            const char* names[] = { "Five", "Two", "Nine" };
            // Neither ascending nor descending, so returning the hits unsorted or merely reversed
            // would fail the test.
            const float distances[] = { 5, 2, 9 };
            s_Hits3D = Array<TE::RaycastHit>::New(3);
            for (int32_t i = 0; i < 3; ++i)
            {
                TE::RaycastHit& hit = (*s_Hits3D.Get())[i];
                hit.m_Collider = MakeGameObject(names[i])->AddComponent<TE::BoxCollider>();
                hit.m_Distance = distances[i];
                // The distance is repeated as the point's z, so a later check can tell that each
                // result kept its own point through the sort.
                hit.m_Point = TE::Vector3(0, 0, distances[i]);
                hit.m_Normal = TE::Vector3(0, 0, -1);
            }
            const TE::Vector2 at(100, 200);
            struct Case
            {
                const char* list;
                int32_t before;
            };
            // Both rounds answer with the same array. The raycaster leaves it unsorted, so the
            // second round has to order the hits again.
            for (const Case& c : { Case{ "empty", 0 }, Case{ "one entry already", 1 } })
            {
                SCOPED_TRACE(c.list);
                Ref<List<RaycastResult>> results = New<List<RaycastResult>>();
                // With one filler entry the new results take positions and indices 1, 2 and 3,
                // which shows that the index comes from the list and not from the hit's rank.
                for (int32_t i = 0; i < c.before; ++i)
                    results->Add(RaycastResult());
                raycaster->Raycast(Pointer(at), results);
                ASSERT_EQ(c.before + 3, results->get_Count());
                const char* expected[] = { "Two", "Five", "Nine" };
                for (int32_t i = 0; i < 3; ++i)
                {
                    const RaycastResult r = results->get_Item(c.before + i);
                    EXPECT_EQ(expected[i], NameOf(r.get_gameObject()));
                    EXPECT_EQ(raycaster.GetObject(), r.module.GetObject());
                    EXPECT_EQ(float(c.before + i), r.index);
                    EXPECT_EQ(r.distance, r.worldPosition.z);
                    EXPECT_EQ(-1.0f, r.worldNormal.z);
                    EXPECT_EQ(at, r.screenPosition);
                    // The 3D raycaster sets none of these three fields, so they keep their
                    // defaults.
                    EXPECT_EQ(0, r.depth + r.sortingLayer + r.sortingOrder);
                }
            }
        }

        // Answers with two 2D hits, the farther one first, and checks that the order is kept, that
        // the distance is measured from the camera, and that the sorting order comes from the
        // sprite renderer where there is one.
        TEST_F(PhysicsRaycasterTest, Hits2DKeepTheirOrderWithTheirSpriteSortingAndCameraDistance)
        {
            RecordQueries();
            Ref<TE::Camera> camera = MakeCamera("Camera", 0, TE::Vector3(0, 0, -10));
            Ref<Physics2DRaycaster> raycaster = camera->get_gameObject()->AddComponent<Physics2DRaycaster>();
            Ref<TE::GameObject> plain = MakeGameObject("Plain");
            Ref<TE::GameObject> sprite = MakeGameObject("Sprite");
            // Only this object has a renderer, and its order of 7 cannot be mistaken for the
            // default of 0 expected from the plain one.
            sprite->AddComponent<TE::SpriteRenderer>()->set_sortingOrder(7);
            s_Hits2D = Array<TE::RaycastHit2D>::New(2);
            // The farther hit goes first on purpose: at about 11.18 against 10.05 from the camera,
            // a sort by distance would swap the two.
            TE::RaycastHit2D& far = (*s_Hits2D.Get())[0];
            far.m_Collider = plain->AddComponent<TE::BoxCollider2D>();
            far.m_Point = TE::Vector2(3, 4);
            far.m_Normal = TE::Vector2(0, 1);
            TE::RaycastHit2D& near = (*s_Hits2D.Get())[1];
            near.m_Collider = sprite->AddComponent<TE::BoxCollider2D>();
            near.m_Point = TE::Vector2(0, 1);
            near.m_Normal = TE::Vector2(1, 0);

            Ref<List<RaycastResult>> results = New<List<RaycastResult>>();
            raycaster->Raycast(Pointer(), results);
            ASSERT_EQ(2, results->get_Count());
            const RaycastResult first = results->get_Item(0);
            const RaycastResult second = results->get_Item(1);
            EXPECT_EQ("Plain", NameOf(first.get_gameObject())) << "kept in the order returned, not by distance";
            // The point (3, 4, 0) seen from (0, 0, -10) is the root of 125 away, about 11.18.
            // Leaving out the camera's z offset would give 5.
            EXPECT_NEAR(std::sqrt(9.0f + 16.0f + 100.0f), first.distance, 1e-4f);
            EXPECT_EQ(TE::Vector3(3, 4, 0), first.worldPosition);
            EXPECT_EQ(TE::Vector3(0, 1, 0), first.worldNormal);
            EXPECT_EQ(0, first.sortingLayer);
            EXPECT_EQ(0, first.sortingOrder);
            EXPECT_EQ(0.0f, first.index);
            EXPECT_EQ("Sprite", NameOf(second.get_gameObject()));
            EXPECT_NEAR(std::sqrt(1.0f + 100.0f), second.distance, 1e-4f);
            EXPECT_EQ(7, second.sortingOrder);
            EXPECT_EQ(1.0f, second.index);
            EXPECT_EQ(0, second.depth);
            EXPECT_EQ(raycaster.GetObject(), second.module.GetObject());
        }

        // Uses the bindings found at start-up instead of the doubles, so real colliders are hit by
        // real queries. Both raycasters sit on one camera and fill one list.
        TEST_F(PhysicsRaycasterTest, BothRaycastersFindTheCollidersUnderThePointerThroughThePhysics)
        {
            // Each module is started only if it is not running yet, and the flag makes the test
            // shut down only what it started itself.
            const bool ownsPhysics = GetIPhysics() == nullptr;
            if (ownsPhysics)
                PhysicsModuleInitialize();
            const bool ownsPhysics2D = GetPhysics2DManager() == nullptr;
            if (ownsPhysics2D)
                Physics2DModuleInitialize();
            {
                // The camera stands at z = -1, so the 2D collider on z = 0 lies beyond the near
                // plane, which is at z = -0.7. The enclosing block releases these references
                // before the modules are cleaned up.
                Ref<TE::Camera> camera = MakeCamera("Camera", 0, TE::Vector3(0, 0, -1));
                Ref<PhysicsRaycaster> raycaster3D = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
                Ref<Physics2DRaycaster> raycaster2D = camera->get_gameObject()->AddComponent<Physics2DRaycaster>();
                const char* names[] = { "Five", "Two", "Nine" };
                const float depths[] = { 5, 2, 9 };
                for (int32_t i = 0; i < 3; ++i)
                    MakeAt(names[i], TE::Vector3(0, 0, depths[i]))->AddComponent<TE::BoxCollider>();
                MakeAt("Flat", TE::Vector3(0, 0, 0))->AddComponent<TE::BoxCollider2D>();
                // Lies 40 units off the centre ray, which runs along z at x = 0, so it must not
                // appear among the results.
                MakeAt("Aside", TE::Vector3(40, 0, 0))->AddComponent<TE::BoxCollider2D>();

                Ref<List<RaycastResult>> results = New<List<RaycastResult>>();
                // The order of these two calls fixes the expected list: three sorted 3D hits at 0
                // to 2, then the 2D hit at 3.
                raycaster3D->Raycast(Pointer(), results);
                raycaster2D->Raycast(Pointer(), results);
                ASSERT_EQ(4, results->get_Count());
                const char* expected[] = { "Two", "Five", "Nine", "Flat" };
                for (int32_t i = 0; i < 4; ++i)
                {
                    EXPECT_EQ(expected[i], NameOf(results->get_Item(i).get_gameObject()));
                    EXPECT_EQ(float(i), results->get_Item(i).index);
                }
                EXPECT_EQ(raycaster2D.GetObject(), results->get_Item(3).module.GetObject());

                // An event mask of no layer hits nothing.
                raycaster3D->set_eventMask(TE::LayerMask{ 0 });
                // Each raycaster holds its own event mask, so both have to be emptied.
                raycaster2D->set_eventMask(TE::LayerMask{ 0 });
                // The list still holds four results, and Raycast only appends, so it is cleared
                // before the count is checked again.
                results->Clear();
                raycaster3D->Raycast(Pointer(), results);
                raycaster2D->Raycast(Pointer(), results);
                EXPECT_EQ(0, results->get_Count());
            }
            // Clean-up runs in the reverse order of the initialisation above.
            if (ownsPhysics2D)
                Physics2DModuleCleanup();
            if (ownsPhysics)
                PhysicsModuleCleanup();
        }
    }
}
