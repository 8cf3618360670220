// The repair of a transform's serialized values and links right after
// reading, before its tree's hierarchy is built.
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformLinkRepair.h"

namespace
{
// Infinite and NaN components (all exponent bits set) become 0.
void ClearNonFinite(float& component)
{
    if (!std::isfinite(component))
        component = 0.0f;
}

void ClearNonFinite(Vector3f& v)
{
    ClearNonFinite(v.x);
    ClearNonFinite(v.y);
    ClearNonFinite(v.z);
}

// Whether the m_Father walk from the transform comes back to it. Bounded on
// any chain: a ring that does not pass through the transform is detected
// by the slow walker meeting the fast one.
bool ClosesParentCycle(const Transform& transform)
{
    const Transform* slow = &transform;
    const Transform* fast = &transform;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            fast = fast->GetParent();
            if (fast == nullptr)
                return false;
            if (fast == &transform)
                return true;
        }
        slow = slow->GetParent();
        if (slow == fast)
            return false;
    }
}
}

void Transform::CheckConsistency()
{
    Tarvo::Component::CheckConsistency();

    ClearNonFinite(m_LocalRotation.x);
    ClearNonFinite(m_LocalRotation.y);
    ClearNonFinite(m_LocalRotation.z);
    ClearNonFinite(m_LocalRotation.w);
    ClearNonFinite(m_LocalPosition);
    ClearNonFinite(m_LocalScale);
    const Quaternionf& q = m_LocalRotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 1e-5f)
        m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    else
        m_LocalRotation = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);

    // A ring of father links would make every walk up endless; this
    // transform's own link is cut when it lies on one. The other members
    // of the ring are then on a chain that ends here.
    if (m_Father != nullptr && ClosesParentCycle(*this))
        CutParentLink(*this);

    if (m_Father != nullptr && m_Father->FindChildSlot(*this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            ErrorString("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            EraseChildAt(m_Children, i);
            continue;
        }
        if (child->m_Father != this)
        {
            EraseChildAt(m_Children, i);
            ErrorString("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool removed = false;
        for (size_t j = m_Children.size(); j-- > i + 1;)
        {
            if (m_Children[j] == child)
            {
                EraseChildAt(m_Children, j);
                removed = true;
            }
        }
        if (removed)
            ErrorString("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent", child->GetInstanceID());
        ++i;
    }
}
