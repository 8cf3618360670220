#pragma once
// "TarvoEngine.GUILayoutUtility": automatic layout across events. A Layout
// event records a fresh tree of entries and groups in the owner's cache and
// the end of the pass measures and places it; every other event replays the
// recorded entries in call order, handing each request its rectangle. One
// cache per behaviour instance and one per window; all requests go to the
// working cache, a copy of the selected one's fields.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutCache.h"
#include "Scripts/Engine/Math/Rect.h"

class Type;

namespace TarvoEngine
{
    class GUIContent;
    class GUIStyle;

    class GUILayoutUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUILayoutUtility, ScriptObject, "GUILayoutUtility", "TarvoEngine", kEngineImage)
    public:
        using Options = AutoLayoutEntry::Options;
        using Caches = Dictionary<int32_t, Ref<AutoLayoutCache>>;

        // The stored cache of a behaviour (or a window), made when missing,
        // copied into the working cache.
        static Ref<AutoLayoutCache> SelectLayoutCache(int32_t id, bool isWindow);
        // A Layout event starts a new tree and a new areas holder; any other
        // event replays the stored ones.
        static void BeginLayoutPass(int32_t instanceID);
        static void BeginWindowLayout(int32_t windowID, const Ref<GUIStyle>& style, const Ref<Options>& options);

        // Recording hands out (0, 0, 1, 1); replay the next entry's rect.
        static Rect GetRect(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options);
        static Rect GetRect(float width, float height, const Ref<GUIStyle>& style, const Ref<Options>& options);

        static Ref<AutoLayoutGroup> BeginLayoutGroup(const Ref<GUIStyle>& style, const Ref<Options>& options, const Ref<Type>& layoutType);
        static Ref<AutoLayoutGroup> BeginLayoutArea(const Ref<GUIStyle>& style, const Ref<Type>& layoutType);
        static void EndLayoutGroup();
        // A new group of a type that is AutoLayoutGroup or derives from it.
        static Ref<AutoLayoutGroup> CreateGroupOfType(const Ref<Type>& layoutType);

        // Lay the working tree out on the whole screen (in points), or
        // bounded by what the root measured; then the free areas.
        static void LayoutScreen();
        static void LayoutBounded();
        static void LayoutFreeGroup(const Ref<AutoLayoutGroup>& holder);
        // Within the group's own limits as they were before measuring.
        static void LayoutSingleGroup(const Ref<AutoLayoutGroup>& group);

        // Made on first use; never stretches in width, whatever was set.
        static Ref<GUIStyle> get_spaceStyle();

        static Ref<AutoLayoutCache> Working();
        static Rect DummyRect() { return s_DummyRect; }

    private:
        static Ref<AutoLayoutGroup> BeginGroupIn(const Ref<AutoLayoutGroup>& parent, const Ref<GUIStyle>& style, const Ref<Options>& options,
            const Ref<Type>& layoutType);
        static void PushGroup(const Ref<AutoLayoutGroup>& group);
        static void LayoutRoot(float width, float height);
        static Ref<Caches> Stored(bool isWindow);

        static inline StaticRef<Caches> s_StoredLayouts;
        static inline StaticRef<Caches> s_StoredWindows;
        static inline StaticRef<AutoLayoutCache> s_Working;
        static inline const Rect s_DummyRect{ 0, 0, 1, 1 };
        static inline StaticRef<GUIStyle> s_SpaceStyle;
    };
}
