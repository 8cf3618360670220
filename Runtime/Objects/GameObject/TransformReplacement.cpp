// A GameObject's Transform handing its place over to a new Transform-type
// component (a RectTransform added to a plain GameObject, for one).
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"

void GameObject::ReplaceTransform(Transform& replacement)
{
    Tarvo::Component* first = GetComponentAt(0);
    if (first == nullptr || !first->IsDerivedFrom(&TypeRecords::Transform) || first == &replacement)
        return;
    Transform& old = static_cast<Transform&>(*first);
    old.EnsureHierarchy();

    if (Transform* father = old.GetParent())
    {
        Transform** slot = father->FindChildSlot(old);
        if (slot != father->GetChildrenInternal().end())
            *slot = &replacement;
        replacement.SetParentInternal(father);
        old.SetParentInternal(nullptr);
    }
    else if (old.GetSceneRootNode().IsInList())
    {
        TarvoScene* scene = old.GetScene();
        SceneRoots::RemoveRootFromScene(old);
        SceneRoots::AddRootToScene(scene, replacement);
    }

    const Transform::TransformComList replacementChildren = replacement.GetChildrenInternal();
    replacement.GetChildrenInternal() = old.GetChildrenInternal();
    old.GetChildrenInternal() = replacementChildren;
    for (Transform* child : replacement.GetChildrenInternal())
        child->SetParentInternal(&replacement);
    for (Transform* child : old.GetChildrenInternal())
        child->SetParentInternal(&old);

    // The node, and with it the local values, changes owner.
    TransformHierarchy* hierarchy = old.GetHierarchyInternal();
    const int32_t node = old.GetHierarchyIndexInternal();
    if (hierarchy != nullptr)
        hierarchy->m_Transforms[node] = &replacement;
    replacement.SetHierarchyInternal(hierarchy, node);
    old.SetHierarchyInternal(nullptr, -1);
    m_Component[0] = ComponentPair::FromComponent(&replacement);
    old.SetGameObjectInternal(nullptr);

    // The serialized fields follow the node, so that the after-load
    // notification of an inactive GameObject rewrites the same values.
    replacement.SyncSerializedTRS();
    if (replacement.IsDerivedFrom(&TypeRecords::RectTransform))
    {
        const Vector3f position = replacement.GetLocalPosition();
        static_cast<RectTransform&>(replacement).SetAnchoredPositionWithoutNotification(Vector2f(position.x, position.y));
    }

    SetupAddedComponent(&replacement);
    DestroyOneObject(&old);
}
