/*
 * Answers how large a rect wants to be by asking the layout sources on it. Each size query passes
 * a cached selector for one getter to GetLayoutProperty, which resolves competing sources by
 * priority and then by value. The axis forms only choose between the width and height queries.
 */
#include "Scripts/UI/Layout/LayoutQueries.h"

#include <algorithm>
#include <limits>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Events/SharedListPool.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Wraps a member getter in a plain function that a Selector can hold; the call stays
        // virtual, so the source's override runs.
        template<float (ILayoutSource::*Getter)()>
        float Read(Ref<ILayoutSource> source)
        {
            return (source.operator->()->*Getter)();
        }

        // The selector of one size, made once.
        template<float (ILayoutSource::*Getter)()>
        Ref<LayoutQueries::Selector> SelectorOf()
        {
            // Each getter instantiates its own copy of this static, so the selectors do not
            // overwrite one another.
            static StaticRef<LayoutQueries::Selector> s_Selector;
            if (s_Selector.Get().IsNull())
                s_Selector = LayoutQueries::Selector::FromFunction(&Read<Getter>);
            return s_Selector.Get();
        }
    }

    float LayoutQueries::GetMinWidth(const Ref<TE::RectTransform>& rect) { return GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_minWidth>(), 0); }

    float LayoutQueries::GetPreferredWidth(const Ref<TE::RectTransform>& rect)
    {
        // Keeps the preferred size from falling below the minimum: a minimum of 50 with a
        // preferred 30 gives 50.
        return std::max(GetMinWidth(rect), GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_preferredWidth>(), 0));
    }

    float LayoutQueries::GetFlexibleWidth(const Ref<TE::RectTransform>& rect)
    {
        return GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_flexibleWidth>(), 0);
    }

    float LayoutQueries::GetMinHeight(const Ref<TE::RectTransform>& rect) { return GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_minHeight>(), 0); }

    float LayoutQueries::GetPreferredHeight(const Ref<TE::RectTransform>& rect)
    {
        return std::max(GetMinHeight(rect), GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_preferredHeight>(), 0));
    }

    float LayoutQueries::GetFlexibleHeight(const Ref<TE::RectTransform>& rect)
    {
        return GetLayoutProperty(rect, SelectorOf<&ILayoutSource::get_flexibleHeight>(), 0);
    }

    float LayoutQueries::GetMinSize(const Ref<TE::RectTransform>& rect, int32_t axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }

    float LayoutQueries::GetPreferredSize(const Ref<TE::RectTransform>& rect, int32_t axis)
    {
        return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
    }

    float LayoutQueries::GetFlexibleSize(const Ref<TE::RectTransform>& rect, int32_t axis)
    {
        return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
    }

    float LayoutQueries::GetLayoutProperty(const Ref<TE::RectTransform>& rect, const Ref<Selector>& property, float defaultValue)
    {
        Ref<ILayoutSource> source;
        return GetLayoutProperty(rect, property, defaultValue, source);
    }

    float LayoutQueries::GetLayoutProperty(const Ref<TE::RectTransform>& rect, const Ref<Selector>& property, float defaultValue, Ref<ILayoutSource>& source)
    {
        source = nullptr;
        // A null rect gives 0, whatever defaultValue is.
        if (rect == nullptr)
            return 0;
        Ref<List<Ref<TE::Component>>> components = SharedListPool<Ref<TE::Component>>::Get();
        rect->GetComponents(TE::ScriptTypeOf<ILayoutSource>(), components);
        float best = defaultValue;
        // Starts at the lowest value so that a source with a negative priority can still win over
        // the default.
        int32_t maxPriority = std::numeric_limits<int32_t>::min();
        for (int32_t i = 0; i < components->get_Count(); ++i)
        {
            Ref<TE::Component> component = components->get_Item(i);
            Ref<TE::Behaviour> behaviour = As<TE::Behaviour>(component);
            // Only behaviours can be switched off; a source that is not one always counts.
            if (!behaviour.IsNull() && !behaviour->get_isActiveAndEnabled())
                continue;
            Ref<ILayoutSource> candidate = As<ILayoutSource>(component);
            const int32_t priority = candidate->get_layoutPriority();
            if (priority < maxPriority)
                continue;
            const float value = property->Invoke(candidate);
            // A negative value means no answer. It is skipped before maxPriority changes, so a
            // lower priority still decides.
            if (value < 0)
                continue;
            // A higher priority wins even with a smaller value: 80 at priority 0 gives way to 50
            // at priority 1, and a second source at 1 with 60 then raises it to 60. On a tie the
            // earlier source stays.
            if (priority > maxPriority)
            {
                best = value;
                maxPriority = priority;
                source = candidate;
            }
            else if (value > best)
            {
                best = value;
                source = candidate;
            }
        }
        SharedListPool<Ref<TE::Component>>::Release(components);
        return best;
    }
}
