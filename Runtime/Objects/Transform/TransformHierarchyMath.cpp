// World values of a node, computed by walking parent indices inside its
// hierarchy; the conversions back into a node's space walk from the root down.
#include <cmath>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
// A node and its ancestors, the node first and the root last.
class NodeChain
{
public:
    // Walks the parent links twice, once to learn the length and once to store the indices. A node
    // of -1 gives an empty chain.
    NodeChain(const TransformHierarchy& hierarchy, int32_t node)
        : m_Nodes(m_Inline), m_Size(0)
    {
        int32_t depth = 0;
        for (int32_t current = node; current != -1; current = hierarchy.m_ParentIndex[current])
            ++depth;
        // Up to 64 levels stay in the inline array; a chain of 65 or more takes a temporary heap
        // block instead.
        if (depth > kInlineCount)
            m_Nodes = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * size_t(depth), alignof(int32_t), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        for (int32_t current = node; current != -1; current = hierarchy.m_ParentIndex[current])
            m_Nodes[m_Size++] = current;
    }
    ~NodeChain()
    {
        // The pointer itself tells who owns the storage: only a chain that left the inline array
        // has a block to free.
        if (m_Nodes != m_Inline)
            FreeWithLabel(m_Nodes, kMemTempAlloc);
    }
    // A copied chain would point into the other object's inline array or free the same block
    // twice.
    NodeChain(const NodeChain&) = delete;
    NodeChain& operator=(const NodeChain&) = delete;

    int32_t size() const { return m_Size; }
    int32_t operator[](int32_t i) const { return m_Nodes[i]; }

private:
    static constexpr int32_t kInlineCount = 64;
    int32_t m_Inline[kInlineCount];
    int32_t* m_Nodes;
    int32_t m_Size;
};

Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// Components whose scale is strictly negative change sign (-0 does not count).
Vector3f NegateWhereNegative(const Vector3f& v, const Vector3f& scale)
{
    return Vector3f(scale.x < 0.0f ? -v.x : v.x, scale.y < 0.0f ? -v.y : v.y, scale.z < 0.0f ? -v.z : v.z);
}

// R(q) * diag(s).
Matrix3x3f RotationScale(const Quaternionf& q, const Vector3f& s)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    // Scaling whole columns puts the scale to the right of the rotation, so a vector is scaled
    // first and rotated second.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= s[column];
    return m;
}

// diag(1 / s') * R(q)^T.
Matrix3x3f InverseRotationScale(const Quaternionf& q, const Vector3f& s)
{
    const Vector3f inverseScale = TransformMath::SafeInverseScale(s);
    Matrix3x3f r;
    QuaternionToMatrix(q, r);
    Matrix3x3f m;
    // Reading r with row and column swapped gives the transpose, which is the inverse of a
    // rotation. The scale divides rows here, not columns, since the inverse rotates back first and
    // unscales last.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = inverseScale[row] * r.Get(column, row);
    return m;
}

Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
    // Works on a copy, so callers may assign the product back to one of its own factors.
    Matrix3x3f result = a;
    result *= b;
    return result;
}

Matrix4x4f InverseTRS(const LocalTRS& trs)
{
    const Matrix3x3f m = InverseRotationScale(trs.rotation, trs.scale);
    Matrix4x4f result(m);
    // The inverse of p = M * x + t is M^-1 * p - M^-1 * t, so the translation has to go through
    // the inverse matrix as well. With no rotation, scale 2 and position 3 on x this column holds
    // -1.5, and 5 maps to 2.5 - 1.5 = 1.
    const Vector3f translation = -m.MultiplyVector3(trs.position);
    result.Get(0, 3) = translation.x;
    result.Get(1, 3) = translation.y;
    result.Get(2, 3) = translation.z;
    return result;
}

// Rules 9 and 12 over a chain, from the root down to its first entry.
void InverseThroughChain(const TransformHierarchy& h, const NodeChain& chain, Vector3f* position, Quaternionf* rotation)
{
    // The root was applied last on the way to world space, so it has to be undone first; that is
    // why the chain is read backwards.
    for (int32_t i = chain.size() - 1; i >= 0; --i)
    {
        const LocalTRS& trs = h.m_LocalTRS[chain[i]];
        const Quaternionf inverse = Conjugate(trs.rotation);
        // Undoes one level in reverse order: translation, rotation, scale. A parent at x = 1 with
        // scale 2 and no rotation turns 5 into (5 - 1) / 2 = 2.
        if (position != nullptr)
            *position = Scale(TransformMath::RotateVector(inverse, *position - trs.position), TransformMath::SafeInverseScale(trs.scale));
        // Going up, the mirror is applied before the parent's rotation, so here it comes after the
        // inverse rotation. Mirroring twice with the same signs gives back the input, so the same
        // function undoes it.
        if (rotation != nullptr)
            *rotation = TransformMath::MirrorRotation(trs.scale, inverse * *rotation);
    }
}
}

