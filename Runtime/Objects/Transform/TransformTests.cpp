// Local and world values, setters and change notification of transforms.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// TEST_F uses the fixture's name as the suite name, so this alias makes the tests below report as
// TransformTest.
typedef TransformTestBase TransformTest;

// Half-angle form: axis (0, 0, 1) and angle 0.5 give s = sin(0.25), about 0.247, and the
// quaternion (0, 0, 0.247, 0.969). The axis is normalised first, so callers may pass any length
// but zero, such as (1, 2, 3).
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    const Vector3f n = Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
}

// The reference: TRS matrices multiplied up the m_Father pointers.
Matrix4x4f ReferenceLocalToWorld(const Transform& transform)
{
    Matrix4x4f result = Matrix4x4f::identity;
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent())
    {
        Matrix4x4f level;
        level.SetTRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
        // The ancestor goes on the left, so a child c under a parent p ends as p * c and a point
        // meets the child's matrix first. result is both right operand and output here.
        MultiplyMatrices4x4(level, result, result);
    }
    return result;
}

// Multiplies rotations only and leaves scale out, so it is a valid reference only while no
// ancestor has a negative scale; a mirroring parent also alters the child's world rotation.
Matrix3x3f ReferenceWorldRotation(const Transform& transform)
{
    Matrix3x3f result = Matrix3x3f::identity;
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent())
    {
        Matrix3x3f level;
        QuaternionToMatrix(t->GetLocalRotation(), level);
        // The product is built in level and copied back, which keeps the ancestor as the left
        // factor; multiplying into result instead would reverse the order.
        level *= result;
        result = level;
    }
    return result;
}

// Comparing rotations as matrices removes the sign ambiguity: q and -q are the same rotation and
// give the same matrix.
Matrix3x3f RotationMatrix(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m;
}
}

TEST_F(TransformTest, WorldValuesOfARandomTreeMatchTheProductOfTRSMatrices)
{
    Rand random(20240611);
    std::vector<Transform*> nodes;
    nodes.push_back(&Make("root"));
    // The parent is drawn from the nodes made so far, so it exists before its child and nodes[0]
    // stays the only root. Building that root therefore covers all 40 nodes.
    for (int i = 1; i < 40; ++i)
        nodes.push_back(&Make("node", nodes[random.Get() % nodes.size()]));
    Build(*nodes[0]);
    // The axis gets a z of at least 0.1 and so cannot have zero length, and scales from 0.5 to 1.5
    // keep each matrix invertible for the round trips below.
    for (Transform* t : nodes)
    {
        // Positive scales: the world rotation is then the product of the rotations.
        const Vector3f axis(random.RangeFloat(-1.0f, 1.0f), random.RangeFloat(-1.0f, 1.0f), random.RangeFloat(0.1f, 1.0f));
        t->SetLocalTRS(Vector3f(random.RangeFloat(-5.0f, 5.0f), random.RangeFloat(-5.0f, 5.0f), random.RangeFloat(-5.0f, 5.0f)),
            AxisAngle(axis, random.RangeFloat(-3.0f, 3.0f)),
            Vector3f(random.RangeFloat(0.5f, 1.5f), random.RangeFloat(0.5f, 1.5f), random.RangeFloat(0.5f, 1.5f)));
    }

    const Vector3f point(0.25f, -1.5f, 2.0f);
    for (Transform* t : nodes)
    {
        const Matrix4x4f reference = ReferenceLocalToWorld(*t);
        // Rounding errors add up with each level, so the tolerance grows with depth: a GetDepth of
        // 3 allows 0.004.
        const float tolerance = 1e-3f * (1.0f + t->GetDepth());
        EXPECT_TRUE(MatricesNear(reference, t->GetLocalToWorldMatrix(), tolerance));
        EXPECT_TRUE(VectorsNear(reference.GetPosition(), t->GetPosition(), tolerance));
        EXPECT_TRUE(VectorsNear(reference.MultiplyPoint3(point), t->TransformPoint(point), tolerance));
        EXPECT_TRUE(MatricesNear(ReferenceWorldRotation(*t), RotationMatrix(t->GetRotation()), 1e-4f * (1.0f + t->GetDepth())));
        EXPECT_TRUE(VectorsNear(point, t->InverseTransformPoint(t->TransformPoint(point)), tolerance));
        Matrix4x4f roundTrip;
        // World-to-local is checked against the reference rather than against the transform's own
        // local-to-world matrix, so an error shared by both getters can't cancel out.
        MultiplyMatrices4x4(t->GetWorldToLocalMatrix(), reference, roundTrip);
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, roundTrip, tolerance));
        const Vector3f direction(0.0f, 0.6f, 0.8f);
        EXPECT_TRUE(VectorsNear(direction, t->InverseTransformDirection(t->TransformDirection(direction)), 1e-4f));
    }

    // World setters land where asked, whatever the ancestors.
    for (int i = 0; i < 10; ++i)
    {
        // The same node may be drawn again, and moving an ancestor shifts nodes placed earlier.
        // Each placement is therefore checked right after its own call and not once at the end.
        Transform& t = *nodes[random.Get() % nodes.size()];
        const Vector3f position(random.RangeFloat(-5.0f, 5.0f), random.RangeFloat(-5.0f, 5.0f), random.RangeFloat(-5.0f, 5.0f));
        const Quaternionf rotation = AxisAngle(Vector3f(1.0f, 2.0f, 3.0f), random.RangeFloat(-3.0f, 3.0f));
        t.SetPositionAndRotation(position, rotation);
        EXPECT_TRUE(VectorsNear(position, t.GetPosition(), 1e-3f));
        EXPECT_TRUE(SameRotation(rotation, t.GetRotation(), 1e-4f));
    }
}

