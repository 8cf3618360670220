#pragma once
// "TarvoUI.LayoutQueries": an object's min, preferred and flexible sizes
// combined over all its active layout sources. The highest priority that
// gives any value wins; among sources of that priority the largest value.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    class LayoutQueries : public ScriptObject
    {
        TARVO_CLASS_NAMED(LayoutQueries, ScriptObject, "LayoutQueries", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        using Selector = Func<Ref<ILayoutSource>, float>;

        static float GetMinWidth(const Ref<TarvoEngine::RectTransform>& rect);
        // Never below the min width.
        static float GetPreferredWidth(const Ref<TarvoEngine::RectTransform>& rect);
        static float GetFlexibleWidth(const Ref<TarvoEngine::RectTransform>& rect);
        static float GetMinHeight(const Ref<TarvoEngine::RectTransform>& rect);
        static float GetPreferredHeight(const Ref<TarvoEngine::RectTransform>& rect);
        static float GetFlexibleHeight(const Ref<TarvoEngine::RectTransform>& rect);
        // Axis 0 the width, any other the height.
        static float GetMinSize(const Ref<TarvoEngine::RectTransform>& rect, int32_t axis);
        static float GetPreferredSize(const Ref<TarvoEngine::RectTransform>& rect, int32_t axis);
        static float GetFlexibleSize(const Ref<TarvoEngine::RectTransform>& rect, int32_t axis);
        // 0 for a missing rect; the default when no source has a value.
        static float GetLayoutProperty(const Ref<TarvoEngine::RectTransform>& rect, const Ref<Selector>& property, float defaultValue);
        static float GetLayoutProperty(
            const Ref<TarvoEngine::RectTransform>& rect, const Ref<Selector>& property, float defaultValue, Ref<ILayoutSource>& source);
    };
}
