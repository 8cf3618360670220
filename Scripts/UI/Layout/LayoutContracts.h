#pragma once
// The layout contracts: sources report sizes per axis (a negative size is no
// opinion), drivers set rect transforms (groups their children's, self
// drivers their own), and an excluder asks its parent's group to leave it
// out. Every horizontal calculation and application comes before the
// vertical ones.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class ILayoutSource
    {
        TARVO_INTERFACE_NAMED(ILayoutSource, "ILayoutSource", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void CalculateHorizontalSizes() = 0;
        virtual void CalculateVerticalSizes() = 0;
        virtual float get_minWidth() = 0;
        virtual float get_preferredWidth() = 0;
        virtual float get_flexibleWidth() = 0;
        virtual float get_minHeight() = 0;
        virtual float get_preferredHeight() = 0;
        virtual float get_flexibleHeight() = 0;
        virtual int32_t get_layoutPriority() = 0;
    };

    class ILayoutDriver
    {
        TARVO_INTERFACE_NAMED(ILayoutDriver, "ILayoutDriver", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void ApplyHorizontalLayout() = 0;
        virtual void ApplyVerticalLayout() = 0;
    };

    class ILayoutGroupDriver : public ILayoutDriver
    {
        TARVO_INTERFACE_NAMED(ILayoutGroupDriver, "ILayoutGroupDriver", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class ILayoutSelfDriver : public ILayoutDriver
    {
        TARVO_INTERFACE_NAMED(ILayoutSelfDriver, "ILayoutSelfDriver", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class ILayoutExcluder
    {
        TARVO_INTERFACE_NAMED(ILayoutExcluder, "ILayoutExcluder", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual bool get_ignoreLayout() = 0;
    };
}
