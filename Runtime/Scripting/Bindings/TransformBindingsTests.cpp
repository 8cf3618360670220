// The Transform internal calls over the engine's transforms, called as the
// script class calls them.
#include <gtest/gtest.h>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/TransformBindings.h"

namespace
{
    // Fits getters and setters alike: both take a pointer, which the getter writes and the setter
    // reads.
    typedef void VectorCall(ScriptObject*, Vector3f*);
    typedef void RotationCall(ScriptObject*, Quaternionf*);
    typedef void MatrixCall(ScriptObject*, Matrix4x4f*);
    // The receiver, the value to convert, and the place for the result, in that order.
    typedef void ConversionCall(ScriptObject*, Vector3f*, Vector3f*);

    constexpr float kTolerance = 1e-4f;


    // Gives each test a parent whose position, turn and scale all differ from the defaults, with a
    // child at its origin. A child-space point (x, y, z) therefore lies at (10 + 2z, 2y, -2x) in
    // the world, and mixing up world and local values shows.
    class TransformBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterTransformBindings();
            // Turned 90 degrees about y and scaled by 2, away from the origin.
            parent = &Make("Parent");
            parent->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
            parent->SetRotation(EulerToQuaternion(Vector3f(0.0f, 90.0f * kDegreesToRadians, 0.0f), kRotationOrderZXY));
            parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
            // Joins with its local values kept, so it takes over the parent's placement in the
            // world.
            child = &Make("Child", parent);
        }

        // A root is built at once; a child joins its parent's tree.
        Transform& Make(const char* name, Transform* below = nullptr)
        {
            GameObject* gameObject = objects.MakeGameObject(name);
            Transform& transform = *gameObject->FindTransform();
            if (below == nullptr)
                TestGameObjects::BuildHierarchy(*gameObject);
            else
                EXPECT_TRUE(transform.SetParent(below, kLocalValuesStay));
            return transform;
        }

        // The tests compare wrappers by pointer, which relies on getting the same object for the
        // same transform each time.
        static ScriptObject* Wrapper(Transform* transform) { return ToScriptObject(Scripting::GetScriptingWrapper(transform)); }

        // The wrapper of a transform destroyed since.
        ScriptObject* DeadWrapper()
        {
            GameObject* gameObject = objects.MakeGameObject("Gone");
            TestGameObjects::BuildHierarchy(*gameObject);
            // Fetched while the transform still exists: after the destruction there is no
            // transform left to ask for its wrapper.
            ScriptObject* wrapper = Wrapper(gameObject->FindTransform());
            DestroyObjectImmediate(gameObject);
            return wrapper;
        }

        // Starts from a filler of -7, which no test expects, so a getter that writes nothing is
        // noticed.
        static Vector3f GetVector(const char* name, Transform& transform)
        {
            Vector3f value(-7.0f, -7.0f, -7.0f);
            CallInternal<VectorCall>(name, Wrapper(&transform), &value);
            return value;
        }

        // Takes the value as a copy, because the call wants a pointer to something it could
        // change. The filler serves as in GetVector.
        static Vector3f Convert(const char* name, Transform& transform, Vector3f value)
        {
            Vector3f out(-7.0f, -7.0f, -7.0f);
            CallInternal<ConversionCall>(name, Wrapper(&transform), &value, &out);
            return out;
        }

        TestGameObjects objects;
        // Both are set in SetUp and belong to the hierarchy made through objects.
        Transform* parent = nullptr;
        Transform* child = nullptr;
    };

    // One property by its two call names, plus the engine getter that tells whether the write
    // reached the right value.
    struct VectorPropertyCase
    {
        const char* get;
        const char* set;
        // What the engine then reads, for the value set.
        Vector3f (*engine)(const Transform& transform);
    };

    // Writes through the call, then reads once from the engine and once through the call. A getter
    // and setter bound to the same wrong value would agree with each other, but not with the
    // engine.
    TEST_F(TransformBindingsTest, VectorPropertiesWriteTheEngineValueTheyNameAndReadItBack)
    {
        const VectorPropertyCase cases[] = {
            { "TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)", "TarvoEngine.Transform::INTERNAL_set_position(TarvoEngine.Vector3&)",
                [](const Transform& t) { return t.GetPosition(); } },
            { "TarvoEngine.Transform::INTERNAL_get_localPosition(TarvoEngine.Vector3&)",
                "TarvoEngine.Transform::INTERNAL_set_localPosition(TarvoEngine.Vector3&)", [](const Transform& t) { return t.GetLocalPosition(); } },
            { "TarvoEngine.Transform::INTERNAL_get_localScale(TarvoEngine.Vector3&)", "TarvoEngine.Transform::INTERNAL_set_localScale(TarvoEngine.Vector3&)",
                [](const Transform& t) { return t.GetLocalScale(); } },
        };
        for (const VectorPropertyCase& c : cases)
        {
            Vector3f value(1.0f, 2.0f, 3.0f);
            // Every case uses the same child, so earlier writes remain: the local position set
            // second replaces the world position set first.
            CallInternal<VectorCall>(c.set, Wrapper(child), &value);
            EXPECT_TRUE(VectorsNear(value, c.engine(*child), kTolerance)) << c.set;
            EXPECT_TRUE(VectorsNear(value, GetVector(c.get, *child), kTolerance)) << c.get;
        }
        // World and local differ under the parent: each call reached its own value.
        EXPECT_TRUE(VectorsNear(parent->InverseTransformPoint(child->GetPosition()), child->GetLocalPosition(), kTolerance));
        // The child now has local position (1, 2, 3), which the parent places at (16, 4, -2) in
        // the world.
        EXPECT_FALSE(VectorsNear(child->GetPosition(), child->GetLocalPosition(), 0.5f));
    }

    // Sets a world rotation and reads it back in world and local terms, then stores an all-zero
    // quaternion.
    TEST_F(TransformBindingsTest, RotationsRoundTripAndAZeroLocalRotationStoresTheIdentity)
    {
        const Quaternionf turn = EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f), kRotationOrderZXY);
        Quaternionf value = turn;
        CallInternal<RotationCall>("TarvoEngine.Transform::INTERNAL_set_rotation(TarvoEngine.Quaternion&)", Wrapper(child), &value);
        Quaternionf read;
        CallInternal<RotationCall>("TarvoEngine.Transform::INTERNAL_get_rotation(TarvoEngine.Quaternion&)", Wrapper(child), &read);
        EXPECT_TRUE(SameRotation(turn, read, kTolerance));
        EXPECT_TRUE(SameRotation(turn, child->GetRotation(), kTolerance));
        CallInternal<RotationCall>("TarvoEngine.Transform::INTERNAL_get_localRotation(TarvoEngine.Quaternion&)", Wrapper(child), &read);
        // The local rotation is the world rotation with the parent's taken off first. For unit
        // quaternions the conjugate is the inverse.
        EXPECT_TRUE(SameRotation(Conjugate(parent->GetRotation()) * turn, read, kTolerance));

        // All zeros describe no rotation at all, so the engine stores the identity in their place.
        Quaternionf zero(0.0f, 0.0f, 0.0f, 0.0f);
        CallInternal<RotationCall>("TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)", Wrapper(child), &zero);
        EXPECT_EQ(Quaternionf(), child->GetLocalRotation());
    }

    // Sends a point and a direction through the child's parent chain and back, then checks that
    // the matrices agree with the point calls.
    TEST_F(TransformBindingsTest, ConversionsAndMatricesFollowTheParentChain)
    {
        const Vector3f point(1.0f, 2.0f, 3.0f);
        const Vector3f world = Convert("TarvoEngine.Transform::INTERNAL_CALL_TransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", *child, point);
        // Scaling (1, 2, 3) by 2 gives (2, 4, 6), the quarter turn about y makes it (6, 4, -2),
        // and the parent's position moves it to (16, 4, -2).
        EXPECT_TRUE(VectorsNear(Vector3f(16.0f, 4.0f, -2.0f), world, kTolerance));
        EXPECT_TRUE(VectorsNear(point,
            Convert("TarvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", *child, world),
            kTolerance));
        // Directions turn only: no scale, no position.
        EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 0.0f, 0.0f),
            Convert("TarvoEngine.Transform::INTERNAL_CALL_TransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", *child,
                Vector3f(0.0f, 0.0f, 1.0f)),
            kTolerance));
        // The way back of the check above: world x is the parent's forward z. A length of 1 on
        // both sides shows that the scale of 2 is left out.
        EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 0.0f, 1.0f),
            Convert("TarvoEngine.Transform::INTERNAL_CALL_InverseTransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", *child,
                Vector3f(1.0f, 0.0f, 0.0f)),
            kTolerance));

        Matrix4x4f toWorld, toLocal;
        CallInternal<MatrixCall>("TarvoEngine.Transform::INTERNAL_get_localToWorldMatrix(TarvoEngine.Matrix4x4&)", Wrapper(child), &toWorld);
        CallInternal<MatrixCall>("TarvoEngine.Transform::INTERNAL_get_worldToLocalMatrix(TarvoEngine.Matrix4x4&)", Wrapper(child), &toLocal);
        // Each matrix must repeat what the matching point call gave, one for each way.
        EXPECT_TRUE(VectorsNear(world, toWorld.MultiplyPoint3(point), kTolerance));
        EXPECT_TRUE(VectorsNear(point, toLocal.MultiplyPoint3(world), kTolerance));
    }

    // Follows the flag through a full round: cleared, set by a move, cleared again.
    TEST_F(TransformBindingsTest, HasChangedIsSetByAChangeAndClearedByTheScript)
    {
        const char* get = "TarvoEngine.Transform::get_hasChanged()";
        const char* set = "TarvoEngine.Transform::set_hasChanged(System.Boolean)";
        // Cleared first, since creating and parenting the child may have set it already.
        CallInternal<void(ScriptObject*, bool)>(set, Wrapper(child), false);
        EXPECT_FALSE(CallInternal<bool(ScriptObject*)>(get, Wrapper(child)));
        // Differs from the child's current local position of zero, so that the write is a real
        // change.
        Vector3f moved(0.0f, 5.0f, 0.0f);
        CallInternal<VectorCall>("TarvoEngine.Transform::INTERNAL_set_localPosition(TarvoEngine.Vector3&)", Wrapper(child), &moved);
        EXPECT_TRUE(CallInternal<bool(ScriptObject*)>(get, Wrapper(child)));
        CallInternal<void(ScriptObject*, bool)>(set, Wrapper(child), false);
        // Read from the engine, not through the call, to show that the clearing reached the
        // transform.
        EXPECT_FALSE(child->GetHasChanged());
    }

    // One way to change the parent and which placement it should keep. The function pointer takes
    // plain lambdas, so they cannot capture anything.
    struct ParentCase
    {
        const char* what;
        void (*reparent)(ScriptObject* self, ScriptObject* parent);
        bool keepsWorld;
    };

    // Runs the parent property and both forms of SetParent on a fresh root each, moving it under
    // the turned and scaled parent.
    TEST_F(TransformBindingsTest, ParentingKeepsTheWorldOrTheLocalPlacementAsAsked)
    {
        const ParentCase cases[] = {
            { "parent property",
                [](ScriptObject* self, ScriptObject* p) { CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Transform::set_parentInternal(TarvoEngine.Transform)", self, p); },
                true },
            { "SetParent world stays",
                [](ScriptObject* self, ScriptObject* p) {
                    CallInternal<void(ScriptObject*, ScriptObject*, bool)>("TarvoEngine.Transform::SetParent(TarvoEngine.Transform,System.Boolean)", self, p, true);
                },
                true },
            { "SetParent local stays",
                [](ScriptObject* self, ScriptObject* p) {
                    CallInternal<void(ScriptObject*, ScriptObject*, bool)>("TarvoEngine.Transform::SetParent(TarvoEngine.Transform,System.Boolean)", self, p, false);
                },
                false },
        };
        for (const ParentCase& c : cases)
        {
            Transform& moved = Make(c.what);
            // While it is a root its world and local positions are both (1, 2, 3), so either one
            // can be checked for having stayed.
            moved.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
            c.reparent(Wrapper(&moved), Wrapper(parent));
            ASSERT_EQ(parent, moved.GetParent()) << c.what;
            EXPECT_EQ(Wrapper(parent), CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Transform::get_parentInternal()", Wrapper(&moved))) << c.what;
            // Keeping the world position changes the local one to (-1.5, 1, -4.5); keeping the
            // local position moves the transform to (16, 4, -2) in the world.
            EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 2.0f, 3.0f), c.keepsWorld ? moved.GetPosition() : moved.GetLocalPosition(), kTolerance)) << c.what;
            // The two positions must differ, otherwise the check above could not tell which one
            // was kept.
            EXPECT_FALSE(VectorsNear(moved.GetPosition(), moved.GetLocalPosition(), 0.5f)) << c.what;
        }
    }

    // Covers a parent that would close a loop and a parent that no longer exists; neither is an
    // error for the script.
    TEST_F(TransformBindingsTest, AnIllegalOrMissingParentNeverRaises)
    {
        // A descendant as parent is refused: the hierarchy stays.
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Transform::set_parentInternal(TarvoEngine.Transform)", Wrapper(parent), Wrapper(child));
        // Both ends are checked, as a half-done change could break one link and leave the other.
        EXPECT_EQ(nullptr, parent->GetParent());
        EXPECT_EQ(parent, child->GetParent());
        // A dead or null parent wrapper means no parent.
        EXPECT_EQ("<none>", RaisedBy([&] {
            CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.Transform::set_parentInternal(TarvoEngine.Transform)", Wrapper(child), DeadWrapper());
        }));
        // The child had a parent before, so the dead wrapper detached it and was not merely
        // ignored.
        EXPECT_EQ(nullptr, child->GetParent());
        EXPECT_EQ(nullptr, CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Transform::get_parentInternal()", Wrapper(child)));
    }

    // Works on a parent with the children Child and Second, in that order, and Grand below Second.
    TEST_F(TransformBindingsTest, ChildrenAreCountedFoundAndCheckedAgainstTheList)
    {
        Transform& second = Make("Second", parent);
        Transform& grandchild = Make("Grand", &second);
        typedef ScriptObject* ChildCall(ScriptObject*, int32_t);
        const char* getChild = "TarvoEngine.Transform::GetChild(System.Int32)";
        EXPECT_EQ(2, CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Transform::get_childCount()", Wrapper(parent)));
        EXPECT_EQ(Wrapper(&second), CallInternal<ChildCall>(getChild, Wrapper(parent), 1));
        // The nearest invalid indices on either side of the valid 0 and 1.
        for (int32_t index : { -1, 2 })
            EXPECT_EQ("TarvoEngine.TarvoException: Transform child out of bounds", RaisedBy([&] { CallInternal<ChildCall>(getChild, Wrapper(parent), index); }))
                << index;

        // The test's game objects are inactive: Find includes them.
        typedef ScriptObject* FindCall(ScriptObject*, const Ref<String>&);
        // A slash steps down one level, starting from the receiver's own children.
        const Ref<String> path = Ref<String>::FromObject(ToScriptObject(Scripting::NewString("Second/Grand")));
        EXPECT_EQ(Wrapper(&grandchild), CallInternal<FindCall>("TarvoEngine.Transform::Find(System.String)", Wrapper(parent), path));
        // The first step matches and the last does not: the result is null, not the part found so
        // far.
        const Ref<String> missing = Ref<String>::FromObject(ToScriptObject(Scripting::NewString("Second/None")));
        EXPECT_EQ(nullptr, CallInternal<FindCall>("TarvoEngine.Transform::Find(System.String)", Wrapper(parent), missing));

        // First sibling: a child moves to the front, a root stays.
        CallInternal<void(ScriptObject*)>("TarvoEngine.Transform::SetAsFirstSibling()", Wrapper(&second));
        // Second was at index 1 until the call.
        EXPECT_EQ(&second, parent->GetChild(0));
        CallInternal<void(ScriptObject*)>("TarvoEngine.Transform::SetAsFirstSibling()", Wrapper(parent));
        EXPECT_EQ(nullptr, parent->GetParent());
    }

    // Checks the relation in both directions, then the two ways in which a transform can be
    // absent.
    TEST_F(TransformBindingsTest, IsChildOfNeedsBothTransformsAlive)
    {
        typedef bool IsChildCall(ScriptObject*, ScriptObject*);
        const char* isChildOf = "TarvoEngine.Transform::IsChildOf(TarvoEngine.Transform)";
        // A transform counts as its own child here.
        EXPECT_TRUE(CallInternal<IsChildCall>(isChildOf, Wrapper(child), Wrapper(child)));
        EXPECT_TRUE(CallInternal<IsChildCall>(isChildOf, Wrapper(child), Wrapper(parent)));
        EXPECT_FALSE(CallInternal<IsChildCall>(isChildOf, Wrapper(parent), Wrapper(child)));
        // A null parent raises, whereas the parent setter accepts it as no parent.
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { CallInternal<IsChildCall>(isChildOf, Wrapper(child), nullptr); }));
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { CallInternal<IsChildCall>(isChildOf, DeadWrapper(), Wrapper(child)); }));
    }

    // Tries a getter, a setter and a count, with a destroyed receiver twice and a null one once.
    // Nothing after the colon means that the exception carries no message.
    TEST_F(TransformBindingsTest, ADestroyedReceiverRaisesAnEmptyNullReference)
    {
        ScriptObject* dead = DeadWrapper();
        Vector3f value;
        Quaternionf rotation;
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { CallInternal<VectorCall>("TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)", dead, &value); }));
        EXPECT_EQ("System.NullReferenceException: ",
            RaisedBy([&] { CallInternal<RotationCall>("TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)", dead, &rotation); }));
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { CallInternal<int32_t(ScriptObject*)>("TarvoEngine.Transform::get_childCount()", nullptr); }));
    }

    // A target for a transform at (1, 1, 1) and the rotation it should end with. The label also
    // names the game object.
    struct LookAtCase
    {
        const char* what;
        Vector3f target;
        Quaternionf rotation;
    };

    // Takes one case through each outcome of LookAtWorldPosition: a look rotation, the shortest
    // arc, and no change.
    TEST_F(TransformBindingsTest, LookAtTurnsForwardOntoTheTargetOrLeavesTheRotation)
    {
        // A tilted start that matches neither of the other expected rotations, so that "unchanged"
        // cannot be confused with a result.
        const Quaternionf start = EulerToQuaternion(Vector3f(0.4f, 0.5f, 0.0f), kRotationOrderZXY);
        // The sine and cosine of 45 degrees, the half angle in the quaternion of a 90 degree turn.
        const float half = 0.70710678f;
        // Seen from (1, 1, 1), the first target lies along (3, 0, 0), a quarter turn about y from
        // forward. The second lies along (0, 4, 0), a quarter turn about x, negative because a
        // positive one would turn forward z down.
        const LookAtCase cases[] = {
            { "along x", Vector3f(4.0f, 1.0f, 1.0f), Quaternionf(0.0f, half, 0.0f, half) },
            // No look rotation exists along up: the shortest arc from forward.
            { "straight up", Vector3f(1.0f, 5.0f, 1.0f), Quaternionf(-half, 0.0f, 0.0f, half) },
            // The own position: no direction, no change.
            { "own position", Vector3f(1.0f, 1.0f, 1.0f), start },
        };
        for (const LookAtCase& c : cases)
        {
            Transform& looking = Make(c.what);
            looking.SetPosition(Vector3f(1.0f, 1.0f, 1.0f));
            looking.SetRotation(start);
            // Local copies, since the call takes pointers to non-const vectors and the case is
            // const.
            Vector3f target = c.target, up(0.0f, 1.0f, 0.0f);
            CallInternal<void(ScriptObject*, Vector3f*, Vector3f*)>(
                "TarvoEngine.Transform::INTERNAL_CALL_LookAt(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", Wrapper(&looking), &target, &up);
            EXPECT_TRUE(SameRotation(c.rotation, looking.GetRotation(), kTolerance)) << c.what;
        }
    }
}