// The comparison is exact. Near 1.0e7 neighbouring floats lie 1 apart, so a root position that
// took a detour through matrix arithmetic could come back rounded.
TEST_F(TransformTest, RootStoresWorldValuesAsGiven)
{
    Transform& root = Make("root");
    Build(root);
    const Vector3f position(1.0e7f, -3.25f, 0.1f);
    root.SetPosition(position);
    EXPECT_EQ(position, root.GetLocalPosition());
    EXPECT_EQ(position, root.GetPosition());
}

TEST_F(TransformTest, SettersChangeOnlyOnDifferentValues)
{
    Transform& root = Make("root");
    Build(root);
    TransformChangeRecorder& recorder = Record(root);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Vector3f first;
        Vector3f second;
        bool secondChanges;
    };
    // The rows pin down comparison by float value, not by bits: -0 equals 0 and changes nothing,
    // while NaN is unequal to itself and counts as a change each time. A bitwise comparison would
    // turn both of these results round.
    const Case cases[] = {
        { Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 2.0f, 3.0f), false },
        { Vector3f(0.0f, 0.0f, 0.0f), Vector3f(-0.0f, 0.0f, -0.0f), false },
        { Vector3f(nan, 0.0f, 0.0f), Vector3f(nan, 0.0f, 0.0f), true },
    };
    for (const Case& c : cases)
    {
        root.SetLocalPosition(c.first);
        // The first assignment may itself count as a change, so the flag and the recorder are
        // cleared after it and only the second one is measured.
        root.SetHasChanged(false);
        recorder.received.clear();
        root.SetLocalPosition(c.second);
        EXPECT_EQ(c.secondChanges, root.GetHasChanged());
        EXPECT_EQ(c.secondChanges ? 1u : 0u, recorder.received.size());
    }
}

TEST_F(TransformTest, DegenerateRotationsAreStoredAsIdentity)
{
    Transform& root = Make("root");
    Build(root);
    TransformChangeRecorder& recorder = Record(root);
    // Turned away from the identity first, so that storing the identity for the zero quaternion is
    // a real change and sends one message. The recorder isn't cleared after that, so the count
    // staying at 1 shows that the second call sent nothing.
    root.SetLocalRotation(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 1.0f));
    recorder.received.clear();
    root.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), root.GetLocalRotation());
    EXPECT_EQ(1u, recorder.received.size());
    // (0, 0, 0, 2) normalises to the identity already stored: no change.
    root.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), root.GetLocalRotation());
    EXPECT_EQ(1u, recorder.received.size());
}

