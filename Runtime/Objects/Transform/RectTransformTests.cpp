// The rectangle of RectTransform: its computation from anchors, pivot,
// anchored position and size delta, the change notifications, reparenting,
// the resets, the animation binding and its serialized form.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/RectTransformPropertyBinding.h"
#include "Runtime/Objects/Transform/RectTransformTestClasses.h"
#include "Runtime/Objects/Transform/SpriteRendererSeam.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
typedef RectMessageRecorder Recorder;
typedef RectMessageRecorder::Event Event;

}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of RectMessageRecorder, the global one, and not in the unnamed namespace around it.
inline void PrintTo(const RectMessageRecorder::Event& event, std::ostream* os)
{
    *os << "{" << (event.receiver != nullptr ? event.receiver->GetName() : "null") << ", "
        << (event.kind == RectMessageRecorder::kDimensionsChanged ? "dimensions" : event.kind == RectMessageRecorder::kRemoved ? "removed" : "changed") << ", 0x" << std::hex << event.bits << std::dec << "}";
}

namespace
{
// Copies the representation, which tells -0.0 from 0.0 where a float comparison does not.
uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Together with Bits it steps through neighbouring floats: for a positive finite value, adding 1
// to the bits gives the next larger float.
float FromBits(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

::testing::AssertionResult RectsEqual(const Rectf& expected, const Rectf& actual)
{
    // Exact comparison; the failure text lists all four numbers of both rectangles.
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
                                         << expected.height << "), got (" << actual.x << ", " << actual.y << ", " << actual.width
                                         << ", " << actual.height << ")";
}

class RectTransformTest : public ::testing::Test
{
protected:
    // The log is static and outlives each test, so it is emptied before the next one starts.
    void SetUp() override { Recorder::events.clear(); }

    // A GameObject holding a reset RectTransform, linked below the parent,
    // not yet awoken.
    RectTransform& MakeRect(const char* name, Transform* parent = nullptr)
    {
        // The false leaves out the plain Transform that MakePlain relies on, so the RectTransform
        // becomes the object's transform.
        GameObject* gameObject = objects.MakeGameObject(name, false);
        RectTransform* rect = objects.Make<RectTransform>();
        // Gives the starting values the tests build on: anchors and pivot at the centre, size
        // delta 100 by 100, anchored position zero.
        rect->Reset();
        gameObject->AppendComponentPair(rect);
        if (parent != nullptr)
            TestGameObjects::Link(*parent, *rect);
        return *rect;
    }

    Transform& MakePlain(const char* name) { return *objects.MakeGameObject(name)->FindTransform(); }

    // Called on a root after its children are linked. A child linked later needs RebuildHierarchy,
    // as in the layout test.
    static void Build(Transform& root) { root.AwakeAfterLoad(kDidLoadFromDisk); }

    // Recording starts here, so attaching the recorder after Build keeps the awake's messages out
    // of the log.
    void Listen(Transform& transform) { objects.AddComponent<Recorder>(*transform.GetGameObject()); }

    static Event Dimensions(const Transform& t) { return Event{ t.GetGameObject(), Recorder::kDimensionsChanged, 0 }; }
    static Event Changed(const Transform& t, uint32_t bits) { return Event{ t.GetGameObject(), Recorder::kTransformChanged, bits }; }

    TestGameObjects objects;
};

// One set of rectangle settings with the expected result: rect is relative to the pivot, local is
// the pivot's place in the parent.
struct LayoutCase
{
    const char* name;
    // Below a RectTransform whose rectangle is (0, 0, 200, 100), else below
    // a plain Transform.
    bool rectParent;
    Vector2f anchorMin, anchorMax, sizeDelta, pivot, anchoredPosition;
    Rectf rect;
    Vector3f local;
};

TEST_F(RectTransformTest, RectangleAndLocalPositionFollowFromTheAnchorFrame)
{
    const Vector2f center(0.5f, 0.5f);
    // The size is the anchor span plus the size delta, and the pivot lies at its fraction of the
    // anchor span plus the anchored position. Stretched over 200 by 100 with no delta, the size is
    // 200 by 100, the corner lies at -0.5 times that, and the pivot at (100, 50). Pinned to (1,
    // 1), the anchor point is (200, 100), and adding (-10, 5) gives (190, 105). Under a plain
    // parent the span is empty, so the size is the delta and the local position is the anchored
    // one.
    const LayoutCase cases[] = {
        { "defaults under a plain parent", false, center, center, Vector2f(100, 100), center, Vector2f(), Rectf(-50, -50, 100, 100), Vector3f(0, 0, 3) },
        { "stretched over the parent", true, Vector2f(0, 0), Vector2f(1, 1), Vector2f(), center, Vector2f(), Rectf(-100, -50, 200, 100), Vector3f(100, 50, 3) },
        { "pinned to the upper right corner", true, Vector2f(1, 1), Vector2f(1, 1), Vector2f(20, 30), Vector2f(0, 0), Vector2f(-10, 5), Rectf(0, 0, 20, 30), Vector3f(190, 105, 3) },
        { "plain parent: anchors only offset", false, Vector2f(0, 0), Vector2f(1, 1), Vector2f(20, 10), center, Vector2f(4, 6), Rectf(-10, -5, 20, 10), Vector3f(4, 6, 3) },
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform* parent;
        if (c.rectParent)
        {
            RectTransform& rectParent = MakeRect("Parent");
            Build(rectParent);
            // With the pivot at the lower left, the parent's rectangle starts at its own origin,
            // which gives the (0, 0, 200, 100) the cases count on.
            rectParent.SetPivot(Vector2f(0, 0));
            rectParent.SetSizeDelta(Vector2f(200, 100));
            ASSERT_TRUE(RectsEqual(Rectf(0, 0, 200, 100), rectParent.GetRect()));
            parent = &rectParent;
        }
        else
        {
            parent = &MakePlain("Parent");
            Build(*parent);
        }
        RectTransform& rect = MakeRect("Child");
        TestGameObjects::Link(*parent, rect);
        // The child was linked after the parent's Build, so the hierarchy has to be rebuilt to
        // take it in before the setters run.
        parent->RebuildHierarchy();
        // The rectangle update decides x and y but must keep z; the 3 expected in each case shows
        // that it does.
        rect.SetLocalPositionWithoutNotification(Vector3f(0, 0, 3));
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        // The rectangle is asked for first, as GetRect also brings a dirty rectangle's local x and
        // y up to date.
        EXPECT_TRUE(RectsEqual(c.rect, rect.GetRect()));
        EXPECT_EQ(c.local, rect.GetLocalPosition());
    }
}

TEST_F(RectTransformTest, ALocalPositionSetDirectlyMovesTheAnchoredPosition)
{
    Transform& parent = MakePlain("Parent");
    RectTransform& rect = MakeRect("Rect", &parent);
    Build(parent);
    Listen(rect);
    // Settles the rectangle first, so that the following position change starts from an up-to-date
    // state.
    rect.GetRect();

    // The change message makes the transform derive its anchored position from the new place. The
    // plain parent is an empty rectangle at the origin, so local (10, 0) is also the anchored
    // position.
    rect.SetLocalPosition(Vector3f(10, 0, 0));
    EXPECT_EQ(Vector2f(10, 0), rect.GetAnchoredPosition());
    EXPECT_EQ(Vector3f(10, 0, 0), rect.GetLocalPosition());
    // The rectangle update lands where the position already is: no second
    // position change.
    EXPECT_EQ(std::vector<Event>{ Changed(rect, kPositionChanged) }, Recorder::events);

    // A change that came from a rectangle update is not taken back.
    rect.SendTransformChanged(kEngineReapplied | kPositionChanged);
    EXPECT_EQ(Vector2f(10, 0), rect.GetAnchoredPosition());
}

// Whether a requested x replaces the stored one; y is the same in both calls, so x alone decides.
struct EqualityCase
{
    const char* name;
    float stored;
    float requested;
    bool stores;
};

TEST_F(RectTransformTest, SettersIgnoreChangesWithinTenUnitsInTheLastPlace)
{
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Between 64 and 128 neighbouring floats are 2^-17 apart, so ten units around 100 are about
    // 0.00008. The two zeros count as equal although their bits differ in the sign. The smallest
    // positive and negative values are stored as different, though numerically they are almost
    // equal: closeness is not counted across the sign.
    const EqualityCase cases[] = {
        { "one unit", 100.0f, FromBits(Bits(100.0f) + 1), false },
        { "ten units", 100.0f, FromBits(Bits(100.0f) + 10), false },
        { "ten units below", 100.0f, FromBits(Bits(100.0f) - 10), false },
        { "eleven units", 100.0f, FromBits(Bits(100.0f) + 11), true },
        { "minus zero against zero", 0.0f, -0.0f, false },
        { "smallest values of opposite sign", denormal, -denormal, true },
    };
    for (const EqualityCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform& rect = MakeRect("Rect");
        Build(rect);
        Listen(rect);
        rect.SetSizeDelta(Vector2f(c.stored, 50));
        // Setting the starting value may itself send a message; clearing the log leaves just the
        // effect of the second call.
        Recorder::events.clear();

        rect.SetSizeDelta(Vector2f(c.requested, 50));
        // Compares bits because 0.0 == -0.0 holds for floats: the minus zero case has to keep the
        // stored plus zero.
        EXPECT_EQ(Bits(c.stores ? c.requested : c.stored), Bits(rect.GetSizeDelta().x));
        // An ignored value must also be silent, while a stored one changes the width and so is
        // announced.
        EXPECT_EQ(c.stores, !Recorder::events.empty());
    }
}

TEST_F(RectTransformTest, AParentSizeChangeUpdatesDependentChildrenBeforeTheParent)
{
    RectTransform& root = MakeRect("Root");
    RectTransform& stretched = MakeRect("Stretched", &root);
    RectTransform& inner = MakeRect("Inner", &stretched);
    RectTransform& fixed = MakeRect("Fixed", &root);
    Build(root);
    // Anchors at opposite corners with no size delta make both fill their parent, so a change of
    // the root's size passes through stretched to inner.
    for (RectTransform* t : { &stretched, &inner })
    {
        t->SetAnchorMin(Vector2f(0, 0));
        t->SetAnchorMax(Vector2f(1, 1));
        t->SetSizeDelta(Vector2f(0, 0));
    }
    // Done before the recorders are attached, so that this first resize is not logged.
    root.SetSizeDelta(Vector2f(200, 100));
    for (RectTransform* t : { &root, &stretched, &inner, &fixed })
        Listen(*t);
    Recorder::events.clear();

    // The root's rectangle goes from 200 to 300 wide around its centred pivot. Stretched and inner
    // grow with it and report before their parents do. Fixed is anchored to the centre, which
    // stays at 0, so it neither moves nor resizes and sends nothing.
    root.SetSizeDelta(Vector2f(300, 100));
    EXPECT_EQ((std::vector<Event>{ Dimensions(inner), Dimensions(stretched), Dimensions(root) }), Recorder::events);
    EXPECT_TRUE(RectsEqual(Rectf(-150, -50, 300, 100), inner.GetRect()));
    EXPECT_TRUE(RectsEqual(Rectf(-50, -50, 100, 100), fixed.GetRect()));

    // A pivot change moves the children whose position depends on it: each
    // gets a position change from the rectangle update (its subtree one
    // through the parent), which leaves its anchored position alone.
    Recorder::events.clear();
    // The root's rectangle moves from (-150, -50) to (0, 0) while its pivot point stays, so the
    // root gets no position change. Its centre is now at (150, 50), which takes stretched and
    // fixed along. No child changes size, so the root alone reports dimensions.
    root.SetPivot(Vector2f(0, 0));
    const uint32_t moved = kEngineReapplied | kPositionChanged;
    EXPECT_EQ((std::vector<Event>{ Changed(stretched, moved), Changed(inner, moved | kParentChangedOnly), Changed(fixed, moved), Dimensions(root) }), Recorder::events);
    // The engine-reapplied bit keeps the transform from treating the new place as one set
    // directly, which would alter the anchored position.
    EXPECT_EQ(Vector2f(), stretched.GetAnchoredPosition());
    // Half of the root's 300 by 100, as both anchors are at the centre.
    EXPECT_EQ(Vector3f(150, 50, 0), fixed.GetLocalPosition());
}

TEST_F(RectTransformTest, ReparentingKeepingWorldValuesKeepsSizeAndWorldPosition)
{
    RectTransform& from = MakeRect("From");
    RectTransform& moving = MakeRect("Moving", &from);
    RectTransform& to = MakeRect("To");
    Build(from);
    Build(to);
    from.SetSizeDelta(Vector2f(200, 100));
    moving.SetAnchorMin(Vector2f(0, 0));
    moving.SetAnchorMax(Vector2f(1, 1));
    // The size is 200 - 20 by 100 - 10, that is 180 by 90, and has to survive the move.
    moving.SetSizeDelta(Vector2f(-20, -10));
    moving.SetAnchoredPosition(Vector2f(5, 3));
    to.SetSizeDelta(Vector2f(400, 300));
    to.SetAnchoredPosition(Vector2f(30, 20));
    to.SetLocalScale(Vector3f(2, 2, 1));
    // Half the angle goes into a quaternion, so this turns by 0.5 radians about z. Together with
    // the scale it makes the world position depend on the new parent's full transform.
    to.SetLocalRotation(Quaternionf(0, 0, std::sin(0.25f), std::cos(0.25f)));

    // Read before the reparenting, as the reference for the comparison below.
    const Vector3f world = moving.GetPosition();
    ASSERT_TRUE(moving.SetParent(&to, kWorldPositionStays));
    // The size is kept in the rectangle's own units, so the new parent's scale of 2 does not enter
    // it.
    EXPECT_FLOAT_EQ(180.0f, moving.GetRect().width);
    EXPECT_FLOAT_EQ(90.0f, moving.GetRect().height);
    // The position passes through a rotation and its inverse, so it is compared with a tolerance.
    EXPECT_TRUE(VectorsNear(world, moving.GetPosition(), 1e-4f));
    // The anchors still span the parent, now 400 wide, so keeping 180 takes a size delta of 180 -
    // 400 = -220.
    EXPECT_NEAR(-220.0f, moving.GetSizeDelta().x, 1e-4f);
}

TEST_F(RectTransformTest, ReparentingKeepingLocalValuesKeepsTheRectangleSettings)
{
    RectTransform& from = MakeRect("From");
    RectTransform& moving = MakeRect("Moving", &from);
    RectTransform& to = MakeRect("To");
    Build(from);
    Build(to);
    from.SetSizeDelta(Vector2f(200, 100));
    moving.SetAnchorMin(Vector2f(0, 0));
    moving.SetAnchorMax(Vector2f(1, 1));
    moving.SetSizeDelta(Vector2f(-20, -10));
    moving.SetAnchoredPosition(Vector2f(5, 3));
    to.SetSizeDelta(Vector2f(400, 300));

    // In this mode the settings win over the size: the same size delta is applied to the new
    // parent's rectangle.
    ASSERT_TRUE(moving.SetParent(&to, kLocalValuesStay));
    // The stretched rectangle follows its new parent; nothing is restored.
    EXPECT_EQ(Vector2f(-20, -10), moving.GetSizeDelta());
    EXPECT_EQ(Vector2f(5, 3), moving.GetAnchoredPosition());
    // 400 - 20 = 380 wide and 300 - 10 = 290 high, where the rectangle was 180 by 90 below the old
    // parent.
    EXPECT_FLOAT_EQ(380.0f, moving.GetRect().width);
    EXPECT_FLOAT_EQ(290.0f, moving.GetRect().height);
}

TEST_F(RectTransformTest, RemovingTheComponentTellsItsSubtree)
{
    RectTransform& root = MakeRect("Root");
    RectTransform& child = MakeRect("Child", &root);
    Build(root);
    Listen(root);
    Listen(child);
    Recorder::events.clear();

    // Neither a plain deactivation nor the destruction of the whole GameObject counts as removal,
    // so both must stay silent.
    root.Deactivate(kNormalDeactivate);
    root.Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_TRUE(Recorder::events.empty());
    // Only the notification is exercised: nothing is really removed, and both GameObjects remain
    // for the comparison. The object itself hears it before its child.
    root.Deactivate(kWillRemoveComponentDeactivate);
    EXPECT_EQ((std::vector<Event>{ { root.GetGameObject(), Recorder::kRemoved, 0 }, { child.GetGameObject(), Recorder::kRemoved, 0 } }), Recorder::events);
}

// Records the static script calls the transform asks of the bridge.
class ReapplyBridge : public InstalledTestScriptingBridge
{
public:
    // Keeps the class, method and argument name in one string, so that a single comparison checks
    // all three.
    void InvokeEngineStaticMethod(const char* className, const char* methodName, Object& argument) override
    {
        calls.push_back(core::string(className) + "." + methodName + "(" + argument.GetName() + ")");
    }

    std::vector<core::string> calls;
};

// The script layer re-drives a RectTransform after every awake and
// deactivation, but only once a script manager exists.
TEST_F(RectTransformTest, AwakeAndDeactivationAskTheScriptLayerToReapplyDrivenProperties)
{
    RectTransform& rect = MakeRect("Panel");
    // In place before the first awake, so the empty list below shows that no call was made and not
    // that none was seen.
    ReapplyBridge bridge;
    Build(rect);
    rect.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(bridge.calls.empty()) << "no script manager";

    // An ordinary GameObject is enough, since here just its presence in the manager slot matters.
    GameObject* scriptManager = objects.MakeGameObject("ScriptManagerStandIn", false);
    SetManager(kScriptManagerSlot, scriptManager);
    Build(rect);
    rect.Deactivate(kWillRemoveComponentDeactivate);
    // The slot is global; it is cleared so that it does not keep pointing to this test's object
    // afterwards.
    SetManager(kScriptManagerSlot, nullptr);
    const core::string expected = "RectTransform.SendReapplyDrivenProperties(Panel)";
    // One call from the awake and one from the deactivation, even though the latter announces a
    // component removal.
    EXPECT_EQ((std::vector<core::string>{ expected, expected }), bridge.calls);
    EXPECT_EQ(nullptr, rect.GetDrivingObject());
}

// The sprite module's query, answering for one GameObject.
class SpriteRendererDouble : public SpriteRendererQuery
{
public:
    SpriteRendererDouble() { SetSpriteRendererQuery(this); }
    ~SpriteRendererDouble() override { SetSpriteRendererQuery(nullptr); }

    bool GetRendererSprite(const GameObject& gameObject, RendererSprite& out) override
    {
        // For other objects, or while no owner is set, it answers as for an object without a
        // renderer and leaves out untouched.
        if (&gameObject != owner || !hasRenderer)
            return false;
        out = sprite;
        return true;
    }

    const GameObject* owner = nullptr;
    bool hasRenderer = false;
    RendererSprite sprite = {};
};

struct SpriteCase
{
    const char* name;
    bool hasRenderer;
    RendererSprite sprite;
    Vector2f sizeDelta;
    Vector2f pivot;
};

TEST_F(RectTransformTest, ContextualResetSizesAfterTheSpriteRenderer)
{
    const Vector2f center(0.5f, 0.5f);
    // Without a renderer the reset values stay; a renderer without sprite gives 1 by 1. The
    // sprite's 200 and 100 divided by its 100 give a size of 2 by 1, and its corner at (-0.5,
    // -0.25) gives the pivot 0.5 / 2 = 0.25 and 0.25 / 1 = 0.25. With a width of 0 that division
    // is impossible, so both pivot components stay at the centre, although y alone would give
    // 0.25.
    const SpriteCase cases[] = {
        { "no SpriteRenderer", false, {}, Vector2f(100, 100), center },
        { "a renderer without sprite", true, { false, 0, 0, 0, Vector2f() }, Vector2f(1, 1), center },
        { "a sprite", true, { true, 200, 100, 100, Vector2f(-0.5f, -0.25f) }, Vector2f(2, 1), Vector2f(0.25f, 0.25f) },
        { "a sprite without width keeps the pivot", true, { true, 0, 100, 100, Vector2f(0, -0.25f) }, Vector2f(0, 1), center },
    };
    for (const SpriteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so no renderer state carries over to the next case.
        SpriteRendererDouble renderer;
        RectTransform& rect = MakeRect("Rect");
        Build(rect);
        renderer.owner = rect.GetGameObject();
        renderer.hasRenderer = c.hasRenderer;
        renderer.sprite = c.sprite;
        // Restores the defaults, against which the cases that keep a value are judged.
        rect.Reset();
        rect.ContextualReset();
        EXPECT_EQ(c.sizeDelta, rect.GetSizeDelta());
        EXPECT_EQ(c.pivot, rect.GetPivot());
    }
}

TEST_F(RectTransformTest, ResetAfterReplaceKeepsTheAnchoredPosition)
{
    RectTransform& rect = MakeRect("Rect");
    Build(rect);
    // Each of the five values is moved away from its reset value, so that one wrongly kept or
    // wrongly reset would show.
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 1));
    rect.SetPivot(Vector2f(0, 1));
    rect.SetSizeDelta(Vector2f(3, 4));
    rect.SetAnchoredPosition(Vector2f(7, 8));

