// The script Transform over the engine's transforms: its properties, the
// parent and children, and the operations composed on the script side.
#include <gtest/gtest.h>
#include <bit>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/TransformTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::Space;
    typedef TarvoEngine::Vector3 V3;
    typedef TarvoEngine::Quaternion Q;

    // Takes degrees and uses the same ZXY order as the fixture's parent, so expected rotations can
    // be multiplied with the engine's directly.
    Quaternionf Euler(float x, float y, float z) { return EulerToQuaternion(Vector3f(x, y, z) * kDegreesToRadians, kRotationOrderZXY); }

    // One vector property seen from both sides: the script getter and setter, and the engine
    // getter that confirms what the setter really stored.
    struct VectorPropertyCase
    {
        const char* what;
        V3 (TarvoEngine::Transform::*get)();
        void (TarvoEngine::Transform::*set)(V3);
        Vector3f (::Transform::*engine)() const;
    };

    // The child hangs under a parent at (10, 0, 0) that is turned 90 degrees about y and scaled by
    // 2, so mixing up world and local values gives visibly different numbers.
    TEST_F(ScriptTransformTest, PropertiesUnderATurnedScaledParentRoundTripThroughTheirOwnValues)
    {
        using T = TarvoEngine::Transform;
        const VectorPropertyCase cases[] = {
            { "position", &T::get_position, &T::set_position, &::Transform::GetPosition },
            { "localPosition", &T::get_localPosition, &T::set_localPosition, &::Transform::GetLocalPosition },
            { "localScale", &T::get_localScale, &T::set_localScale, &::Transform::GetLocalScale },
        };
        Ref<T> script = Script(child);
        // The cases share one child and run in order. The localPosition write replaces what the
        // position case stored, and the last case leaves a local scale of (1, 2, 3) that the point
        // checks below depend on.
        for (const VectorPropertyCase& c : cases)
        {
            ((*script).*c.set)(V3(1.0f, 2.0f, 3.0f));
            EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 2.0f, 3.0f), (child->*c.engine)(), kTolerance)) << c.what;
            EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 2.0f, 3.0f), Native(((*script).*c.get)()), kTolerance)) << c.what;
        }
        // Local (1, 2, 3) is scaled to (2, 4, 6), turned to (6, 4, -2) and moved by the parent's
        // position to (16, 4, -2).
        EXPECT_FALSE(VectorsNear(child->GetPosition(), child->GetLocalPosition(), 0.5f)) << "world and local are apart under the parent";

        script->set_rotation(TarvoEngine::FromNative(Euler(0.0f, 90.0f, 0.0f)));
        EXPECT_TRUE(SameRotation(Quaternionf(), Native(script->get_localRotation()), kTolerance)) << "the parent's turn is all of it";
        // A world turn of 180 degrees less the parent's 90 leaves 90 for the local angles, and it
        // points forward along -z.
        script->set_eulerAngles(V3(0.0f, 180.0f, 0.0f));
        EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 90.0f, 0.0f), Native(script->get_localEulerAngles()), 1e-3f));
        EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 0.0f, -1.0f), Native(script->get_forward()), kTolerance));
        EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 1.0f, 0.0f), Native(script->get_up()), kTolerance));
        script->set_localRotation(Q(0.0f, 0.0f, 0.0f, 0.0f));
        // Compared exactly, without a tolerance: the stored value has to be the identity itself
        // and not a normalized near miss.
        EXPECT_EQ(Quaternionf(), child->GetLocalRotation()) << "a zero rotation stores the identity";

        // The writes above may have left the flag set. Clearing it first means that a true value
        // can only come from the position write that follows.
        script->set_hasChanged(false);
        script->set_localPosition(V3(0.0f, 4.0f, 0.0f));
        EXPECT_TRUE(script->get_hasChanged());
        script->set_hasChanged(false);
        EXPECT_FALSE(script->get_hasChanged());

        // With local position (0, 4, 0), no local turn and local scale (1, 2, 3), the point
        // becomes (1, 0, 1.5) in the parent's space, then (2, 0, 3) after its scale, (3, 0, -2)
        // after its turn and (13, 0, -2) in the world.
        const V3 point(1.0f, -2.0f, 0.5f);
        const V3 world = script->TransformPoint(point);
        EXPECT_TRUE(VectorsNear(Native(point), Native(script->InverseTransformPoint(world)), kTolerance));
        EXPECT_TRUE(VectorsNear(Native(world), Native(script->TransformPoint(1.0f, -2.0f, 0.5f)), kTolerance));
        // The script matrix is reinterpreted bit for bit as the engine's, so this also checks that
        // both lay out their elements alike.
        EXPECT_TRUE(VectorsNear(Native(world), std::bit_cast<Matrix4x4f>(script->get_localToWorldMatrix()).MultiplyPoint3(Native(point)), kTolerance));
        // Directions: the parent's and the child's turns only.
        EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 0.0f, 0.0f), Native(script->TransformDirection(V3(0.0f, 0.0f, 1.0f))), kTolerance));
        EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 0.0f, 1.0f), Native(script->InverseTransformDirection(V3(1.0f, 0.0f, 0.0f))), kTolerance));
    }

    const ScriptClass* RectTransformClass() { return TarvoEngine::RectTransform::StaticClass(); }

    // One way to reparent from script, with whether the world position or the local one is
    // expected to survive it.
    struct ParentCase
    {
        const char* what;
        void (*reparent)(const Ref<TarvoEngine::Transform>& self, const Ref<TarvoEngine::Transform>& parent);
        bool keepsWorld;
    };

    TEST_F(ScriptTransformTest, ParentingKeepsWorldOrLocalValuesAndRefusesADescendant)
    {
        const ParentCase cases[] = {
            { "parent property", [](const Ref<TarvoEngine::Transform>& self, const Ref<TarvoEngine::Transform>& p) { self->set_parent(p); }, true },
            { "SetParent", [](const Ref<TarvoEngine::Transform>& self, const Ref<TarvoEngine::Transform>& p) { self->SetParent(p); }, true },
            { "SetParent local", [](const Ref<TarvoEngine::Transform>& self, const Ref<TarvoEngine::Transform>& p) { self->SetParent(p, false); }, false },
        };
        for (const ParentCase& c : cases)
        {
            ::Transform& moved = Make(c.what);
            // The new transform is still a root here, so its local and world positions are both
            // (1, 2, 3). After the move only one of them can keep that value, and keepsWorld says
            // which.
            moved.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
            c.reparent(Script(&moved), Script(parent));
            // Both sides fetch a wrapper anew, so the comparison relies on two wrappers of one
            // transform being equal.
            EXPECT_EQ(Script(parent), Script(&moved)->get_parent()) << c.what;
            EXPECT_TRUE(VectorsNear(Vector3f(1.0f, 2.0f, 3.0f), c.keepsWorld ? moved.GetPosition() : moved.GetLocalPosition(), kTolerance)) << c.what;
        }
        // The child is already below the parent, so accepting this would close a loop. The request
        // is dropped without an exception, and both links stay as they were.
        Script(parent)->set_parent(Script(child));
        EXPECT_EQ(nullptr, parent->GetParent()) << "a descendant as parent leaves the hierarchy";
        EXPECT_EQ(parent, child->GetParent());
    }

    // The engine object is an ordinary transform and only its script wrapper is of the
    // RectTransform class, so the warning has to depend on the script class.
    TEST_F(ScriptTransformTest, ARectTransformWarnsAtEveryParentPropertySetAndStillMoves)
    {
        ::Transform& moved = Make("Rect");
        Ref<TarvoEngine::Transform> rect =
            Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::NewWrapperForObject(RectTransformClass(), moved)));
        // Asserted first, because the warning checks mean nothing if the wrapper is of another
        // class.
        ASSERT_EQ(RectTransformClass(), rect->GetClass());
        for (::Transform* target : { parent, child })
        {
            // A fresh capture for each target, so the count of one holds for every set and a
            // warning given only the first time would fail on the second pass.
            LogCapture log;
            rect->set_parent(Script(target));
            EXPECT_EQ(target, moved.GetParent());
            // An assertion and not an expectation, since the next line indexes the first message.
            ASSERT_EQ(1u, log.GetMessages().size());
            EXPECT_EQ(kLogTypeWarning, log.GetMessages()[0].type);
        }
        LogCapture quiet;
        Script(child)->set_parent(Script(&moved));
        EXPECT_TRUE(quiet.GetMessages().empty()) << "a plain transform does not warn";
    }

    TEST_F(ScriptTransformTest, ChildrenQueriesAndTheEnumerator)
    {
        ::Transform& second = Make("Second", parent);
        ::Transform& grandchild = Make("Grand", &second);
        Ref<TarvoEngine::Transform> script = Script(parent);
        // A transform counts as a child of itself, and the next check shows that depth does not
        // matter.
        EXPECT_TRUE(Script(child)->IsChildOf(Script(child)));
        EXPECT_TRUE(Script(&grandchild)->IsChildOf(script));
        EXPECT_FALSE(script->IsChildOf(Script(child)));
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { script->IsChildOf(nullptr); }));
        EXPECT_EQ(Script(&grandchild), script->Find(String::NewFromUTF8("Second/Grand"))) << "inactive, two levels down";
        // The parent is a root, so it has no siblings under a common parent to be ordered among.
        // The call has to leave it a root.
        script->SetAsFirstSibling();
        EXPECT_EQ(nullptr, parent->GetParent());
        Script(&second)->SetAsFirstSibling();
        EXPECT_EQ(&second, parent->GetChild(0));
        // The parent has two children here, so -1 and 2 are the nearest indices outside the valid
        // range on either side.
        for (int32_t index : { -1, 2 })
            EXPECT_EQ("TarvoEngine.TarvoException: Transform child out of bounds", RaisedBy([&] { script->GetChild(index); })) << index;

        ::Transform& third = Make("Third", parent);
        // The walk starts over three children in the order Second, Child, Third.
        Ref<IEnumerator> children = script->GetEnumerator();
        EXPECT_EQ("TarvoEngine.TarvoException: Transform child out of bounds", RaisedBy([&] { children->get_Current(); })) << "before MoveNext";
        int32_t visited = 0;
        while (children->MoveNext())
        {
            EXPECT_EQ(Script(parent->GetChild(visited)), children->get_Current());
            // Third is taken out after the first step, which leaves two children. The second step
            // still succeeds and the next MoveNext returns false, so the count is read at each
            // step and not fixed when the enumerator is made.
            if (visited++ == 0)
                third.SetParent(nullptr, kWorldPositionStays);
        }
        EXPECT_EQ(2, visited) << "a child removed during the walk ends it early";
        // Reset puts the same enumerator back before the first child, so another MoveNext is
        // needed before Current can be read.
        children->Reset();
        ASSERT_TRUE(children->MoveNext());
        EXPECT_EQ(Script(parent->GetChild(0)), children->get_Current());
    }

    TEST_F(ScriptTransformTest, TranslateAndRotateComposeInTheirSpaces)
    {
        Ref<TarvoEngine::Transform> root = Script(&Make("Root"));
        root->set_position(V3(1.0f, 2.0f, 3.0f));
        // Without a turn or a parent, self space and world space agree, so the offset is simply
        // added.
        root->Translate(V3(0.5f, -1.0f, 2.0f));
        EXPECT_TRUE(VectorsNear(Vector3f(1.5f, 1.0f, 5.0f), Native(root->get_position()), kTolerance));
        root->set_eulerAngles(V3(0.0f, 90.0f, 0.0f));
        // After the quarter turn about y the transform's own z points along world x, so x goes
        // from 1.5 to 2.5 and z stays at 5.
        root->Translate(V3(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(VectorsNear(Vector3f(2.5f, 1.0f, 5.0f), Native(root->get_position()), kTolerance)) << "self space: along world x";
        root->Translate(V3(0.0f, 0.0f, 1.0f), Space::World);
        EXPECT_TRUE(VectorsNear(Vector3f(2.5f, 1.0f, 6.0f), Native(root->get_position()), kTolerance));

        Ref<TarvoEngine::Transform> script = Script(child);
        const Quaternionf start = Euler(10.0f, 20.0f, 30.0f);
        child->SetLocalRotation(start);
        script->Rotate(V3(0.0f, 90.0f, 0.0f));
        EXPECT_TRUE(SameRotation(start * Euler(0.0f, 90.0f, 0.0f), child->GetLocalRotation(), kTolerance)) << "self: on the right";
        // Read after the first Rotate, because the world-space turn is applied on top of it.
        const Quaternionf world = child->GetRotation();
        script->Rotate(0.0f, 90.0f, 0.0f, Space::World);
        EXPECT_TRUE(SameRotation(Euler(0.0f, 90.0f, 0.0f) * world, child->GetRotation(), kTolerance)) << "world: on the left";

        child->SetPosition(Vector3f(12.0f, 1.0f, 3.0f));
        const Vector3f position = child->GetPosition();
        const Quaternionf rotation = child->GetRotation();
        // A zero angle must change neither position nor rotation, though the point lies well away
        // from the child.
        script->RotateAround(V3(4.0f, 0.0f, 0.0f), V3(0.0f, 1.0f, 0.0f), 0.0f);
        EXPECT_TRUE(VectorsNear(position, child->GetPosition(), kTolerance));
        EXPECT_TRUE(SameRotation(rotation, child->GetRotation(), kTolerance));
        // The child's offset from the point is (2, 1, 3). A quarter turn about y sends z to x and
        // x to -z, giving (3, 1, -2), and adding the point back gives (13, 1, -2).
        script->RotateAround(V3(10.0f, 0.0f, 0.0f), V3(0.0f, 1.0f, 0.0f), 90.0f);
        EXPECT_TRUE(SameRotation(Euler(0.0f, 90.0f, 0.0f) * rotation, child->GetRotation(), kTolerance));
        EXPECT_TRUE(VectorsNear(Vector3f(13.0f, 1.0f, -2.0f), child->GetPosition(), kTolerance)) << "a quarter turn about the point";
        // About the turned axis: y in self space is the parent's and own turns of y.
        const Quaternionf before = child->GetRotation();
        // The axis is the child's own z, so the turn multiplies its world rotation on the right,
        // as the self-space Euler turn did.
        script->Rotate(V3(0.0f, 0.0f, 1.0f), 90.0f, Space::Self);
        EXPECT_TRUE(SameRotation(before * Euler(0.0f, 0.0f, 90.0f), child->GetRotation(), kTolerance));
    }

    TEST_F(ScriptTransformTest, LookAtFacesTheTargetAndIgnoresAMissingOne)
    {
        Ref<TarvoEngine::Transform> script = Script(&Make("Looker"));
        // Not the identity, so a LookAt that reset the rotation instead of leaving it alone would
        // be noticed.
        const Quaternionf start = Euler(20.0f, 30.0f, 0.0f);
        ::Transform& looker = *static_cast<::Transform*>(Scripting::GetWrapperNativePtr(ToScriptingObject(script.GetObject())));
        looker.SetPosition(Vector3f(1.0f, 1.0f, 1.0f));
        looker.SetRotation(start);
        // The target is at the looker's position, so there is no direction to face and the
        // rotation stays.
        script->LookAt(V3(1.0f, 1.0f, 1.0f));
        EXPECT_TRUE(SameRotation(start, looker.GetRotation(), kTolerance)) << "the own position";
        // A destroyed target and an empty reference are both ignored without raising, unlike a
        // call made on a destroyed transform.
        script->LookAt(Destroyed());
        script->LookAt(Ref<TarvoEngine::Transform>());
        EXPECT_TRUE(SameRotation(start, looker.GetRotation(), kTolerance)) << "a missing target";
        // The direction is parallel to the world's up axis, so up cannot settle the roll. The
        // expected result is the direct turn from +z to +y, which is -90 degrees about x.
        script->LookAt(V3(1.0f, 3.0f, 1.0f));
        EXPECT_TRUE(SameRotation(Euler(-90.0f, 0.0f, 0.0f), looker.GetRotation(), kTolerance)) << "straight up: the shortest arc";
        ::Transform& target = Make("Target");
        target.SetPosition(Vector3f(5.0f, 1.0f, 1.0f));
        // The target is 4 units away along +x at the same height, so a plain 90 degree turn about
        // y faces it.
        script->LookAt(Script(&target));
        EXPECT_TRUE(SameRotation(Euler(0.0f, 90.0f, 0.0f), looker.GetRotation(), kTolerance));
    }

    TEST_F(ScriptTransformTest, ADestroyedTransformRaisesAnEmptyNullReferenceBeforeAnyChange)
    {
        Ref<TarvoEngine::Transform> gone = Destroyed();
        const std::string nullReference = "System.NullReferenceException: ";
        // The cases cover a composed move, a composed world turn, a plain property and, last, a
        // live transform that is given the destroyed one as an argument.
        EXPECT_EQ(nullReference, RaisedBy([&] { gone->Translate(V3(1.0f, 0.0f, 0.0f)); }));
        EXPECT_EQ(nullReference, RaisedBy([&] { gone->Rotate(V3(0.0f, 90.0f, 0.0f), Space::World); }));
        EXPECT_EQ(nullReference, RaisedBy([&] { gone->get_childCount(); }));
        EXPECT_EQ(nullReference, RaisedBy([&] { Script(child)->IsChildOf(gone); }));
    }
}
