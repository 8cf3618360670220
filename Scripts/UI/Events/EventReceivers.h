#pragma once
// The receiver interfaces: a component handles an event kind by
// implementing that kind's interface. IEventReceiver is the empty marker of
// them all. Each receiver interface stands alone in C++ (a component that
// handles several kinds would otherwise hold several markers), so the
// dispatch collects receivers as the components that implement the kind.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class BaseEventInfo;
    class AxisEventInfo;
    class PointerEventInfo;

    class IEventReceiver
    {
        TARVO_INTERFACE_NAMED(IEventReceiver, "IEventReceiver", UITexts::kUINamespace, UITexts::kUIImage)
        // Script interfaces are abstract; the marker has no operation of
        // its own to make it so.
        virtual void MarksEventReceiver() = 0;
    };

#define TARVO_UI_RECEIVER(Interface, Operation, Record) \
    class Interface \
    { \
        TARVO_INTERFACE_NAMED(Interface, #Interface, UITexts::kUINamespace, UITexts::kUIImage) \
    public: \
        virtual void Operation(const Ref<Record>& eventInfo) = 0; \
    };

#define TARVO_UI_RECEIVERS(X) \
    X(IPointerEnterReceiver, OnPointerEnter, PointerEventInfo, pointerEnterCall) \
    X(IPointerExitReceiver, OnPointerExit, PointerEventInfo, pointerExitCall) \
    X(IPointerDownReceiver, OnPointerDown, PointerEventInfo, pointerDownCall) \
    X(IPointerUpReceiver, OnPointerUp, PointerEventInfo, pointerUpCall) \
    X(IPointerClickReceiver, OnPointerClick, PointerEventInfo, pointerClickCall) \
    X(IInitializePotentialDragReceiver, OnInitializePotentialDrag, PointerEventInfo, initializePotentialDragCall) \
    X(IBeginDragReceiver, OnBeginDrag, PointerEventInfo, beginDragCall) \
    X(IDragReceiver, OnDrag, PointerEventInfo, dragCall) \
    X(IEndDragReceiver, OnEndDrag, PointerEventInfo, endDragCall) \
    X(IDropReceiver, OnDrop, PointerEventInfo, dropCall) \
    X(IScrollReceiver, OnScroll, PointerEventInfo, scrollCall) \
    X(IUpdateSelectedReceiver, OnUpdateSelected, BaseEventInfo, updateSelectedCall) \
    X(ISelectReceiver, OnSelect, BaseEventInfo, selectCall) \
    X(IDeselectReceiver, OnDeselect, BaseEventInfo, deselectCall) \
    X(IMoveReceiver, OnMove, AxisEventInfo, moveCall) \
    X(ISubmitReceiver, OnSubmit, BaseEventInfo, submitCall) \
    X(ICancelReceiver, OnCancel, BaseEventInfo, cancelCall)

#define TARVO_UI_DECLARE_RECEIVER(Interface, Operation, Record, call) TARVO_UI_RECEIVER(Interface, Operation, Record)
    TARVO_UI_RECEIVERS(TARVO_UI_DECLARE_RECEIVER)
#undef TARVO_UI_DECLARE_RECEIVER
#undef TARVO_UI_RECEIVER
}