// A parent scale of (-1, 1, 1) mirrors x. Seen through that mirror, a turn about x keeps its sense
// while turns about y and z reverse, so the child's quaternion keeps x and w and has y and z
// negated before the parent's rotation is applied.
TEST_F(TransformTest, NegativeParentScaleMirrorsChildRotationAndDirection)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Build(parent);
    const Quaternionf parentRotation = AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    const Quaternionf childRotation = AxisAngle(Vector3f(1.0f, 1.0f, 0.5f), 0.8f);
    parent.SetLocalRotation(parentRotation);
    parent.SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    child.SetLocalRotation(childRotation);

    // Read back instead of reusing childRotation: the setter normalises, so the stored value may
    // differ in its last bits, and the comparisons below allow only a few units of float rounding.
    const Quaternionf stored = child.GetLocalRotation();
    const Quaternionf mirrored(stored.x, -stored.y, -stored.z, stored.w);
    const Quaternionf expected = parent.GetLocalRotation() * mirrored;
    const Quaternionf world = child.GetRotation();
    EXPECT_FLOAT_EQ(expected.x, world.x);
    EXPECT_FLOAT_EQ(expected.y, world.y);
    EXPECT_FLOAT_EQ(expected.z, world.z);
    EXPECT_FLOAT_EQ(expected.w, world.w);

    // The order matters: the child's own rotation, then the parent's mirroring of x, then the
    // parent's rotation.
    Vector3f direction = TransformMath::RotateVector(stored, Vector3f(0.3f, 0.4f, 0.5f));
    direction.x = -direction.x;
    EXPECT_TRUE(VectorsNear(TransformMath::RotateVector(parent.GetLocalRotation(), direction), child.TransformDirection(Vector3f(0.3f, 0.4f, 0.5f)), 1e-5f));
}

TEST_F(TransformTest, ZeroParentScaleIsTreatedAsOneWhenInverting)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Build(parent);
    parent.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    parent.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

    // Traced: (5, 5, 5) less the position (1, 2, 3) is (4, 3, 2). Dividing by the scale (0, 1, 1),
    // with the 0 taken as 1, leaves it unchanged. The matrix follows the same rule: 1 on the x
    // diagonal and -1 as the x offset.
    EXPECT_TRUE(VectorsNear(Vector3f(4.0f, 3.0f, 2.0f), parent.InverseTransformPoint(Vector3f(5.0f, 5.0f, 5.0f)), 1e-6f));
    const Matrix4x4f worldToLocal = parent.GetWorldToLocalMatrix();
    EXPECT_FLOAT_EQ(1.0f, worldToLocal.Get(0, 0));
    EXPECT_FLOAT_EQ(-1.0f, worldToLocal.Get(0, 3));
    // The replacement applies to inverting only; going forward, the zero stays in the child's
    // world scale. The child's inverse must still be finite in x, the axis where a plain division
    // by zero would give infinity or NaN.
    EXPECT_TRUE(VectorsNear(Vector3f(0.0f, 1.0f, 1.0f), child.GetWorldScaleLossy(), 1e-6f));
    EXPECT_TRUE(std::isfinite(child.InverseTransformPoint(Vector3f(1.0f, 1.0f, 1.0f)).x));
}

