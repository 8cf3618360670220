// An animation set bound to an animator's hierarchy: which transform each
// binding finds, which constant bindings drop, the defaults read from the
// scene, and the writes back to it.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Binding/AnimatorBindings.h"
#include "Runtime/Animation/Binding/ExposedTransforms.h"
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorBindingsTests
{
// Dial's class declaration and its registration both name this image, so the two have to agree.
constexpr const char* kImage = "AnimatorBindingsTests.dll";

// Two animated floats; counts the notifications that animation wrote them.
class Dial : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Dial, TarvoEngine::MonoBehaviour, "AnimatedDial", "Tests", kImage)
public:
    void OnDidApplyAnimationProperties() { ++applied; }

    float angle = 0.0f;
    float reach = 0.0f;
    int32_t applied = 0;
};

// The registration sits in a static initialiser, so it runs once per process, at the first call;
// later calls only check the stored error count again.
void RegisterDial()
{
    static const int32_t s_Errors = [] {
        EnsureEngineScriptRegistry();
        ScriptRegistration r(kImage);
        r.Class<Dial>("Tests", "AnimatedDial").TARVO_FIELD(Dial, angle, kFieldPublic).TARVO_FIELD(Dial, reach, kFieldPublic).MessageMethods();
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

// Hashes a whole path in one go, while the hierarchy walk feeds it name by name. Both give the
// same id, so Hash("Pelvis/Limb") is the id of a transform Limb under a child Pelvis.
uint32_t Hash(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, std::strlen(text)));
}

// Constant values are kept as raw 32-bit words, so the float's bytes are copied. A pointer cast
// would break the aliasing rules.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Both rotation attributes fall to the default. An Euler constant therefore supplies three floats
// to the set but takes one quaternion slot in the layout.
uint32_t ValueTypeOf(uint32_t attribute)
{
    switch (attribute)
    {
        case kBindPosition:
            return motus::kPositionType;
        case kBindScale:
            return motus::kScaleType;
        default:
            return motus::kQuaternionType;
    }
}

// A set made by hand as the set builder lays it out: floats first, then
// the transform bindings, animated ones before constant ones.
struct HandMadeSet
{
    // The first `animated` transform keys are the animated ones and the rest are constant.
    // constantFloats holds the values of the constant keys back to back in key order, three for a
    // position or Euler rotation. The set keeps raw pointers into this object's vectors, so
    // neither may be resized or moved elsewhere afterwards.
    HandMadeSet(std::vector<TransformBindingKey> transformKeys, int32_t animated, std::vector<float> constantFloats,
        std::vector<GenericBinding> floatKeys)
        : transforms(std::move(transformKeys)), floats(std::move(floatKeys))
    {
        for (float f : constantFloats)
            constants.push_back(Bits(f));
        const uint32_t count = uint32_t(floats.size() + transforms.size());
        clipSet.m_ValueConstant = motus::CreateValueArrayConstant(motus::kNoneType, count, allocator);
        motus::ValueConstant* entries = clipSet.m_ValueConstant->m_ValueArray.Get();
        // Float entries come first and are the only ones of their type, so the entry index is also
        // the float slot.
        for (uint32_t i = 0; i < floats.size(); ++i)
            entries[i] = motus::ValueConstant{ floats[i].attribute, motus::kFloatType, i };
        // One running counter per value type, indexed by the type itself. Keys position, scale,
        // position, Euler rotation get the slots 0, 0, 1, 0, since the two positions share a
        // counter and the others start their own.
        uint32_t slots[9] = {};
        for (uint32_t i = 0; i < transforms.size(); ++i)
        {
            const uint32_t type = ValueTypeOf(transforms[i].attribute);
            entries[floats.size() + i] = motus::ValueConstant{ transforms[i].path, type, slots[type]++ };
        }
        set.transformBindingCount = uint32_t(transforms.size());
        set.transformBindings = transforms.data();
        set.animatedTransformCount = animated;
        set.constantValueCount = uint32_t(constants.size());
        set.constantValues = constants.data();
        set.floatBindingCount = uint32_t(floats.size());
        set.floatBindings = floats.data();
        set.clipSet = &clipSet;
    }
    // The body runs before the members are destroyed, so the allocator is still alive when the
    // layout is given back to it.
    ~HandMadeSet() { motus::DestroyValueArrayConstant(clipSet.m_ValueConstant, allocator); }