namespace TransformMath
{
Vector3f RotateVector(const Quaternionf& q, const Vector3f& v)
{
    // Rotates without building a matrix and expects a unit quaternion. For 90 degrees about z and
    // v = (1, 0, 0), t is about (0, 1.414, 0), the w term adds (0, 1, 0) and the last cross
    // product adds (-1, 0, 0), giving (0, 1, 0).
    const Vector3f axis(q.x, q.y, q.z);
    const Vector3f t = Cross(axis, v) * 2.0f;
    return v + t * q.w + Cross(axis, t);
}

Quaternionf MirrorRotation(const Vector3f& scale, const Quaternionf& q)
{
    // Each component flips when the signs of the other two axes differ. With only x negative, y
    // and z flip; with all three negative nothing changes. signbit also counts -0 as negative,
    // unlike NegateWhereNegative.
    const bool sx = std::signbit(scale.x), sy = std::signbit(scale.y), sz = std::signbit(scale.z);
    return Quaternionf(sy != sz ? -q.x : q.x, sx != sz ? -q.y : q.y, sx != sy ? -q.z : q.z, q.w);
}

Quaternionf NormalizeRotation(const Quaternionf& q)
{
    const float squaredLength = Dot(q, q);
    // Written as a negated comparison so that NaN lands here too and yields the identity, as do
    // lengths too small to divide by.
    if (!(squaredLength > 1e-30f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q * (1.0f / std::sqrt(squaredLength));
}

Vector3f SafeInverseScale(const Vector3f& scale)
{
    Vector3f result;
    // An axis scaled to almost nothing is treated as scale 1 instead of dividing by zero: (2, 0,
    // -4) gives (0.5, 1, -0.25).
    for (int i = 0; i < 3; ++i)
        result[i] = 1.0f / (std::fabs(scale[i]) < 1e-9f ? 1.0f : scale[i]);
    return result;
}

Vector3f GetWorldPosition(const TransformHierarchy& h, int32_t node)
{
    // Starts from the node's own position and goes straight to the parent, since a node's own
    // rotation and scale do not move its origin. Local x = 1 under an unrotated parent at 3 with
    // scale 2 gives 3 + 2 * 1 = 5.
    Vector3f position = h.m_LocalTRS[node].position;
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
    {
        const LocalTRS& trs = h.m_LocalTRS[a];
        position = trs.position + RotateVector(trs.rotation, Scale(trs.scale, position));
    }
    return position;
}

Quaternionf GetWorldRotation(const TransformHierarchy& h, int32_t node)
{
    Quaternionf rotation = h.m_LocalTRS[node].rotation;
    // An ancestor's negative scale mirrors everything below it, so the rotation gathered so far is
    // mirrored before that ancestor's own rotation is applied.
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
        rotation = h.m_LocalTRS[a].rotation * MirrorRotation(h.m_LocalTRS[a].scale, rotation);
    return rotation;
}

void GetWorldPositionAndRotation(const TransformHierarchy& h, int32_t node, Vector3f& position, Quaternionf& rotation)
{
    position = h.m_LocalTRS[node].position;
    rotation = h.m_LocalTRS[node].rotation;
    // One walk serves both results; each step must match those of GetWorldPosition and
    // GetWorldRotation, or the combined call would disagree with the single ones.
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
    {
        const LocalTRS& trs = h.m_LocalTRS[a];
        position = trs.position + RotateVector(trs.rotation, Scale(trs.scale, position));
        rotation = trs.rotation * MirrorRotation(trs.scale, rotation);
    }
}

Matrix3x3f GetWorldScale(const TransformHierarchy& h, int32_t node)
{
    Matrix3x3f m = RotationScale(h.m_LocalTRS[node].rotation, h.m_LocalTRS[node].scale);
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
        m = Multiply(RotationScale(h.m_LocalTRS[a].rotation, h.m_LocalTRS[a].scale), m);
    // Taking the world rotation off the left leaves a full matrix, not three factors: a rotated
    // child under an unevenly scaled parent keeps shear in the off-diagonal cells.
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetWorldRotation(h, node)), inverseRotation);
    return Multiply(inverseRotation, m);
}

void CalculateLocalToWorldMatrix(const TransformHierarchy& h, int32_t node, Matrix4x4f& out)
{
    const LocalTRS& own = h.m_LocalTRS[node];
    out.SetTRS(own.position, own.rotation, own.scale);
    Matrix4x4f level;
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
    {
        const LocalTRS& trs = h.m_LocalTRS[a];
        level.SetTRS(trs.position, trs.rotation, trs.scale);
        MultiplyMatrices3x4(level, out, out);
    }
}

void CalculateWorldToLocalMatrix(const TransformHierarchy& h, int32_t node, Matrix4x4f& out)
{
    out = InverseTRS(h.m_LocalTRS[node]);
    // Each ancestor's inverse is added on the right, so the root's inverse acts on a point first.
    // This lets the product grow from the node upwards without a NodeChain.
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
        MultiplyMatrices3x4(out, InverseTRS(h.m_LocalTRS[a]), out);
}

Vector3f TransformPoint(const TransformHierarchy& h, int32_t node, const Vector3f& point)
{
    Vector3f v = point;
    // Begins at the node itself, unlike GetWorldPosition, because the point lies in the node's own
    // space. The point (0, 0, 0) therefore comes out as the node's world position.
    for (int32_t level = node; level != -1; level = h.m_ParentIndex[level])
    {
        const LocalTRS& trs = h.m_LocalTRS[level];
        v = trs.position + RotateVector(trs.rotation, Scale(trs.scale, v));
    }
    return v;
}

Vector3f InverseTransformPoint(const TransformHierarchy& h, int32_t node, const Vector3f& point)
{
    const NodeChain chain(h, node);
    Vector3f v = point;
    InverseThroughChain(h, chain, &v, nullptr);
    return v;
}

Vector3f TransformDirection(const TransformHierarchy& h, int32_t node, const Vector3f& direction)
{
    Vector3f d = RotateVector(h.m_LocalTRS[node].rotation, direction);
    // Ancestors contribute their rotation and the sign of their scale but not its size, so the
    // length of the direction is kept. The node's own scale is left out altogether.
    for (int32_t a = h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
        d = RotateVector(h.m_LocalTRS[a].rotation, NegateWhereNegative(d, h.m_LocalTRS[a].scale));
    return d;
}

Vector3f InverseTransformDirection(const TransformHierarchy& h, int32_t node, const Vector3f& direction)
{
    const NodeChain chain(h, node);
    Vector3f d = direction;
    for (int32_t i = chain.size() - 1; i >= 0; --i)
    {
        const LocalTRS& trs = h.m_LocalTRS[chain[i]];
        d = RotateVector(Conjugate(trs.rotation), d);
        // Entry 0 is the node itself, whose scale signs TransformDirection does not apply, so they
        // must not be undone here.
        if (i != 0)
            d = NegateWhereNegative(d, trs.scale);
    }
    return d;
}

Quaternionf InverseTransformRotation(const TransformHierarchy& h, int32_t node, const Quaternionf& rotation)
{
    const NodeChain chain(h, node);
    Quaternionf q = rotation;
    InverseThroughChain(h, chain, nullptr, &q);
    return q;
}

void WorldToLocalPositionAndRotation(const TransformHierarchy& h, int32_t node, Vector3f& position, Quaternionf& rotation)
{
    // Node 0 is the root and has no parent space, so its world values already are its local ones.
    if (node == 0)
        return;
    // The chain starts at the parent, since the result is expressed in the parent's space and the
    // node's own values must not take part.
    const NodeChain chain(h, h.m_ParentIndex[node]);
    InverseThroughChain(h, chain, &position, &rotation);
}

bool SetGlobalTRS(TransformHierarchy& h, int32_t node, const Vector3f& position, const Quaternionf& rotation, const Matrix3x3f& scale)
{
    Vector3f localPosition = position;
    Quaternionf localRotation = rotation;
    WorldToLocalPositionAndRotation(h, node, localPosition, localRotation);
    localRotation = NormalizeRotation(localRotation);

    LocalTRS& trs = h.m_LocalTRS[node];
    // Both comparisons must be made before the fields are overwritten, as they decide the marking
    // and the return value.
    const bool positionChanged = !(trs.position == localPosition);
    const bool rotationChanged = !(trs.rotation == localRotation);
    trs.position = localPosition;
    trs.rotation = localRotation;
    if (positionChanged || rotationChanged)
        TransformHierarchy::MarkSubtree(h, node, TransformHierarchy::SystemsFor(h, rotationChanged, false));

    // W^-1 = diag(1/s'_p) R(q_p)^T diag(1/s'_g) R(q_g)^T ..., parent first.
    Matrix3x3f worldInverse = Matrix3x3f::identity;
    // Multiplies the ancestors' inverses from the parent up to the root. It stays the identity for
    // the root node.
    for (int32_t a = node == 0 ? -1 : h.m_ParentIndex[node]; a != -1; a = h.m_ParentIndex[a])
        worldInverse = Multiply(worldInverse, InverseRotationScale(h.m_LocalTRS[a].rotation, h.m_LocalTRS[a].scale));
    Matrix3x3f worldRotation, localInverseRotation;
    QuaternionToMatrix(rotation, worldRotation);
    QuaternionToMatrix(Conjugate(localRotation), localInverseRotation);
    // Solves for the node's own scale: the world rotation times the given scale is the wanted
    // world matrix, and the parent's inverse and the local inverse rotation are then taken off its
    // left. Under an unrotated parent of scale 2, a diagonal of 6 becomes 3.
    const Matrix3x3f local = Multiply(Multiply(Multiply(localInverseRotation, worldInverse), worldRotation), scale);
    // A local scale has three factors only, so the off-diagonal cells are dropped; shear asked for
    // in the input is not reproduced exactly.
    const Vector3f localScale(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));

    const bool scaleChanged = !(trs.scale == localScale);
    if (scaleChanged)
    {
        trs.scale = localScale;
        // The type depends on the scale alone, so it is recomputed in this branch only, and before
        // the subtree is marked.
        h.m_TransformType[node] = TransformHierarchy::ComputeLocalTransformType(localScale);
        TransformHierarchy::MarkSubtree(h, node, TransformHierarchy::SystemsFor(h, true, true));
    }
    return positionChanged || rotationChanged || scaleChanged;
}
}