    rect.ResetAfterReplace();
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetAnchorMin());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetAnchorMax());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetPivot());
    EXPECT_EQ(Vector2f(100, 100), rect.GetSizeDelta());
    EXPECT_EQ(Vector2f(7, 8), rect.GetAnchoredPosition());
    // The rectangle is relative to the pivot, so the kept anchored position (7, 8) does not appear
    // in it.
    EXPECT_TRUE(RectsEqual(Rectf(-50, -50, 100, 100), rect.GetRect()));

    // Then ContextualReset: a SpriteRenderer without sprite.
    SpriteRendererDouble renderer;
    renderer.owner = rect.GetGameObject();
    renderer.hasRenderer = true;
    // The double's sprite is still zero-initialised and so counts as absent, which turns the 100
    // by 100 into 1 by 1.
    rect.ResetAfterReplace();
    EXPECT_EQ(Vector2f(1, 1), rect.GetSizeDelta());
}

TEST_F(RectTransformTest, MergingATransformIntoARectTransformCarriesTheAnchoredPosition)
{
    GameObject* gameObject = objects.MakeGameObject("Merged");
    Transform* plain = gameObject->FindTransform();
    plain->SetLocalPosition(Vector3f(3, 4, 5));
    RectTransform* rect = objects.Make<RectTransform>();
    rect->Reset();
    // The GameObject now holds two transforms, the state EnsureUniqueTransform has to resolve in
    // favour of the RectTransform.
    gameObject->AppendComponentPair(rect);

    EXPECT_FALSE(gameObject->EnsureUniqueTransform(false, false));
    ASSERT_EQ(rect, gameObject->FindTransform());
    // Without a parent the anchors add nothing, so x and y carry over unchanged. Had the anchored
    // position stayed zero, the next rectangle update would pull the object back to the origin.
    EXPECT_EQ(Vector2f(3, 4), rect->GetAnchoredPosition());
    // The rectangle keeps the carried position.
    rect->GetRect();
    EXPECT_EQ(Vector3f(3, 4, 5), rect->GetLocalPosition());
}

