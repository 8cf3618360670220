/*
 * Collects the children a layout group arranges, keeps the group's totals, works out aligned
 * positions and decides when to ask for a rebuild. The horizontal calculation refills
 * m_LayoutChildren, so it must run before whatever reads that list in the same pass. The totals
 * stored per axis come back through the width and height getters, which is how a parent group can
 * size this one. Setters and most engine callbacks go through SetDirty, which picks between
 * marking at once and marking from a coroutine.
 */
#include "Scripts/UI/Layout/LayoutGroup.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        using ComponentList = List<Ref<TE::Component>>;

        // Every excluder, enabled or not, must ask for the child to be left out.
        bool TakesPart(const Ref<TE::RectTransform>& child, const Ref<ComponentList>& excluders)
        {
            // One list serves all the children in turn, so this relies on the call replacing what
            // the previous child left in it.
            child->GetComponents(TE::ScriptTypeOf<ILayoutExcluder>(), excluders);
            if (excluders->get_Count() == 0)
                return true;
            for (int32_t i = 0; i < excluders->get_Count(); ++i)
                if (!As<ILayoutExcluder>(excluders->get_Item(i))->get_ignoreLayout())
                    return true;
            return false;
        }
    }

    void LayoutGroup::Ctor()
    {
        if (m_Padding == nullptr)
            m_Padding = New<TE::RectOffset>();
    }

    void LayoutGroup::set_padding(const Ref<TE::RectOffset>& value)
    {
        if (PropertySetter::SetClass(m_Padding, value))
            SetDirty();
    }

    void LayoutGroup::set_childAlignment(TE::TextAnchor value) { SetProperty(m_ChildAlignment, value); }

    Ref<TE::RectTransform> LayoutGroup::get_rectTransform()
    {
        // Looked up on first use and then kept in m_Rect.
        if (m_Rect == nullptr)
            m_Rect = GetComponent<TE::RectTransform>();
        return m_Rect;
    }

    void LayoutGroup::CalculateHorizontalSizes()
    {
        m_LayoutChildren->Clear();
        Ref<ComponentList> excluders = SharedListPool<Ref<TE::Component>>::Get();
        Ref<TE::RectTransform> rect = get_rectTransform();
        const int32_t childCount = rect->get_childCount();
        for (int32_t i = 0; i < childCount; ++i)
        {
            Ref<TE::RectTransform> child = As<TE::RectTransform>(rect->GetChild(i));
            if (child.IsNull() || !child->get_gameObject()->get_activeInHierarchy())
                continue;
            if (TakesPart(child, excluders))
                m_LayoutChildren->Add(child);
        }
        // The list is shared through the pool, so it goes back once the loop is done and must not
        // be used after this.
        SharedListPool<Ref<TE::Component>>::Release(excluders);
        m_Tracker.Clear();
    }

    void LayoutGroup::SetTotalsForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
    {
        m_TotalMin.set_Item(axis, totalMin);
        m_TotalPreferred.set_Item(axis, totalPreferred);
        m_TotalFlexible.set_Item(axis, totalFlexible);
    }

    float LayoutGroup::GetAlignmentFactor(int32_t axis) const
    {
        const int32_t alignment = int32_t(m_ChildAlignment);
        // Relies on the anchors being numbered row by row, three to a row: 5 gives 5 % 3 = 2, so 1
        // across, and 5 / 3 = 1, so 0.5 down.
        return float(axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    }

    float LayoutGroup::GetAlignedStart(int32_t axis, float requiredSpaceWithoutPadding)
    {
        const float required = requiredSpaceWithoutPadding + PaddingSum(axis);
        // Without padding, a width of 300 and content of 110 leave 190, so a centred row starts at
        // 95. Negative when the content is too large.
        const float surplus = get_rectTransform()->get_rect().get_size().get_Item(axis) - required;
        const float start = float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
        return start + surplus * GetAlignmentFactor(axis);
    }

    void LayoutGroup::PlaceChildOnAxis(const Ref<TE::RectTransform>& rect, int32_t axis, float pos)
    {
        if (rect == nullptr)
            return;
        PlaceChildOnAxis(rect, axis, pos, rect->get_sizeDelta().get_Item(axis));
    }

    void LayoutGroup::PlaceChildOnAxis(const Ref<TE::RectTransform>& rect, int32_t axis, float pos, float size)
    {
        if (rect == nullptr)
            return;
        constexpr int32_t kLeftEdge = 0, kTopEdge = 2;
        rect->PlaceAgainstParentEdge(axis == 0 ? kLeftEdge : kTopEdge, pos, size);
    }

    bool LayoutGroup::get_isOutermostGroup()
    {
        Ref<TE::Transform> parent = get_transform()->get_parent();
        return parent == nullptr || parent->GetComponent(TE::ScriptTypeOf<ILayoutGroupDriver>()) == nullptr;
    }

    void LayoutGroup::SetDirty()
    {
        if (!IsActive())
            return;
        if (CanvasRebuildRegistry::IsRebuildingLayout())
            StartCoroutine(DelayedSetDirty(get_rectTransform()));
        else
            LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    // The rect is taken by value because the coroutine outlives the call; a reference parameter
    // could dangle after the yield.
    Ref<IEnumerator> LayoutGroup::DelayedSetDirty(Ref<TE::RectTransform> rectTransform)
    {
        co_yield nullptr;
        LayoutRebuildTask::MarkForRebuild(rectTransform);
    }

    void LayoutGroup::OnDisable()
    {
        m_Tracker.Clear();
        // Marks directly, since SetDirty would drop the request once IsActive is false.
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    void LayoutGroup::OnRectTransformDimensionsChange()
    {
        // A group directly under another driver leaves this to its parent, whose layout may be
        // what resized it.
        if (get_isOutermostGroup())
            SetDirty();
    }
}
