// The character controller through the script API: its move with flags and
// getters, and one "OnControllerColliderHit" per recorded hit with immediate
// destruction refused while the hits are sent.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Controller/CharacterController.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Tests/Support/LogSink.h"

namespace PhysicsBindingTests
{
    namespace TE = TarvoEngine;

    // What the handler does besides keeping the hit.
    enum class HitHandling
    {
        Keep,
        DisableController,
        DestroyColliderImmediately
    };

    // Shared with the handler through a static, because the engine calls the handler and a test
    // cannot pass it arguments. SetUp puts it back to Keep, so one case's choice does not leak
    // into the next.
    HitHandling s_Handling = HitHandling::Keep;
    // A StaticRef keeps the recorded hits reachable for the script runtime between the handler
    // call and the checks. SetUp gives each case a new list.
    StaticRef<List<Ref<TE::ControllerColliderHit>>> s_Hits;

    class TarvoHitListener : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TarvoHitListener, TE::MonoBehaviour, "TarvoHitListener", "PhysicsBindingTests", "PhysicsBindingTests.dll")
    public:
        void OnControllerColliderHit(const Ref<TE::ControllerColliderHit>& hit)
        {
            // The hit is kept before the side effects below, so a case can count the call and look
            // at the hit even when the controller was disabled or a destruction was tried.
            s_Hits.Get()->Add(hit);
            if (s_Handling == HitHandling::DisableController)
                hit->get_controller()->set_enabled(false);
            else if (s_Handling == HitHandling::DestroyColliderImmediately)
                TE::Object::DestroyImmediate(hit->get_collider());
        }
    };

    void RegisterHitListener()
    {
        // The static initializer runs once per process although SetUp calls this function for
        // every case, so the class and its MonoScript are not registered twice. The error count is
        // kept, so a failed registration fails the later cases too.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("PhysicsBindingTests.dll");
            r.Class<TarvoHitListener>("PhysicsBindingTests", "TarvoHitListener").MessageMethods();
            MonoScript::CreateForClass(TarvoHitListener::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class ControllerHitTest : public PhysicsBindingsTest
    {
    protected:
        void SetUp() override
        {
            PhysicsBindingsTest::SetUp();
            RegisterHitListener();
            s_Handling = HitHandling::Keep;
            s_Hits = New<List<Ref<TE::ControllerColliderHit>>>();
            // The ground's top at y = 0, a wall from x = 2.5.
            ground = &ComponentOf<BoxCollider>(Add("Ground", { "Transform", "BoxCollider" }, Vector3f(0, -0.5f, 0)));
            // One unit high around y = -0.5, the box spans -1 to 0.
            ground->SetSize(Vector3f(100, 1, 100));
            wall = &ComponentOf<BoxCollider>(Add("Wall", { "Transform", "BoxCollider" }, Vector3f(3, 1, 0)));
            // One unit wide around x = 3, the box spans 2.5 to 3.5. Six units high around y = 1,
            // it reaches from -2 to 4, well above the capsule, so the controller cannot step over
            // it.
            wall->SetSize(Vector3f(1, 6, 6));
        }

        void TearDown() override
        {
            // The list lets go of its script hits before the base fixture is torn down.
            s_Hits = Ref<List<Ref<TE::ControllerColliderHit>>>();
            PhysicsBindingsTest::TearDown();
        }

        // A controller (radius 0.5, height 2, skin 0.1) standing on the
        // ground, heard by the listener when asked.
        Ref<TE::CharacterController> AddController(bool listen)
        {
            // Half the height plus the skin, 1 + 0.1, puts the capsule's lowest point at y = 0.1,
            // exactly one skin width above the ground.
            GameObject& gameObject = Add("tarvo_walker", { "Transform" }, Vector3f(0, 1.1f, 0));
            if (listen)
            {
                core::string error;
                EXPECT_NE(nullptr, AddComponent(gameObject, &TypeRecords::MonoBehaviour, TarvoHitListener::StaticClass(), &error)) << error.c_str();
            }
            // The controller joins after the listener, and Create runs after the skin and radius
            // are written, so it sees the test's values. The height is not set here; the first
            // test checks that it is 2 by default.
            AddComponentsByName(gameObject, { "CharacterController" });
            CharacterController& controller = ComponentOf<CharacterController>(gameObject);
            controller.m_SkinWidth = 0.1f;
            controller.m_Radius = 0.5f;
            controller.Create(nullptr);
            return ScriptOf<TE::CharacterController>(&controller);
        }

        // Both are borrowed pointers to components owned by their game objects. A case that
        // destroys one has to clear the pointer.
        BoxCollider* ground = nullptr;
        BoxCollider* wall = nullptr;
    };

    TEST_F(ControllerHitTest, MovesAnswerFlagsAndEachHitReachesTheHandler)
    {
        Ref<TE::CharacterController> controller = AddController(true);
        EXPECT_EQ(0.5f, controller->get_radius());
        EXPECT_EQ(2.0f, controller->get_height());
        EXPECT_EQ(Vector3f(0, 0, 0), TE::ToNative(controller->get_center()));
        EXPECT_EQ(45.0f, controller->get_slopeLimit());
        EXPECT_NEAR(0.3f, controller->get_stepOffset(), 1e-6f);

        // The capsule starts one skin width above the ground, so a downward move of 0.1 is blocked
        // at once. The equality also shows that no flag besides Below is set.
        EXPECT_EQ(TE::CollisionFlags::Below, controller->Move(TE::Vector3(0, -0.1f, 0)));
        ASSERT_EQ(1, s_Hits.Get()->get_Count());
        Ref<TE::ControllerColliderHit> hit = s_Hits.Get()->get_Item(0);
        EXPECT_EQ(controller, hit->get_controller());
        EXPECT_EQ(ScriptOf<TE::Collider>(ground), hit->get_collider());
        EXPECT_NEAR(0.0f, hit->get_point().y, 1e-3f);
        EXPECT_NEAR(1.0f, hit->get_normal().y, 1e-3f);
        // The motion (0, -0.1, 0) is reported in two parts: the unit direction (0, -1, 0) and the
        // length 0.1.
        EXPECT_EQ(Vector3f(0, -1, 0), TE::ToNative(hit->get_moveDirection()));
        EXPECT_NEAR(0.1f, hit->get_moveLength(), 1e-5f);
        EXPECT_FALSE(hit->get_push());
        EXPECT_EQ(ScriptOf<TE::Transform>(ground->GetGameObject()->FindTransform()), hit->get_transform());
        EXPECT_EQ(ScriptOf<TE::GameObject>(ground->GetGameObject()), hit->get_gameObject());
        EXPECT_TRUE(hit->get_rigidbody().IsNull());

        // Into the wall: a hit per touched surface, the sides flag, the
        // velocity of the move.
        s_Hits.Get()->Clear();
        // The wall's face at 2.5 less radius and skin, 0.5 + 0.1, stops the centre near x = 1.9,
        // far short of the 5 asked for. The flags are tested by bit, because the ground may add
        // Below.
        const TE::CollisionFlags flags = controller->Move(TE::Vector3(5, -0.01f, 0));
        EXPECT_NE(0, int32_t(flags) & int32_t(TE::CollisionFlags::Sides));
        // A lower bound: the ground and the wall each give at least one hit.
        EXPECT_LE(2, s_Hits.Get()->get_Count());
        EXPECT_LT(0.0f, controller->get_velocity().x);
    }

    // Without a receiver nothing is recorded and no hit object is made.
    TEST_F(ControllerHitTest, NoReceiverNoHitObjects)
    {
        Ref<TE::CharacterController> controller = AddController(false);
        // The move still answers its flags, so only the recording of hits depends on a receiver.
        EXPECT_EQ(TE::CollisionFlags::Below, controller->Move(TE::Vector3(0, -0.1f, 0)));
        EXPECT_EQ(0, s_Hits.Get()->get_Count());
    }

    // A handler that disables the controller drops the remaining hits and
    // the move's write-back.
    TEST_F(ControllerHitTest, DisablingTheControllerDropsTheRest)
    {
        Ref<TE::CharacterController> controller = AddController(true);
        s_Handling = HitHandling::DisableController;
        const Vector3f before = TE::ToNative(controller->get_transform()->get_position());
        // The same move gives at least two hits in the first test, so a count of one here means
        // that the rest were dropped after the handler returned.
        controller->Move(TE::Vector3(5, -0.01f, 0));
        EXPECT_EQ(1, s_Hits.Get()->get_Count());
        EXPECT_EQ(before, TE::ToNative(controller->get_transform()->get_position()));
    }

    // Immediate destruction is refused inside the handler and allowed after.
    TEST_F(ControllerHitTest, ImmediateDestructionWaitsUntilTheHitsAreSent)
    {
        Ref<TE::CharacterController> controller = AddController(true);
        s_Handling = HitHandling::DestroyColliderImmediately;
        // The capture allows errors, so one logged for the refused destruction does not fail the
        // case.
        LogCapture capture(LogCapture::kAllowErrors);
        controller->Move(TE::Vector3(0, -0.1f, 0));
        ASSERT_EQ(1, s_Hits.Get()->get_Count());
        Ref<TE::Collider> hitCollider = s_Hits.Get()->get_Item(0)->get_collider();
        // The implicit conversion to bool tells whether the native object behind the wrapper is
        // still alive.
        EXPECT_TRUE(TE::Object::op_Implicit(hitCollider)) << "refused inside the handler";
        // The same call on the same collider now succeeds, which shows that the refusal ended with
        // the sending of the hits.
        TE::Object::DestroyImmediate(hitCollider);
        EXPECT_FALSE(TE::Object::op_Implicit(hitCollider));
        ground = nullptr;
    }
}
