#pragma once
// "TarvoUI.LayoutRebuildTask": one layout pass over the subtree of a layout
// root, queued in the rebuild registry and run in its Layout stage: the
// horizontal sizes (children first), the horizontal drivers (top down), then
// the same vertically. Tasks are pooled; two tasks for one root are equal,
// so the registry keeps one. MarkForRebuild finds the root for a changed
// rect: the outermost of the enabled layout groups above it.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Events/RecyclingPool.h"

namespace TarvoUI
{
    class LayoutRebuildTask : public ScriptObject, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(LayoutRebuildTask, ScriptObject, "LayoutRebuildTask", UITexts::kUINamespace, UITexts::kUIImage, ICanvasRebuildable)
    public:
        using Pool = RecyclingPool<LayoutRebuildTask>;
        using ComponentAction = Action<Ref<TarvoEngine::Component>>;

        static void MarkForRebuild(const Ref<TarvoEngine::RectTransform>& rect);
        // The whole pass now, outside the registry.
        static void RebuildImmediately(const Ref<TarvoEngine::RectTransform>& layoutRoot);
        static void ReapplyDrivenProperties(Ref<TarvoEngine::RectTransform> driven) { MarkForRebuild(driven); }

        void Initialize(const Ref<TarvoEngine::RectTransform>& controller);
        void Clear();

        void Rebuild(RebuildStage executing) override;
        Ref<TarvoEngine::Transform> get_transform() override;
        // Back to the pool.
        void LayoutComplete() override;
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override;

        int32_t GetHashCode() const { return m_CachedHashCode; }
        bool Equals(const Ref<ScriptObject>& other);
        Ref<String> ToString();

        // Sources of the rect's object, children first; a rect without
        // enabled sources and without any group driver ends the descent.
        static void CalculateSubtree(const Ref<TarvoEngine::RectTransform>& rect, const Ref<ComponentAction>& action);
        // Self drivers, then the other drivers, then the children; a rect
        // without enabled drivers ends the descent.
        static void DriveSubtree(const Ref<TarvoEngine::RectTransform>& rect, const Ref<ComponentAction>& action);
        // Drops the behaviours that are not active and enabled.
        static void RemoveInactiveBehaviours(const Ref<List<Ref<TarvoEngine::Component>>>& components);

        static Ref<Pool> GetPool();

        Ref<TarvoEngine::RectTransform> m_LayoutRoot;
        int32_t m_CachedHashCode = 0;

    private:
        // Whether the rect has an active and enabled component of I.
        template<class I>
        static bool HasEnabled(const Ref<TarvoEngine::RectTransform>& rect, const Ref<List<Ref<TarvoEngine::Component>>>& components);
        static void QueueLayoutRoot(const Ref<TarvoEngine::RectTransform>& root);
        static void InitStatics();

        static inline StaticRef<Pool> s_Pool;
        static inline StaticRef<ComponentAction> s_CalculateHorizontal;
        static inline StaticRef<ComponentAction> s_ApplyHorizontal;
        static inline StaticRef<ComponentAction> s_CalculateVertical;
        static inline StaticRef<ComponentAction> s_ApplyVertical;
    };
}
