/*
 * Turns each UI event a game object receives into a lookup in a list of entries. One row table
 * pairs every receiver operation with a kind; the overrides generated from it pass that kind and
 * the event record to Execute, which runs the matching entries' callbacks. The entry list is the
 * only state the trigger itself declares, and Execute reaches it through get_triggers, so it
 * exists by the time it is read. A further kind needs an enum value, a table row, a base class and
 * a place in the class macro's interface list.
 */
#pragma once
// "TarvoUI.EventTrigger": hooks persistent callbacks to UI events without
// code. It receives every kind of event and invokes, in list order, the
// callbacks of each of its entries registered for that kind.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/EventReceivers.h"

namespace TarvoUI
{
    // The trigger's own numbering, which stored entries keep: not the order
    // of the receiver interfaces.
    enum class EventTriggerKind : int32_t
    {
        // Numbers are written out, so reordering the lines changes nothing, but changing a number
        // makes entries that stored it answer to another event. A further kind takes an unused
        // number, such as 17.
        PointerEnter = 0,
        PointerExit = 1,
        PointerDown = 2,
        PointerUp = 3,
        PointerClick = 4,
        Drag = 5,
        Drop = 6,
        Scroll = 7,
        UpdateSelected = 8,
        Select = 9,
        Deselect = 10,
        Move = 11,
        InitializePotentialDrag = 12,
        BeginDrag = 13,
        EndDrag = 14,
        Submit = 15,
        Cancel = 16
    };

    // Each receiver operation with the kind it forwards.
#define TARVO_UI_TRIGGER_KINDS(X) \
    X(IPointerEnterReceiver, OnPointerEnter, PointerEventInfo, PointerEnter) \
    X(IPointerExitReceiver, OnPointerExit, PointerEventInfo, PointerExit) \
    X(IPointerDownReceiver, OnPointerDown, PointerEventInfo, PointerDown) \
    X(IPointerUpReceiver, OnPointerUp, PointerEventInfo, PointerUp) \
    X(IPointerClickReceiver, OnPointerClick, PointerEventInfo, PointerClick) \
    X(IDragReceiver, OnDrag, PointerEventInfo, Drag) \
    X(IDropReceiver, OnDrop, PointerEventInfo, Drop) \
    X(IScrollReceiver, OnScroll, PointerEventInfo, Scroll) \
    X(IUpdateSelectedReceiver, OnUpdateSelected, BaseEventInfo, UpdateSelected) \
    X(ISelectReceiver, OnSelect, BaseEventInfo, Select) \
    X(IDeselectReceiver, OnDeselect, BaseEventInfo, Deselect) \
    X(IMoveReceiver, OnMove, AxisEventInfo, Move) \
    X(IInitializePotentialDragReceiver, OnInitializePotentialDrag, PointerEventInfo, InitializePotentialDrag) \
    X(IBeginDragReceiver, OnBeginDrag, PointerEventInfo, BeginDrag) \
    X(IEndDragReceiver, OnEndDrag, PointerEventInfo, EndDrag) \
    X(ISubmitReceiver, OnSubmit, BaseEventInfo, Submit) \
    X(ICancelReceiver, OnCancel, BaseEventInfo, Cancel)

    // Persistent callbacks taking the record as dispatched.
    class EventTriggerCallback : public TarvoEngine::Events::TarvoEvent<Ref<BaseEventInfo>>
    {
        TARVO_CLASS_NAMED(EventTriggerCallback, TarvoEngine::Events::TarvoEvent<Ref<BaseEventInfo>>, "EventTriggerCallback", UITexts::kUINamespace,
            UITexts::kUIImage)
    };

    // Binds one kind to one callback. Reacting to two kinds takes two entries, and several entries
    // may share a kind.
    class EventTriggerEntry : public ScriptObject
    {
        TARVO_CLASS_NAMED(EventTriggerEntry, ScriptObject, "EventTriggerEntry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        // An entry whose kind is never set reacts to clicks, value 4.
        EventTriggerKind eventID = EventTriggerKind::PointerClick;
        // Filled by Ctor. Execute passes over an entry whose callback is null, so clearing it
        // silences the entry without removing it.
        Ref<EventTriggerCallback> callback;
    };

    class EventTrigger : public TarvoEngine::MonoBehaviour,
                         public IPointerEnterReceiver,
                         public IPointerExitReceiver,
                         public IPointerDownReceiver,
                         public IPointerUpReceiver,
                         public IPointerClickReceiver,
                         public IDragReceiver,
                         public IDropReceiver,
                         public IScrollReceiver,
                         public IUpdateSelectedReceiver,
                         public ISelectReceiver,
                         public IDeselectReceiver,
                         public IMoveReceiver,
                         public IInitializePotentialDragReceiver,
                         public IBeginDragReceiver,
                         public IEndDragReceiver,
                         public ISubmitReceiver,
                         public ICancelReceiver
    {
        // Repeats the base list above for the script class, so the two lists must name the same
        // interfaces.
        TARVO_CLASS_NAMED(EventTrigger, TarvoEngine::MonoBehaviour, "EventTrigger", UITexts::kUINamespace, UITexts::kUIImage, IPointerEnterReceiver,
            IPointerExitReceiver, IPointerDownReceiver, IPointerUpReceiver, IPointerClickReceiver, IDragReceiver, IDropReceiver, IScrollReceiver,
            IUpdateSelectedReceiver, ISelectReceiver, IDeselectReceiver, IMoveReceiver, IInitializePotentialDragReceiver, IBeginDragReceiver,
            IEndDragReceiver, ISubmitReceiver, ICancelReceiver)
    public:
        // Made empty when missing.
        Ref<List<Ref<EventTriggerEntry>>> get_triggers();
        // Replaces the whole list. Setting null is allowed: the next get_triggers call makes a new
        // empty one.
        void set_triggers(const Ref<List<Ref<EventTriggerEntry>>>& value) { m_Triggers = value; }

// Writes one override per table row. The Drag row becomes OnDrag taking a PointerEventInfo and
// calling Execute with EventTriggerKind::Drag. The override keyword makes the compiler reject a
// row whose operation or record does not match its interface.
#define TARVO_UI_TRIGGER_OPERATION(Interface, Operation, Record, kind) \
        void Operation(const Ref<Record>& eventInfo) override { Execute(EventTriggerKind::kind, eventInfo); }
        TARVO_UI_TRIGGER_KINDS(TARVO_UI_TRIGGER_OPERATION)
#undef TARVO_UI_TRIGGER_OPERATION

        // Every entry of the kind that has a callback, in order; entries a
        // callback appends wait for the next event.
        void Execute(EventTriggerKind kind, const Ref<BaseEventInfo>& eventInfo);

        // Null until get_triggers or set_triggers fills it, so read it through get_triggers rather
        // than directly.
        Ref<List<Ref<EventTriggerEntry>>> m_Triggers;
    };
}