    motus::memory::MotusAllocator allocator{ kMemAnimation };
    std::vector<TransformBindingKey> transforms;
    std::vector<GenericBinding> floats;
    std::vector<uint32_t> constants;
    motus::ClipSet clipSet;
    AnimationSetBindings set;
};

// Hero with children a, a twin of the same name, and b.
class AnimatorBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The cache is global and may already exist. The fixture remembers whether it made it, so
        // that TearDown does not destroy one that something else still uses.
        m_OwnsCache = GetGenericAnimationBindingCache() == nullptr;
        if (m_OwnsCache)
            CreateGenericAnimationBindingCache();
        m_Root = m_Objects.MakeGameObject("Hero");
        m_A = m_Objects.MakeGameObject("a");
        m_Twin = m_Objects.MakeGameObject("a");
        m_B = m_Objects.MakeGameObject("b");
        // The link order becomes the child order that lookups by name depend on: m_A comes before
        // m_Twin, so the path "a" finds m_A.
        for (GameObject* child : { m_A, m_Twin, m_B })
            TestGameObjects::Link(*m_Root, *child);
        m_Animation = m_Objects.AddComponent<Animation>(*m_A);
        TestGameObjects::BuildHierarchy(*m_Root);
        m_Root->Activate();
        // The first test stores this same position as its constant for a.
        Tr(m_A).SetLocalPositionWithoutNotification(Vector3f(1, 2, 3));
    }
    // Runs before the fixture's members are destroyed, so the bindings go while the objects they
    // point to, and the allocator they came from, still exist.
    void TearDown() override
    {
        DestroyAnimatorBindings(m_Bindings, m_Allocator);
        if (m_OwnsCache)
            DestroyGenericAnimationBindingCache();
    }

    static Transform& Tr(GameObject* gameObject) { return *gameObject->FindTransform(); }
    // Replaces the bindings of an earlier call, so a test may bind in a loop, but pointers taken
    // from the previous bindings are dead afterwards. A refused set leaves m_Bindings null, and
    // that is what the next destroy is then given.
    AnimatorBindings* Bind(const HandMadeSet& hand, bool optimize)
    {
        DestroyAnimatorBindings(m_Bindings, m_Allocator);
        m_Bindings = CreateAnimatorBindings(hand.set, Tr(m_Root), m_Avatar, optimize, m_Allocator);
        return m_Bindings;
    }

    TestGameObjects m_Objects;
    GameObject* m_Root = nullptr;
    GameObject* m_A = nullptr;
    GameObject* m_Twin = nullptr;
    GameObject* m_B = nullptr;
    Animation* m_Animation = nullptr;
    motus::AvatarConstant m_Avatar;
    motus::memory::MotusAllocator m_Allocator{ kMemAnimation };
    AnimatorBindings* m_Bindings = nullptr;
    bool m_OwnsCache = false;
};

