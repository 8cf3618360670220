// The canvas tree: finding the parent canvas, moving between the root list
// and the parents' nested lists, and the messages that re-find parents.
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
    namespace
    {
        // Works top-down: a canvas is marked before the canvases in its nested list. A canvas that
        // overrides sorting sits in the root list instead, so it is reached by starting from the
        // roots, not through its parent.
        void MarkOrderDirtyBelow(Canvas& canvas)
        {
            canvas.SetDirty(kCanvasDirtyOrder);
            for (Canvas* nested : canvas.GetNestedCanvases())
                MarkOrderDirtyBelow(*nested);
        }
    }

    // Looks upward for the nearest usable canvas and, if the answer differs from the stored
    // parent, leaves the old list and enters the new one. A canvas that loses its last parent, for
    // example, leaves the parent's nested list and joins the root list.
    void Canvas::UpdateParentCanvas()
    {
        Transform* own = GetTransformOf(this);
        if (own == nullptr)
            return;
        Canvas* found = nullptr;
        // Starting at the parent's object keeps the canvas from finding itself.
        for (Transform* start = own->GetParent(); start != nullptr && start->GetGameObject() != nullptr;)
        {
            Canvas* candidate = static_cast<Canvas*>(FindComponentInParents(*start->GetGameObject(), &TypeRecords::Canvas));
            if (candidate == nullptr)
                break;
            // A candidate on an inactive object still counts while it is registered with the
            // manager. A disabled one is passed over either way.
            if ((candidate->GetGameObject()->IsActive() || candidate->IsAddedToManager()) && !candidate->m_Disabled)
            {
                found = candidate;
                break;
            }
            Transform* candidateTransform = GetTransformOf(candidate);
            // Resumes above the rejected canvas. Without a transform to climb from, the search
            // ends with no parent.
            start = candidateTransform != nullptr ? candidateTransform->GetParent() : nullptr;
        }
        // An unchanged parent leaves lists and dirty flags alone, so repeated calls cost only the
        // search.
        if (found == m_ParentCanvas)
            return;

        // The first walk follows the old parent chain, so it has to run before m_ParentCanvas is
        // overwritten; the second covers the new chain.
        MarkBoundsDirtyUp(this);
        MarkBoundsDirtyUp(found);

        CanvasManager* manager = GetCanvasManager();
        // The old parent tells which list holds the canvas now. RemoveFromParentList also reads
        // it, which is another reason to store the new one later.
        if (m_ParentCanvas == nullptr || m_OverrideSorting)
        {
            if (manager != nullptr)
                manager->RemoveRootCanvas(*this);
        }
        else
            RemoveFromParentList();
        // Stored first: the root list orders by the effective mode, which
        // the new parent decides.
        m_ParentCanvas = found;
        if (found == nullptr || m_OverrideSorting)
        {
            if (manager != nullptr)
                manager->AddRootCanvas(*this);
        }
        else
            JoinParentList(*found);
        RefreshRootWorldToLocal();
        SetDirty(kCanvasDirtyAll);
    }

    void Canvas::MarkBoundsDirtyUp(Canvas* canvas)
    {
        for (; canvas != nullptr; canvas = canvas->m_ParentCanvas)
            canvas->m_BoundsDirty = true;
    }

    // Marks before it tests, so the first canvas with render data is marked too and ends the walk.
    // With C (no data) under B (data) under A, a call on C marks C and B but not A.
    void Canvas::MarkOrderDirtyUpToFilled(Canvas* canvas)
    {
        for (; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        {
            canvas->SetDirty(kCanvasDirtyOrder);
            if (canvas->HasRenderData())
                break;
        }
    }

    // Leaves m_ParentCanvas set: RepairListMembership still needs it afterwards, and
    // UpdateParentCanvas overwrites it. Renderers queued under this canvas are forgotten, as
    // RemoveRootCanvas also does.
    void Canvas::RemoveFromParentList()
    {
        if (m_ParentCanvas == nullptr)
            return;
        std::vector<Canvas*>& list = m_ParentCanvas->m_NestedCanvases;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_ParentCanvas->SetDirty(kCanvasDirtyOrder);
        if (CanvasManager* manager = GetCanvasManager())
            manager->ForgetDirtyRenderers(*this);
    }

    // Does not set m_ParentCanvas; both callers have it pointing at this parent already. The
    // search keeps a canvas from being listed twice.
    void Canvas::JoinParentList(Canvas& parent)
    {
        std::vector<Canvas*>& list = parent.m_NestedCanvases;
        if (std::find(list.begin(), list.end(), this) == list.end())
            list.push_back(this);
        parent.SetDirty(kCanvasDirtyOrder);
    }

    // Brings the lists in line with m_OverrideSorting while the parent stays the same. When
    // membership already matches the flag, neither branch runs. A canvas without a parent belongs
    // in the root list whatever the flag says.
    void Canvas::RepairListMembership()
    {
        if (m_ParentCanvas == nullptr)
            return;
        CanvasManager* manager = GetCanvasManager();
        const std::vector<Canvas*>& list = m_ParentCanvas->m_NestedCanvases;
        const bool listed = std::find(list.begin(), list.end(), this) != list.end();
        if (m_OverrideSorting && listed)
        {
            RemoveFromParentList();
            if (manager != nullptr)
                manager->AddRootCanvas(*this);
        }
        else if (!m_OverrideSorting && !listed)
        {
            JoinParentList(*m_ParentCanvas);
            if (manager != nullptr)
                manager->RemoveRootCanvas(*this);
        }
    }

    void Canvas::OnCanvasHierarchyChanged()
    {
        // This loop finishes before UpdateParentCanvas runs, because that call can add to or
        // remove from the very list being walked.
        if (CanvasManager* manager = GetCanvasManager())
            for (Canvas* root : manager->GetRootCanvases())
                MarkOrderDirtyBelow(*root);
        if (IsAddedToManager())
            UpdateParentCanvas();
    }

    void Canvas::OnTransformChanged(uint32_t mask)
    {
        if (!IsAddedToManager())
            return;
        // The parent search comes first, so the 0x200 test below marks the new parent when both
        // bits are set.
        if ((mask & 0x80) != 0)
            UpdateParentCanvas();
        if ((mask & 0x200) != 0 && m_ParentCanvas != nullptr)
            m_ParentCanvas->SetDirty(kCanvasDirtyOrder);
        if (Transform* own = GetTransformOf(this))
            MarkRenderersForPixelCheck(*own);
        RefreshRootWorldToLocal();
        SetDirty(kCanvasDirtyAll);
    }

    // Recurses through the children but stops at a child with its own Canvas, leaving out
    // everything beneath it. The starting object is not tested, so a canvas can pass its own
    // transform.
    void Canvas::MarkRenderersForPixelCheck(Transform& transform)
    {
        GameObject* gameObject = transform.GetGameObject();
        if (gameObject == nullptr)
            return;
        for (const ComponentPair& pair : gameObject->GetComponentContainer())
            if (pair.component != nullptr && pair.component->IsDerivedFrom(&TypeRecords::CanvasRenderer))
                static_cast<CanvasRenderer*>(pair.component)->SetPixelCheckPending();
        for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            Transform* child = transform.GetChild(i);
            GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childObject != nullptr && childObject->FindComponentOfType(&TypeRecords::Canvas) == nullptr)
                MarkRenderersForPixelCheck(*child);
        }
    }
}
