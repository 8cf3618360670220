#pragma once
// "TarvoEngine.AutoLayoutEntry": one control's request for space in the
// automatic layout: its width and height limits, its stretch weights (0
// takes no extra space) and the style whose margin, fixed sizes and stretch
// flags drive it; the distribution leaves its rectangle here.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutOption.h"
#include "Scripts/Engine/Math/Rect.h"

class String;

namespace TarvoEngine
{
    class GUIStyle;
    class RectOffset;

    class AutoLayoutEntry : public ScriptObject
    {
        TARVO_CLASS_NAMED(AutoLayoutEntry, ScriptObject, "AutoLayoutEntry", "TarvoEngine", kEngineImage)
    public:
        using Options = Array<Ref<AutoLayoutOption>>;

        // The construction chain's step for derived entries, which set their
        // limits and style themselves.
        void Ctor() {}
        // A missing style becomes the empty style.
        void Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, const Ref<GUIStyle>& style);
        // The style must be there: a missing one raises the null reference.
        void Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, const Ref<GUIStyle>& style, const Ref<Options>& options);

        Ref<GUIStyle> get_style() { return m_Style; }
        void set_style(const Ref<GUIStyle>& value);

        virtual Ref<RectOffset> get_margin();
        virtual void CalcWidth() {}
        virtual void CalcHeight() {}
        virtual void SetHorizontal(float x, float width);
        virtual void SetVertical(float y, float height);
        virtual void ApplyStyleSettings(const Ref<GUIStyle>& style);
        virtual void ApplyOptions(const Ref<Options>& options);
        // One line: the style's name, the class, the rect's edges and the
        // limits, each stretching axis marked.
        virtual Ref<String> ToString();

        float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
        Rect rect;
        int32_t stretchWidth = 0, stretchHeight = 0;
        Ref<GUIStyle> m_Style;

        // Whether this entry is a space request.
        bool IsSpace();

    protected:
        static constexpr int32_t kDebugIndentStep = 4;

        void StoreLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
        static inline int32_t s_DebugIndent = 0;
    };
}