TEST_F(AnimatorBindingsTest, ConstantBindingsDropFromTheEndOnlyWhileTheSceneHoldsTheirValue)
{
    // Animated: a's position. Constant: a's position (1, 2, 3), then b's
    // rotation stored as Euler degrees (0, 90, 0).
    HandMadeSet hand({ { Hash("a"), kBindPosition }, { Hash("b"), kBindScale }, { Hash("a"), kBindPosition }, { Hash("b"), kBindEulerRotation } },
        2, { 1, 2, 3, 0, 90, 0 }, {});
    // The set stores Euler constants in degrees while EulerToQuaternion is given radians here: 90
    // degrees becomes about 1.5708.
    const float kRadians = 3.14159265358979f / 180.0f;
    struct Case
    {
        const char* name;
        float aZ;
        float bEulerY;
        bool optimize;
        uint32_t kept;
    };
    // Constants are compared from the last one backwards and the first mismatch ends the dropping.
    // With b at 90.01 degrees the last one fails, so a's matching position stays too and all 4 are
    // kept. With a moved, b's rotation drops and a's position stays, which leaves 3.
    const Case cases[] = {
        { "the scene holds every constant", 3.0f, 90.0f, true, 2 },
        { "b turned a little further", 3.0f, 90.01f, true, 4 },
        { "a moved, b as stored", 3.5f, 90.0f, true, 3 },
        { "the optimisation not allowed", 3.0f, 90.0f, false, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tr(m_A).SetLocalPositionWithoutNotification(Vector3f(1, 2, c.aZ));
        Tr(m_B).SetLocalRotationWithoutNotification(EulerToQuaternion(Vector3f(0, c.bEulerY * kRadians, 0), kRotationOrderZXY));
        ASSERT_NE(nullptr, Bind(hand, c.optimize));
        EXPECT_EQ(c.kept, m_Bindings->transformBindingCount);
        // The flag is expected only when both constants were dropped and just the 2 animated
        // bindings remain; having the optimisation switched off must leave it false.
        EXPECT_EQ(c.optimize && c.kept == 2, m_Bindings->allKept);
        // The layout keeps exactly the bound transform values.
        const motus::ValueArray& defaults = *m_Bindings->valueBinding->defaultValues;
        // The animated position of a takes one slot and its constant position a second one, which
        // exists from 3 kept bindings on. The quaternion belongs to the last binding, so it needs
        // all 4.
        EXPECT_EQ(c.kept >= 3 ? 2u : 1u, defaults.m_PositionCount);
        EXPECT_EQ(c.kept == 4 ? 1u : 0u, defaults.m_QuaternionCount);
        // Slot 0 is a's animated position, whose default is read from the scene: 3.5 in the third
        // case, not the 3 of the constant.
        EXPECT_EQ(c.aZ, defaults.m_PositionValues.Get()[0][2]);
    }
}

TEST_F(AnimatorBindingsTest, TheFirstSiblingOfANameBindsTheRootHasItsIndexAndAScaleWidensTheChangeMask)
{
    // All four keys are animated, so allowing the optimisation gives it nothing to drop. Path id 0
    // means the animator's own transform.
    HandMadeSet withScale({ { Hash("a"), kBindPosition }, { 0, kBindPosition }, { 0, kBindScale }, { Hash("gone"), kBindRotation } }, 4, {}, {});
    ASSERT_NE(nullptr, Bind(withScale, true));
    ASSERT_EQ(4u, m_Bindings->transformBindingCount);
    EXPECT_EQ(&Tr(m_A), m_Bindings->transformBindings[0].transform);
    EXPECT_EQ(&Tr(m_Root), m_Bindings->transformBindings[1].transform);
    // A path that finds nothing keeps its place with a null transform, so the count stays 4 and
    // later bindings keep their indices.
    EXPECT_EQ(nullptr, m_Bindings->transformBindings[3].transform) << "no such path";
    // Root indices count within the value type, not over all bindings. The positions are a's (0)
    // and the root's (1); the root's scale is the first scale, hence 0.
    EXPECT_EQ(1, m_Bindings->rootPositionIndex) << "the second position";
    EXPECT_EQ(-1, m_Bindings->rootRotationIndex);
    EXPECT_EQ(0, m_Bindings->rootScaleIndex);
    // Position and rotation alone give 3, as the second set below shows; the scale adds 8, and 3 +
    // 8 = 11.
    EXPECT_EQ(11, m_Bindings->changeMask);
    EXPECT_TRUE(HasRootBindings(*m_Bindings, true));

    // No key here has path id 0, so there is no root binding to report.
    HandMadeSet positions({ { Hash("a"), kBindPosition }, { Hash("b"), kBindRotation } }, 2, {}, {});
    ASSERT_NE(nullptr, Bind(positions, true));
    EXPECT_EQ(3, m_Bindings->changeMask);
    EXPECT_FALSE(HasRootBindings(*m_Bindings, false));
}

TEST_F(AnimatorBindingsTest, DefaultsComeFromTheSceneWritesGoBackAndADestroyedTargetIsSkipped)
{
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    // The float curve drives the enabled flag of the Animation component on a, so one set covers
    // both a transform write and a property write.
    HandMadeSet hand({ { Hash("a"), kBindPosition }, { Hash("b"), kBindPosition }, { 0, kBindScale } }, 3, {},
        { cache.CreateGenericBinding("a", &TypeRecords::Animation, 0, "m_Enabled", false) });
    // Set before binding, because the defaults are read from the scene when the bindings are made.
    // b's position is the second one, so its y turns up at [1][1].
    Tr(m_B).SetLocalPositionWithoutNotification(Vector3f(0, 5, 0));
    ASSERT_NE(nullptr, Bind(hand, true));
    const motus::ValueArray& defaults = *m_Bindings->valueBinding->defaultValues;
    EXPECT_EQ(1.0f, defaults.m_FloatValues.Get()[0]) << "the animation is enabled";
    EXPECT_EQ(5.0f, defaults.m_PositionValues.Get()[1][1]);
    EXPECT_EQ(1.0f, defaults.m_ScaleValues.Get()[0][0]);

    // Built from the bindings' own layout, so slot i here means the same value as slot i in the
    // defaults.
    motus::ValueArray* values = motus::CreateValueArray(m_Bindings->valueBinding->valueConstant, m_Allocator);
    ASSERT_NE(nullptr, values);
    values->m_PositionValues.Get()[0] = motus::float4{ 7, 0, 0, 0 };
    values->m_PositionValues.Get()[1] = motus::float4{ 8, 0, 0, 0 };
    values->m_ScaleValues.Get()[0] = motus::float4{ 2, 2, 2, 0 };
    values->m_FloatValues.Get()[0] = 0.0f;

    // The last argument names a transform to leave alone: b keeps x = 0 although slot 1 holds 8,
    // while a takes its 7.
    WriteTransformBindings(*m_Bindings, *values, &Tr(m_B));
    EXPECT_EQ(7.0f, Tr(m_A).GetLocalPosition().x);
    EXPECT_EQ(0.0f, Tr(m_B).GetLocalPosition().x) << "skipped";
    WriteRootTransform(*m_Bindings, *values, Tr(m_Root), false, true);
    EXPECT_EQ(2.0f, Tr(m_Root).GetLocalScale().y);
    WriteFloatCurves(*m_Bindings, *values);
    EXPECT_FALSE(m_Animation->GetEnabled());

    // Destroying the object has to clear both kinds of binding, because each holds a raw pointer
    // to something that is now gone: the transform becomes null and the curve loses its bind type.
    DestroyObjectImmediate(m_A);
    EXPECT_EQ(nullptr, m_Bindings->transformBindings[0].transform);
    EXPECT_EQ(0, m_Bindings->floatCurves[0].bindType) << "its animation went with it";
    // The new value differs from the 0 written before, so a curve still bound would try to write
    // to the destroyed component. The writes must pass over it and still reach b, which now gets
    // its 8.
    values->m_FloatValues.Get()[0] = 1.0f;
    WriteTransformBindings(*m_Bindings, *values, nullptr);
    WriteFloatCurves(*m_Bindings, *values);
    EXPECT_EQ(8.0f, Tr(m_B).GetLocalPosition().x);
    motus::DestroyValueArray(values, m_Allocator);
}

// The float writes tell each target whose values changed once per run of
// its curves (the after-load notification of mode 16, which a script
// takes as "OnDidApplyAnimationProperties"); a target whose curves write
// what it holds is not told.
TEST_F(AnimatorBindingsTest, FloatWritesTellEachChangedTargetOnce)
{
    // The script class has to be registered before AddComponent is given Dial's class.
    RegisterDial();
    Dial* dials[2] = {};
    int32_t scriptID = 0;
    GameObject* owners[2] = { m_A, m_B };
    for (int i = 0; i < 2; ++i)
    {
        // A script hears the notification only on an active object.
        owners[i]->Activate();
        core::string error;
        ::MonoBehaviour* behaviour = static_cast<::MonoBehaviour*>(AddComponent(*owners[i], &TypeRecords::MonoBehaviour, Dial::StaticClass(), &error));
        ASSERT_NE(nullptr, behaviour) << error.c_str();
        m_Objects.Keep(behaviour);
        dials[i] = reinterpret_cast<Dial*>(behaviour->GetInstance());
        // Both behaviours run the same script, so the id left over from the last one serves the
        // curves of both objects.
        scriptID = behaviour->GetScriptInstanceID();
    }
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    const auto curve = [&](const char* path, const char* field) { return cache.CreateGenericBinding(path, &TypeRecords::MonoBehaviour, scriptID, field, false); };
    // In the set's order: a's two curves, then b's.
    HandMadeSet hand({}, 0, {}, { curve("a", "angle"), curve("a", "reach"), curve("b", "angle") });
    ASSERT_NE(nullptr, Bind(hand, false));
    ASSERT_EQ(3u, m_Bindings->floatCurveCount);
    motus::ValueArray* values = motus::CreateValueArray(m_Bindings->valueBinding->valueConstant, m_Allocator);
    ASSERT_NE(nullptr, values);
    struct Case
    {
        const char* what;
        float aAngle, aReach, bAngle;
        int32_t aTold, bTold;
    };
    // The dials keep their values from row to row, so each row is judged against the one before
    // it. In the last, a's reach goes from 2 to 5 while b's angle stays 4, so only a is told. In
    // the first, both of a's curves change but it is told once.
    const Case cases[] = {
        { "all three changed", 1, 2, 3, 1, 1 },
        { "nothing changed", 1, 2, 3, 0, 0 },
        { "only b's", 1, 2, 4, 0, 1 },
        { "only a's second", 1, 5, 4, 1, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared before each write, so the counts below cover this row alone.
        dials[0]->applied = dials[1]->applied = 0;
        const float written[] = { c.aAngle, c.aReach, c.bAngle };
        for (int i = 0; i < 3; ++i)
            values->m_FloatValues.Get()[i] = written[i];
        WriteFloatCurves(*m_Bindings, *values);
        EXPECT_EQ(c.aReach, dials[0]->reach);
        EXPECT_EQ(c.bAngle, dials[1]->angle);
        EXPECT_EQ(c.aTold, dials[0]->applied);
        EXPECT_EQ(c.bTold, dials[1]->applied);
    }
    motus::DestroyValueArray(values, m_Allocator);
}

TEST_F(AnimatorBindingsTest, ASetWhoseLayoutCannotHoldItsBindingsIsRefused)
{
    HandMadeSet hand({ { Hash("a"), kBindPosition } }, 1, {}, {});
    // The layout was built for one binding, so a count of 3 promises two entries that neither the
    // layout nor the key array has.
    hand.set.transformBindingCount = 3;
    // Has to exist before Bind, since the error is logged during that call.
    LogCapture log;
    EXPECT_EQ(nullptr, Bind(hand, false));
    EXPECT_TRUE(log.ExpectMessage("The animation set's layout does not match its bindings; the animator binds nothing", kLogTypeError));
}

// Without a transform hierarchy the curves drive the avatar's nodes: the
// skeleton Pelvis/Limb, whose nodes the children b and a stand for by name.
TEST_F(AnimatorBindingsTest, WithoutAHierarchyCurvesDriveAvatarNodesAndPropertiesBindOnTheObjectsStandingForThem)
{
    // Node 0 is the root, node 1 its child Pelvis and node 2 Limb below that, each with the id of
    // its skeleton path.
    SkeletonTestSupport::TestSkeleton skeleton({ -1, 0, 1 }, { 0, Hash("Pelvis"), Hash("Pelvis/Limb") });
    motus::xform pelvis;
    pelvis.s = motus::float4{ 2, 2, 2, 0 };
    motus::xform limb;
    limb.t = motus::float4{ 0, 0.5f, 0, 0 };
    SkeletonTestSupport::TestPose pose({ motus::xform(), pelvis, limb });
    // Parallel to the skeleton's nodes: the scene child b stands for node 1 and a for node 2,
    // although the skeleton calls them Pelvis and Limb.
    std::vector<uint32_t> names = { 0, Hash("b"), Hash("a") };
    // The avatar belongs to the fixture but now points at locals of this test, so whatever uses it
    // has to be gone before the test returns.
    m_Avatar.m_AvatarSkeleton.Reset(&skeleton.skeleton);
    m_Avatar.m_AvatarSkeletonPose.Reset(&pose.pose);
    m_Avatar.m_SkeletonNameIDCount = uint32_t(names.size());
    m_Avatar.m_SkeletonNameIDs.Reset(names.data());
    ExposedTransforms* exposed = CreateExposedTransforms(Tr(m_Root), m_Avatar, m_Allocator);
    ASSERT_NE(nullptr, exposed);
    // a, its twin and b: the twin has a's name and so stands for the limb as well.
    ASSERT_EQ(3u, exposed->count);

    // Animated: the root's position, the pelvis' scale. Constant: the limb
    // at its default pose, then a path the avatar lacks.
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    // The constant floats are the limb's (0, 0.5, 0) and then (9, 9, 9) for the missing path.
    HandMadeSet hand({ { 0, kBindPosition }, { Hash("Pelvis"), kBindScale }, { Hash("Pelvis/Limb"), kBindPosition }, { Hash("gone"), kBindPosition } },
        2, { 0, 0.5f, 0, 9, 9, 9 }, { cache.CreateGenericBinding("Pelvis/Limb", &TypeRecords::Animation, 0, "m_Enabled", false) });
    struct Case
    {
        const char* name;
        float limbY;
        uint32_t positions;
    };
    // The root's animated position takes one slot and the limb's constant a second one when the
    // pose differs. The missing path never adds a third: it is dropped although no pose value
    // could match its 9s.
    for (const Case& c : { Case{ "the pose holds the constant", 0.5f, 1 }, Case{ "the pose differs", 0.6f, 2 } })
    {
        SCOPED_TRACE(c.name);
        // Changed before the bindings are made, since they read their defaults and compare the
        // constants with the pose at that point.
        pose.pose.m_X.Get()[2].t = motus::float4{ 0, c.limbY, 0, 0 };
        DestroyAnimatorBindings(m_Bindings, m_Allocator);
        m_Bindings = CreateOptimizedAnimatorBindings(hand.set, Tr(m_Root), m_Avatar, *exposed, true, m_Allocator);
        ASSERT_NE(nullptr, m_Bindings);
        EXPECT_EQ(0u, m_Bindings->transformBindingCount) << "no transform is bound";
        const motus::ValueArray& defaults = *m_Bindings->valueBinding->defaultValues;
        ASSERT_EQ(c.positions, defaults.m_PositionCount);
        EXPECT_EQ(11, m_Bindings->changeMask);
        EXPECT_EQ(0, m_Bindings->rootPositionIndex);
        const motus::SkeletonValueBinding* slots = m_Bindings->valueBinding->nodeSlots;
        // The slots are indexed by skeleton node and hold an index within the value type, or -1
        // when nothing drives that value.
        EXPECT_EQ(0, slots[0].m_Position);
        EXPECT_EQ(0, slots[1].m_Scale);
        EXPECT_EQ(c.positions == 2 ? 1 : -1, slots[2].m_Position);
        EXPECT_EQ(2.0f, defaults.m_ScaleValues.Get()[0][1]) << "from the avatar's pose";
        if (c.positions == 2)
        {
            // The default is the pose's 0.6, not the 0.5 of the constant.
            EXPECT_EQ(c.limbY, defaults.m_PositionValues.Get()[1][1]);
        }
        // The limb's property binds on a, the first object standing for it.
        EXPECT_EQ(m_Animation, m_Bindings->floatCurves[0].targetObject);
        // Both nodes lie below the scaled pelvis.
        ASSERT_EQ(3u, m_Bindings->exposedCount);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(1, m_Bindings->exposedScaleFlags[i]) << i;
    }
    // Destroyed here rather than in TearDown, while the exposed transforms and the avatar's local
    // arrays still exist. The pointer is then cleared so that TearDown does not destroy the
    // bindings a second time.
    DestroyAnimatorBindings(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
    DestroyExposedTransforms(exposed, m_Allocator);
}
}