// The animation module: records the registered bindings.
class AnimationDouble : public IAnimation
{
public:
    struct Registration
    {
        const TypeRecord* type;
        int32_t number;
        IAnimationBinding* binding;
    };

    // Has to exist before the registration call, which does nothing while no animation module is
    // set.
    AnimationDouble() { SetIAnimation(this); }
    ~AnimationDouble() override { SetIAnimation(nullptr); }

    void RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding) override
    {
        registrations.push_back(Registration{ &type, customBindingType, binding });
    }

    std::vector<Registration> registrations;
};

TEST_F(RectTransformTest, TheAnimationBindingAnimatesTheLocalZ)
{
    AnimationDouble animation;
    RegisterRectTransformPropertyBinding();
    // Stops the test here if nothing was registered, as the first entry is accessed next.
    ASSERT_EQ(1u, animation.registrations.size());
    EXPECT_EQ(&TypeRecords::RectTransform, animation.registrations[0].type);
    EXPECT_EQ(28, animation.registrations[0].number);
    const IAnimationBinding& binding = *animation.registrations[0].binding;

    // The CRC-32 of "m_LocalPosition.z".
    const uint32_t attribute = 0x79354C53u;
    GenericBinding generated = { 0 };
    // The true flag makes the binding refuse even its own name. Refused calls leave the output
    // alone, so the attribute is still 0 after both.
    EXPECT_FALSE(binding.GenerateBinding(core::string("m_LocalPosition.z"), true, generated));
    EXPECT_FALSE(binding.GenerateBinding(core::string("m_LocalPosition.x"), false, generated));
    EXPECT_EQ(0u, generated.attribute);
    EXPECT_TRUE(binding.GenerateBinding(core::string("m_LocalPosition.z"), false, generated));
    EXPECT_EQ(attribute, generated.attribute);
    EXPECT_EQ(&TypeRecords::Float, binding.GetBindingType(generated));
    // A neighbouring attribute number belongs to no value of this binding, so it has no type.
    EXPECT_EQ(nullptr, binding.GetBindingType(GenericBinding{ attribute + 1 }));
    // The binding has a single path and returns it even for attribute 0.
    EXPECT_STREQ("m_LocalPosition.z", binding.CurveAttributeToSerializedPath(GenericBinding{ 0 }).c_str());

    Transform& parent = MakePlain("Parent");
    RectTransform& rect = MakeRect("Rect", &parent);
    Build(parent);
    EXPECT_STREQ("m_LocalPosition.z", binding.SerializedPropertyPathToCurveAttribute(rect, "m_LocalPosition.z").c_str());
    EXPECT_STREQ("", binding.SerializedPropertyPathToCurveAttribute(rect, "m_LocalPosition.y").c_str());

    // Setting the value moves z and updates the rectangle (which here
    // follows an anchored position stored without update).
    rect.GetRect();
    // Leaves the local x at 0 for now; it becomes 5 when the next call updates the rectangle.
    rect.SetAnchoredPositionWithoutNotification(Vector2f(5, 0));
    binding.SetFloatValue(BoundCurve{ &rect }, 2.5f);
    EXPECT_EQ(Vector3f(5, 0, 2.5f), rect.GetLocalPosition());
    EXPECT_EQ(2.5f, binding.GetFloatValue(BoundCurve{ &rect }));
    // Other objects are not animated.
    binding.SetFloatValue(BoundCurve{ &parent }, 7.0f);
    EXPECT_EQ(0.0f, parent.GetLocalPosition().z);
    EXPECT_EQ(0.0f, binding.GetFloatValue(BoundCurve{ &parent }));
    EXPECT_EQ(0, binding.GetPPtrValue(BoundCurve{ &rect }));

    // The binding sits in a static pointer, so it is freed here and not left over for other tests.
    CleanupRectTransformPropertyBinding();
}