TEST_F(TransformTest, TransformTypes)
{
    struct Case
    {
        Vector3f scale;
        uint32_t type;
    };
    // A scale of 1.00005 is close enough to 1 to count as identity. Three equal negative
    // components are not uniform, and their three signs make an odd number. -0 counts as negative
    // too, so the sign bit decides and not a comparison with zero.
    const Case cases[] = {
        { Vector3f(1.0f, 1.0f, 1.0f), kScaleIdentity },
        { Vector3f(2.0f, 2.0f, 2.0f), kScaleUniform },
        { Vector3f(1.0f, 1.0f, 1.00005f), kScaleIdentity },
        { Vector3f(1.0f, 2.0f, 1.0f), kScaleNonUniform },
        { Vector3f(-1.0f, -1.0f, -1.0f), kScaleNonUniform | kScaleOddNegative },
        { Vector3f(-0.0f, 1.0f, 1.0f), kScaleNonUniform | kScaleOddNegative },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, TransformHierarchy::ComputeLocalTransformType(c.scale)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;

    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Build(parent);
    parent.SetLocalScale(Vector3f(-1.0f, -1.0f, -1.0f));
    // Odd signs cancel in pairs along the ancestors: parent and child are both odd here, so the
    // child's combined type has no odd flag. With a positive child scale below, the parent's odd
    // flag comes through, and its non-uniform flag outweighs the child's uniform scale.
    child.SetLocalScale(Vector3f(-2.0f, -2.0f, -2.0f));
    EXPECT_EQ(uint32_t(kScaleNonUniform), child.GetTransformType());
    child.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(uint32_t(kScaleNonUniform | kScaleOddNegative), child.GetTransformType());
}

TEST_F(TransformTest, RotateAround)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Build(parent);
    parent.SetLocalRotation(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 0.7f));
    parent.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    child.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    child.SetLocalRotation(AxisAngle(Vector3f(1.0f, 0.0f, 0.0f), 0.3f));
    const Quaternionf before = child.GetLocalRotation();
    const Vector3f position = child.GetPosition();

    // A zero axis only converts the world rotation back into the parent's space.
    const Quaternionf reconverted = TransformMath::NormalizeRotation(
        TransformMath::InverseTransformRotation(*parent.GetHierarchyInternal(), 0, child.GetRotation()));
    child.RotateAround(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(SameRotation(before, child.GetLocalRotation(), 1e-6f));
    EXPECT_EQ(reconverted, child.GetLocalRotation());

    const Quaternionf world = child.GetRotation();
    // The axis has length 3 and must turn the child by 0.5 all the same, so its length has no
    // influence. The turn multiplies the world rotation from the left, which makes it a turn about
    // the world axis, and the position stays where it was before both calls.
    child.RotateAround(Vector3f(0.0f, 0.0f, 3.0f), 0.5f);
    EXPECT_TRUE(SameRotation(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.5f) * world, child.GetRotation(), 1e-5f));
    EXPECT_TRUE(VectorsNear(position, child.GetPosition(), 1e-6f));
}

TEST_F(TransformTest, SendTransformChangedGathersBitsOverTheSubtree)
{
    Transform& parent = Make("parent");
    Transform& clean = Make("clean", &parent);
    Transform& rotated = Make("rotated", &parent);
    Transform& silent = Make("silent", &parent);
    Build(parent);
    TransformChangeRecorder& parentRecorder = Record(parent);
    TransformChangeRecorder& cleanRecorder = Record(clean);
    TransformChangeRecorder& rotatedRecorder = Record(rotated);
    // This setter sends nothing but leaves its change bit pending in the node's flags, ready for
    // the next send to pick up.
    rotated.SetLocalRotationWithoutNotification(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 0.2f));

    parent.SendTransformChanged(kPositionChanged);
    // The parent gets the position bit alone. The child with a pending rotation gets that bit
    // joined with its own, 0x01 | 0x02 = 0x03, while the child with nothing pending gets 0x11.
    EXPECT_EQ(std::vector<uint32_t>{ 0x01 }, parentRecorder.received);
    EXPECT_EQ(std::vector<uint32_t>{ 0x11 }, cleanRecorder.received);
    EXPECT_EQ(std::vector<uint32_t>{ 0x03 }, rotatedRecorder.received);
    const TransformHierarchy& hierarchy = *parent.GetHierarchyInternal();
    // Sending uses up the pending bits. m_SubtreeSize[0] is 4, so slots 0 to 3 are checked, which
    // takes in the node that has no recorder.
    for (uint32_t node = 0; node < hierarchy.m_SubtreeSize[0]; ++node)
        EXPECT_EQ(0, hierarchy.m_ChangeFlags[node]) << node;
    // The node without a handler wants no message.
    EXPECT_FALSE(hierarchy.GetWantsChangeMessage(silent.GetHierarchyIndexInternal()));
}

TEST_F(TransformTest, AwakeAfterLoadInDefaultModeRewritesAndAnnounces)
{
    Transform& root = Make("root");
    Build(root);
    TransformChangeRecorder& recorder = Record(root);
    // Moved away from the origin first, so that reading zero at the end proves the reset took
    // effect. Reset and the awake call together must send exactly one message, whose bits are
    // compared as a whole.
    root.SetLocalPosition(Vector3f(5.0f, 5.0f, 5.0f));
    recorder.received.clear();
    root.Reset();
    root.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), root.GetLocalPosition());
    EXPECT_EQ(std::vector<uint32_t>{ 0x10B }, recorder.received);
}

