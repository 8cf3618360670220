/*
 * Queues and runs layout passes. A changed rect enters through MarkForRebuild, which climbs to a
 * root; QueueLayoutRoot takes a task from the shared pool, binds it to that root and offers it to
 * the registry. Rebuild then walks the subtree four times with static delegates, and
 * LayoutComplete hands the task back, which clears it. RebuildImmediately follows the same path
 * without the registry. The static pool and delegates are made on first use by InitStatics, so
 * code that reads them has to pass through it first.
 */
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        using ComponentList = List<Ref<TE::Component>>;

        // These adapters give the delegates plain functions to hold. The cast result is used
        // unchecked, so a component must implement the interface in question; CalculateSubtree and
        // DriveSubtree ensure this by fetching their lists by that same interface.
        void CalculateHorizontal(Ref<TE::Component> c) { As<ILayoutSource>(c)->CalculateHorizontalSizes(); }
        void CalculateVertical(Ref<TE::Component> c) { As<ILayoutSource>(c)->CalculateVerticalSizes(); }
        void ApplyHorizontal(Ref<TE::Component> c) { As<ILayoutDriver>(c)->ApplyHorizontalLayout(); }
        void ApplyVertical(Ref<TE::Component> c) { As<ILayoutDriver>(c)->ApplyVerticalLayout(); }
        void ClearTask(Ref<LayoutRebuildTask> task) { task->Clear(); }

        template<class I>
        void ComponentsOf(const Ref<TE::Component>& rect, const Ref<ComponentList>& into)
        {
            rect->GetComponents(TE::ScriptTypeOf<I>(), into);
        }
    }

    void LayoutRebuildTask::InitStatics()
    {
        // The pool doubles as the "already initialized" flag. Without this return each call would
        // replace the pool and add the driven properties handler once more.
        if (!s_Pool.Get().IsNull())
            return;
        // No action for taking a task out, ClearTask for putting it back: a pooled task holds no
        // reference to its last root, and a taken one has to be given a root through Initialize.
        s_Pool = New<Pool>(Ref<Action<Ref<LayoutRebuildTask>>>(), Action<Ref<LayoutRebuildTask>>::FromFunction(&ClearTask));
        s_CalculateHorizontal = ComponentAction::FromFunction(&CalculateHorizontal);
        s_ApplyHorizontal = ComponentAction::FromFunction(&ApplyHorizontal);
        s_CalculateVertical = ComponentAction::FromFunction(&CalculateVertical);
        s_ApplyVertical = ComponentAction::FromFunction(&ApplyVertical);
        // From here on a rect reported by this event is marked through ReapplyDrivenProperties,
        // just as if MarkForRebuild had been called on it.
        TE::RectTransform::AddDrivenPropertiesHandler(TE::RectTransform::DrivenPropertiesHandler::FromFunction(&LayoutRebuildTask::ReapplyDrivenProperties));
    }

    Ref<LayoutRebuildTask::Pool> LayoutRebuildTask::GetPool()
    {
        InitStatics();
        return s_Pool.Get();
    }

    void LayoutRebuildTask::Initialize(const Ref<TE::RectTransform>& controller)
    {
        m_LayoutRoot = controller;
        // The hash is that of the root, not of the task, and is stored so that later comparisons
        // do not need to ask the root again. It must be set before the task is offered to the
        // registry, which recognizes duplicates by equality.
        m_CachedHashCode = ObjectGetHashCode(controller);
    }

    void LayoutRebuildTask::Clear()
    {
        m_LayoutRoot = nullptr;
        m_CachedHashCode = 0;
    }

    bool LayoutRebuildTask::Equals(const Ref<ScriptObject>& other)
    {
        // Equality rests on the hash codes alone; the roots themselves are not compared. Null is
        // never equal.
        return !other.IsNull() && ObjectGetHashCode(other) == m_CachedHashCode;
    }

    Ref<String> LayoutRebuildTask::ToString()
    {
        // A pooled task has no root: the prefix alone.
        Ref<String> root = m_LayoutRoot.IsNull() ? String::NewFromUTF8("") : ObjectToString(m_LayoutRoot);
        return Strings::Concat(String::NewFromUTF8(UITexts::kLayoutTaskPrefix), root);
    }

    Ref<TE::Transform> LayoutRebuildTask::get_transform() { return m_LayoutRoot; }

    bool LayoutRebuildTask::IsDestroyed() { return m_LayoutRoot == nullptr; }

    void LayoutRebuildTask::LayoutComplete() { GetPool()->Release(RefTo(this)); }

    // The order of the four walks matters: widths are applied before any vertical size is
    // calculated, so a source whose height depends on its width can read the new width.
    void LayoutRebuildTask::Rebuild(RebuildStage executing)
    {
        // Calls for other stages do nothing, so the pass is not repeated when the registry goes
        // through several stages.
        if (executing != RebuildStage::Layout)
            return;
        InitStatics();
        CalculateSubtree(m_LayoutRoot, s_CalculateHorizontal.Get());
        DriveSubtree(m_LayoutRoot, s_ApplyHorizontal.Get());
        CalculateSubtree(m_LayoutRoot, s_CalculateVertical.Get());
        DriveSubtree(m_LayoutRoot, s_ApplyVertical.Get());
    }

    void LayoutRebuildTask::RemoveInactiveBehaviours(const Ref<ComponentList>& components)
    {
        // Runs backwards because RemoveAt shifts the later items down; going forwards would skip
        // the item after each removed one.
        for (int32_t i = components->get_Count() - 1; i >= 0; --i)
        {
            Ref<TE::Behaviour> behaviour = As<TE::Behaviour>(components->get_Item(i));
            // A component that is no Behaviour has no enabled state, so the cast gives null and it
            // stays in the list.
            if (!behaviour.IsNull() && !behaviour->get_isActiveAndEnabled())
                components->RemoveAt(i);
        }
    }

    void LayoutRebuildTask::CalculateSubtree(const Ref<TE::RectTransform>& rect, const Ref<ComponentAction>& action)
    {
        // Also ends the recursion for a child whose transform is not a RectTransform, since the
        // cast below then gives null.
        if (rect == nullptr)
            return;
        // Each level of the recursion takes its own list and keeps it until its children are done,
        // so every way out after this line has to release it.
        Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
        ComponentsOf<ILayoutSource>(rect, components);
        RemoveInactiveBehaviours(components);
        // The group lookup does not filter by enabled state, so a disabled group still lets the
        // walk reach the sources below it.
        if (components->get_Count() == 0 && rect->GetComponent(TE::ScriptTypeOf<ILayoutGroupDriver>()) == nullptr)
        {
            SharedListPool<Ref<TE::Component>>::Release(components);
            return;
        }
        const int32_t childCount = rect->get_childCount();
        for (int32_t i = 0; i < childCount; ++i)
            CalculateSubtree(As<TE::RectTransform>(rect->GetChild(i)), action);
        // Own sources come after the children's, so a group can add up child sizes that are
        // already current.
        for (int32_t i = 0; i < components->get_Count(); ++i)
            action->Invoke(components->get_Item(i));
        SharedListPool<Ref<TE::Component>>::Release(components);
    }

    void LayoutRebuildTask::DriveSubtree(const Ref<TE::RectTransform>& rect, const Ref<ComponentAction>& action)
    {
        if (rect == nullptr)
            return;
        Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
        ComponentsOf<ILayoutDriver>(rect, components);
        RemoveInactiveBehaviours(components);
        if (components->get_Count() > 0)
        {
            // Self drivers go first because they may change this rect's own size, which the other
            // drivers then use to place the children.
            for (int32_t i = 0; i < components->get_Count(); ++i)
                if (Is<ILayoutSelfDriver>(components->get_Item(i)))
                    action->Invoke(components->get_Item(i));
            for (int32_t i = 0; i < components->get_Count(); ++i)
                if (!Is<ILayoutSelfDriver>(components->get_Item(i)))
                    action->Invoke(components->get_Item(i));
            // Children follow last, so they work with the size their parent has just given them.
            const int32_t childCount = rect->get_childCount();
            for (int32_t i = 0; i < childCount; ++i)
                DriveSubtree(As<TE::RectTransform>(rect->GetChild(i)), action);
        }
        SharedListPool<Ref<TE::Component>>::Release(components);
    }

    template<class I>
    bool LayoutRebuildTask::HasEnabled(const Ref<TE::RectTransform>& rect, const Ref<ComponentList>& components)
    {
        // A null parent counts as having no group, which ends the climb in MarkForRebuild at the
        // top of the hierarchy.
        if (rect == nullptr)
            return false;
        ComponentsOf<I>(rect, components);
        RemoveInactiveBehaviours(components);
        return components->get_Count() > 0;
    }

    // Climbs while the direct parent has an enabled group, so a gap ends it. For Leaf in Inner in
    // Outer, both groups, the root goes Leaf, Inner, Outer and stops when Outer's parent has none.
    void LayoutRebuildTask::MarkForRebuild(const Ref<TE::RectTransform>& rect)
    {
        if (rect == nullptr)
            return;
        Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
        Ref<TE::RectTransform> root = rect;
        for (;;)
        {
            Ref<TE::RectTransform> parent = As<TE::RectTransform>(root->get_parent());
            if (!HasEnabled<ILayoutGroupDriver>(parent, components))
                break;
            root = parent;
        }
        // A root reached by climbing is known to have an enabled group. If there was no climb, the
        // rect is queued only when it has an enabled driver of its own, as otherwise a pass would
        // have nothing to apply.
        if (root != rect || HasEnabled<ILayoutDriver>(root, components))
            QueueLayoutRoot(root);
        SharedListPool<Ref<TE::Component>>::Release(components);
    }

    void LayoutRebuildTask::QueueLayoutRoot(const Ref<TE::RectTransform>& root)
    {
        Ref<LayoutRebuildTask> task = GetPool()->Get();
        task->Initialize(root);
        // A refused task, such as a second one for a root already queued, will get no
        // LayoutComplete call, so it goes back to the pool here.
        if (!CanvasRebuildRegistry::TryRegisterForLayoutRebuild(task))
            GetPool()->Release(task);
    }

    void LayoutRebuildTask::RebuildImmediately(const Ref<TE::RectTransform>& layoutRoot)
    {
        Ref<LayoutRebuildTask> task = GetPool()->Get();
        task->Initialize(layoutRoot);
        task->Rebuild(RebuildStage::Layout);
        // The registry does not know this task, so nothing else would return it to the pool.
        GetPool()->Release(task);
    }
}