// Ten distinct values; the reads must reproduce their bits.
void SetDistinctValues(RectTransform& rect)
{
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.7f, 0.9f));
    rect.SetAnchoredPosition(Vector2f(-3.25f, 1e-7f));
    // The negative zero gets stored because the former y is far from zero; over a stored plus zero
    // the setter would ignore it. It checks that the sign survives a round trip.
    rect.SetSizeDelta(Vector2f(12.5f, -0.0f));
    rect.SetPivot(Vector2f(0.3f, 1.0f / 3.0f));
}

void ExpectSameValues(const RectTransform& expected, const RectTransform& actual)
{
    // A table of member function pointers lets one loop check both components of each value.
    Vector2f (RectTransform::* const getters[])() const = { &RectTransform::GetAnchorMin, &RectTransform::GetAnchorMax,
        &RectTransform::GetAnchoredPosition, &RectTransform::GetSizeDelta, &RectTransform::GetPivot };
    for (auto getter : getters)
    {
        // Compares bits, since a lost sign of zero would pass a float comparison.
        EXPECT_EQ(Bits((expected.*getter)().x), Bits((actual.*getter)().x));
        EXPECT_EQ(Bits((expected.*getter)().y), Bits((actual.*getter)().y));
    }
}

TEST_F(RectTransformTest, StreamedFormRoundTripsAndReadsMarkTheRectangleDirty)
{
    RectTransform& source = MakeRect("Source");
    Build(source);
    SetDistinctValues(source);

    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(source, buffer, 0);
    RectTransform& copy = MakeRect("Copy");
    ReadObjectFromBuffer(copy, buffer, 0);
    ExpectSameValues(source, copy);
    // Both have no parent, so equal settings must give equal rectangles; the copy recomputes its
    // own, as the rectangle is not stored.
    EXPECT_TRUE(RectsEqual(source.GetRect(), copy.GetRect()));

    // The object-state copy holds ten floats of the Transform part and the
    // ten of the rectangle, and leaves the links alone when read.
    Transform& parent = MakePlain("Parent");
    RectTransform& linked = MakeRect("Linked", &parent);
    RectTransform& child = MakeRect("Child", &linked);
    Build(parent);
    // Makes the rectangle clean, so that the comparison after the read succeeds only if the read
    // marked it dirty again.
    linked.GetRect();
    WriteObjectToBuffer(source, buffer, kTransferCopyObjectState);
    // Twenty floats of four bytes; no links are written in this form.
    EXPECT_EQ(80u, buffer.size());
    ReadObjectFromBuffer(linked, buffer, kTransferCopyObjectState);
    ExpectSameValues(source, linked);
    EXPECT_EQ(&parent, linked.GetParent());
    ASSERT_EQ(1, linked.GetChildrenCount());
    EXPECT_EQ(&child, linked.GetChild(0));
    // The read values decide the rectangle.
    EXPECT_TRUE(RectsEqual(source.GetRect(), linked.GetRect()));

    // The same floats stored big-endian.
    Bytes swapped = ToBytes(buffer);
    // Reversing groups of four bytes is valid here because the state copy consists of nothing but
    // 32-bit floats.
    for (size_t offset = 0; offset < swapped.size(); offset += 4)
        std::reverse(swapped.begin() + offset, swapped.begin() + offset + 4);
    RectTransform& swappedCopy = MakeRect("Swapped");
    ReadWith<SwappedStreamedReader>(swapped, [&](SwappedStreamedReader& reader) { swappedCopy.SerializeStreamedReadSwapped(reader); },
        kTransferCopyObjectState);
    ExpectSameValues(source, swappedCopy);
}