TEST_F(TransformTest, HasChangedAloneNeverQueuesTheHierarchy)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Build(parent);
    // The flag is already set on a freshly built transform, so both flags are cleared before the
    // change under test.
    EXPECT_TRUE(child.GetHasChanged());
    parent.SetHasChanged(false);
    child.SetHasChanged(false);

    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(parent.GetHasChanged());
    EXPECT_TRUE(child.GetHasChanged());
    // -1 means not queued. The scale change reaches the child's flag as well, but the has-changed
    // system alone is no reason to queue the hierarchy.
    EXPECT_EQ(-1, parent.GetHierarchyInternal()->m_QueueIndex);
}

TEST(TransformChangeDispatchTest, RegistersUpTo32Systems)
{
    TransformChangeDispatch dispatch;
    // A new dispatch already holds the has-changed system at index 0, which is why the mask for
    // scale is 1 and only 31 more systems fit, at indices 1 to 31.
    EXPECT_EQ(0, dispatch.GetHasChangedSystem());
    EXPECT_EQ(1u, dispatch.GetSystemsInterestedInKinds(kChangeKindScale));
    for (int32_t expected = 1; expected < TransformChangeDispatch::kMaxSystems; ++expected)
        EXPECT_EQ(expected, dispatch.RegisterSystem(kChangeKindRotation));
    LogCapture log;
    EXPECT_EQ(-1, dispatch.RegisterSystem(kChangeKindPosition));
    log.ExpectMessage("Only up to 32 systems are supported in TransformChangeDispatch", kLogTypeError);
    // All 32 bits are set: the 31 systems registered for rotation and the has-changed system in
    // bit 0. That system has no interest in kChangeKindOther, so its mask is 0.
    EXPECT_EQ(0xFFFFFFFFu, dispatch.GetSystemsInterestedInKinds(kChangeKindRotation));
    EXPECT_EQ(0u, dispatch.GetSystemsInterestedInKinds(kChangeKindOther));
}

TEST(TransformChangeDispatchTest, QueueKeepsIndicesWhenHierarchiesLeave)
{
    TransformChangeDispatch dispatch;
    const int32_t system = dispatch.RegisterSystem(kChangeKindPosition);
    TransformHierarchy* hierarchies[3];
    for (TransformHierarchy*& h : hierarchies)
        h = TransformHierarchy::Create(1);
    // With only the has-changed bit pending, queueing has no effect. The loop below adds a real
    // system's bit and queues each hierarchy twice, yet the queue grows by one for each.
    hierarchies[0]->m_PendingSystems = 1u << dispatch.GetHasChangedSystem();
    dispatch.QueueHierarchy(*hierarchies[0]);
    EXPECT_EQ(-1, hierarchies[0]->m_QueueIndex);
    for (TransformHierarchy* h : hierarchies)
    {
        h->m_PendingSystems |= 1u << system;
        dispatch.QueueHierarchy(*h);
        dispatch.QueueHierarchy(*h);
    }
    EXPECT_EQ(3u, dispatch.GetQueueSize());
    // Leaving from the front moves the last entry into the gap: hierarchies[2] goes from index 2
    // to 0 and its m_QueueIndex must follow.
    dispatch.DequeueHierarchy(*hierarchies[0]);
    EXPECT_EQ(-1, hierarchies[0]->m_QueueIndex);
    EXPECT_EQ(0, hierarchies[2]->m_QueueIndex);
    EXPECT_EQ(hierarchies[2], dispatch.GetQueuedHierarchy(0));
    EXPECT_EQ(2u, dispatch.GetQueueSize());
    for (TransformHierarchy* h : hierarchies)
    {
        // hierarchies[0] has left already, so this also covers dequeuing one that isn't queued.
        // Each leaves before it is destroyed, or the queue would keep a pointer to freed memory.
        dispatch.DequeueHierarchy(*h);
        TransformHierarchy::Destroy(h);
    }
    EXPECT_EQ(0u, dispatch.GetQueueSize());
}