TEST_F(RectTransformTest, TheFormerFieldNameLoadsIntoTheAnchoredPosition)
{
    RectTransform& source = MakeRect("Source");
    Build(source);
    SetDistinctValues(source);
    TypeTree tree;
    // The tree describes the layout of the buffer written below. Renaming a node in it imitates
    // older data without touching the bytes.
    GenerateTypeTree(source, tree, 0);
    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(source, buffer, 0);

    const char* const vectorFields[] = { "m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot" };
    for (TypeTreeNode& node : tree.m_Nodes)
    {
        for (const char* field : vectorFields)
        {
            if (strcmp(field, tree.GetString(node.m_FieldNameOffset)) != 0)
                continue;
            EXPECT_STREQ("Vector2f", tree.GetString(node.m_TypeNameOffset)) << field;
            EXPECT_NE(0u, node.m_MetaFlag & kMetaVectorValue) << field;
        }
        // Comes after the loop over the field names, which would no longer recognise the node once
        // it is renamed.
        if (strcmp("m_AnchoredPosition", tree.GetString(node.m_FieldNameOffset)) == 0)
            node.m_FieldNameOffset = tree.InternString("m_Position");
    }

    RectTransform& copy = MakeRect("Copy");
    MemoryCacheReader reader(buffer);
    SafeReader safe;
    safe.Init(tree.Root(), 0, buffer.size(), 0, copy.GetMemoryLabel()).InitRead(reader, 0, buffer.size());
    // Fields are matched by name here, so the old name reaches the anchored position only through
    // the rename set up by the class hook.
    copy.SerializeSafeRead(safe);
    // The reader has to end exactly at the end of the buffer, so nothing is left unread.
    EXPECT_EQ(buffer.size(), safe.GetCachedReader().End());
    ExpectSameValues(source, copy);
}
}
