/*
 * Describes the event classes, records, interfaces and enums to the script runtime. Each r.Class
 * call opens a chain that adds member names, member pointers, access flags and attributes to one
 * type. RegisterEventClasses runs the local helpers, grouped by subject, while
 * RegisterGraphicRaycaster is a second entry point for one raycaster and its enum. The helpers
 * share nothing but the registration object and the constants below. Receivers and trigger kinds
 * are generated from row tables kept in headers; everywhere else a member has to be added to its
 * chain by hand, and the compiler does not notice when one is left out.
 */
#include "Scripts/UI/Events/EventsRegistration.h"

#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/EventTrigger.h"
#include "Scripts/UI/Events/GraphicRaycaster.h"
#include "Scripts/UI/Events/InputModuleBase.h"
#include "Scripts/UI/Events/OrderedSet.h"
#include "Scripts/UI/Events/PhysicsRaycaster.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/RaycasterBase.h"
#include "Scripts/UI/Events/RecyclingPool.h"
#include "Scripts/UI/Events/StandaloneInputModule.h"
#include "Scripts/UI/Events/TouchInputModule.h"
#include "Scripts/UI/Events/UIObjectCleanup.h"

namespace TarvoUI
{
    namespace
    {
        // One namespace for every type registered here, the same constant the class macros use, so
        // both descriptions of a type agree.
        constexpr const char* kNamespace = UITexts::kUINamespace;
        // Only the private flag; it does not request storage by itself. Each field using it also
        // passes SerializeField{}, and a new stored field must do the same.
        constexpr uint32_t kSerialized = kFieldPrivate;
        // For private fields that hold working state. The second flag keeps their values out of
        // serialized data, so they start afresh instead of being loaded.
        constexpr uint32_t kState = kFieldPrivate | kFieldNotSerialized;

        void RegisterCollections(ScriptRegistration& r)
        {
            // A template is not one class, so it is registered by name as a generic definition.
            // The instantiation over Ref<ScriptObject> supplies the class function, which is
            // passed by address and not called here.
            r.GenericDefinition(kNamespace, "OrderedSet", 1, 0, &OrderedSet<Ref<ScriptObject>>::StaticClass);
            // Registered without a class function, unlike the set above.
            r.GenericDefinition(kNamespace, "RecyclingPool", 1);
            r.Class<PropertySetter>(kNamespace, "PropertySetter")
                .TARVO_METHOD(PropertySetter, SetColor);
            // Destroy and DestroyNow are registered as two separate names, so script code chooses
            // between them by name and not by an argument.
            r.Class<UIObjectCleanup>(kNamespace, "UIObjectCleanup")
                .TARVO_METHOD(UIObjectCleanup, Destroy)
                .TARVO_METHOD(UIObjectCleanup, DestroyNow);
        }

        void RegisterComponentBase(ScriptRegistration& r)
        {
            // IsActive and IsDestroyed are separate queries; neither is registered as the opposite
            // of the other.
            r.Class<UIComponent>(kNamespace, "UIComponent")
                .TARVO_METHOD(UIComponent, IsActive)
                .TARVO_METHOD(UIComponent, IsDestroyed)
                .MessageMethods();
        }

        // Each value is given as a string and a constant side by side. Renaming an enumerator in
        // C++ therefore leaves the registered name alone until the string is changed too, and a
        // mismatched pair still compiles.
        void RegisterEnums(ScriptRegistration& r)
        {
            // None is a registered value like the four directions, so code that switches on a
            // direction has to handle it. This is the type the two MoveDirectionOf overloads
            // return.
            r.Class<MoveDirection>(kNamespace, "MoveDirection")
                .Value("Left", MoveDirection::Left)
                .Value("Up", MoveDirection::Up)
                .Value("Right", MoveDirection::Right)
                .Value("Down", MoveDirection::Down)
                .Value("None", MoveDirection::None);
            // Names are bound to constants, not to positions, so the order of these calls does not
            // set the values.
            r.Class<PointerButton>(kNamespace, "PointerButton")
                .Value("Left", PointerButton::Left)
                .Value("Right", PointerButton::Right)
                .Value("Middle", PointerButton::Middle);
            // A press and a release in the same frame have a name of their own. A comparison with
            // Pressed alone does not match that state, which is why the PressedThisFrame and
            // ReleasedThisFrame queries on MouseButtonFrame are the better way to ask.
            r.Class<ButtonFrameState>(kNamespace, "ButtonFrameState")
                .Value("Pressed", ButtonFrameState::Pressed)
                .Value("Released", ButtonFrameState::Released)
                .Value("PressedAndReleased", ButtonFrameState::PressedAndReleased)
                .Value("NotChanged", ButtonFrameState::NotChanged);
        }

        void RegisterRaycasters(ScriptRegistration& r)
        {
            // get_priority is written out in full because it carries an Obsolete notice. The
            // attribute comes after the access flag in the argument list, so kMethodPublic has to
            // be given as well. The two priorities after it, for sort order and render order, are
            // registered without a notice.
            r.Class<RaycasterBase>(kNamespace, "RaycasterBase")
                .TARVO_METHOD(RaycasterBase, Raycast)
                .TARVO_METHOD(RaycasterBase, get_eventCamera)
                .Method<&RaycasterBase::get_priority>("get_priority", kMethodPublic, Obsolete{ UITexts::kPriorityObsolete })
                .TARVO_METHOD(RaycasterBase, get_sortOrderPriority)
                .TARVO_METHOD(RaycasterBase, get_renderOrderPriority)
                .TARVO_METHOD(RaycasterBase, ToString)
                .MessageMethods();
            // Only functions are registered for the registry, with no fields, so script metadata
            // shows no list member; GetRaycasters is the way to the list.
            r.Class<RaycasterRegistry>(kNamespace, "RaycasterRegistry")
                .TARVO_METHOD(RaycasterRegistry, Add)
                .TARVO_METHOD(RaycasterRegistry, Remove)
                .TARVO_METHOD(RaycasterRegistry, GetRaycasters);
            // The camera is working state and is left out of serialized data, while the event mask
            // is a stored setting. get_finalEventMask is read-only beside the eventMask pair, so a
            // change to the mask goes through set_eventMask.
            r.Class<PhysicsRaycaster>(kNamespace, "PhysicsRaycaster")
                .TARVO_FIELD(PhysicsRaycaster, m_EventCamera, kState)
                .TARVO_FIELD(PhysicsRaycaster, m_EventMask, kSerialized, SerializeField{})
                .TARVO_METHOD(PhysicsRaycaster, get_eventCamera)
                .TARVO_METHOD(PhysicsRaycaster, get_depth)
                .TARVO_METHOD(PhysicsRaycaster, get_finalEventMask)
                .TARVO_METHOD(PhysicsRaycaster, get_eventMask)
                .TARVO_METHOD(PhysicsRaycaster, set_eventMask)
                .TARVO_METHOD(PhysicsRaycaster, ComputeRayAndDistance)
                .TARVO_METHOD(PhysicsRaycaster, Raycast)
                .MessageMethods();
            // Adds its own Raycast and no fields. The mask, the camera and the ray computation are
            // registered on PhysicsRaycaster above.
            r.Class<Physics2DRaycaster>(kNamespace, "Physics2DRaycaster")
                .TARVO_METHOD(Physics2DRaycaster, Raycast)
                .MessageMethods();
        }

        // Registers the data handed from raycasts and input to the receivers. Most of it is public
        // fields; a private one comes with accessor methods where script code needs the value.
        void RegisterRecords(ScriptRegistration& r)
        {
            // The hit object is the one private field and is reached through get_gameObject and
            // set_gameObject. The other nine are registered as public and can be read or written
            // directly.
            r.Class<RaycastResult>(kNamespace, "RaycastResult")
                .TARVO_FIELD(RaycastResult, m_GameObject, kFieldPrivate)
                .TARVO_FIELD(RaycastResult, module, kFieldPublic)
                .TARVO_FIELD(RaycastResult, distance, kFieldPublic)
                .TARVO_FIELD(RaycastResult, index, kFieldPublic)
                .TARVO_FIELD(RaycastResult, depth, kFieldPublic)
                .TARVO_FIELD(RaycastResult, sortingLayer, kFieldPublic)
                .TARVO_FIELD(RaycastResult, sortingOrder, kFieldPublic)
                .TARVO_FIELD(RaycastResult, worldPosition, kFieldPublic)
                .TARVO_FIELD(RaycastResult, worldNormal, kFieldPublic)
                .TARVO_FIELD(RaycastResult, screenPosition, kFieldPublic)
                .TARVO_METHOD(RaycastResult, get_gameObject)
                .TARVO_METHOD(RaycastResult, set_gameObject)
                .TARVO_METHOD(RaycastResult, get_isValid)
                .TARVO_METHOD(RaycastResult, Clear)
                .TARVO_METHOD(RaycastResult, ToString);
            // The used flag is private, so script code changes it through Use and Reset and reads
            // it through get_used.
            r.Class<AbstractEventInfo>(kNamespace, "AbstractEventInfo")
                .Field("m_Used", &AbstractEventInfo::m_Used, kFieldPrivate)
                .TARVO_METHOD(AbstractEventInfo, Reset)
                .TARVO_METHOD(AbstractEventInfo, Use)
                .TARVO_METHOD(AbstractEventInfo, get_used);
            // The flags combine: the event system is private and also marked as set only at
            // construction. This describes the field to scripts and does not restrict C++, where
            // the tests read m_EventSystem directly. The selected object appears as a get and set
            // pair with no field registered for it on the record.
            r.Class<BaseEventInfo>(kNamespace, "BaseEventInfo")
                .TARVO_FIELD(BaseEventInfo, m_EventSystem, kFieldPrivate | kFieldInitOnly)
                .TARVO_METHOD(BaseEventInfo, get_currentInputModule)
                .TARVO_METHOD(BaseEventInfo, get_selectedObject)
                .TARVO_METHOD(BaseEventInfo, set_selectedObject);
            // Keeps both the move vector and the direction. They are separate public fields, so
            // writing one does not update the other.
            r.Class<AxisEventInfo>(kNamespace, "AxisEventInfo")
                .TARVO_FIELD(AxisEventInfo, moveVector, kFieldPublic)
                .TARVO_FIELD(AxisEventInfo, moveDir, kFieldPublic);
            // pressObject is private and changes through set_pressObject, unlike lastPressObject,
            // rawPressObject and dragObject, which are plain public fields. worldPosition and
            // worldNormal stay registered with an Obsolete notice, so they can still be found by
            // name. RaycastResult has fields of the same two names without a notice, and this
            // record carries a result for the current position and one for the press.
            r.Class<PointerEventInfo>(kNamespace, "PointerEventInfo")
                .TARVO_FIELD(PointerEventInfo, enterObject, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, pressObject, kFieldPrivate)
                .TARVO_FIELD(PointerEventInfo, lastPressObject, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, rawPressObject, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, dragObject, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, pointerCurrentRaycast, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, pointerPressRaycast, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, hoveredObjects, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, clickEligible, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, pointerId, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, position, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, delta, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, pressPosition, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, worldPosition, kFieldPublic, Obsolete{ UITexts::kWorldPositionObsolete })
                .TARVO_FIELD(PointerEventInfo, worldNormal, kFieldPublic, Obsolete{ UITexts::kWorldNormalObsolete })
                .TARVO_FIELD(PointerEventInfo, clickTime, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, clickCount, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, scrollDelta, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, useDragThreshold, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, dragging, kFieldPublic)
                .TARVO_FIELD(PointerEventInfo, button, kFieldPublic)
                .TARVO_METHOD(PointerEventInfo, get_pressObject)
                .TARVO_METHOD(PointerEventInfo, set_pressObject)
                .TARVO_METHOD(PointerEventInfo, IsPointerMoving)
                .TARVO_METHOD(PointerEventInfo, IsScrolling)
                .TARVO_METHOD(PointerEventInfo, get_enterEventCamera)
                .TARVO_METHOD(PointerEventInfo, get_pressEventCamera)
                .TARVO_METHOD(PointerEventInfo, ToString);
        }

        void RegisterReceivers(ScriptRegistration& r)
        {
            // Registered by hand because it has no operation, while the macro below needs one for
            // each interface.
            r.Class<IEventReceiver>(kNamespace, "IEventReceiver");
// Takes all four columns of a receiver row but uses only two. For IDropReceiver with OnDrop it
// registers the class under the text "IDropReceiver" and adds OnDrop as its method. The registered
// name is made from the identifier, so renaming the interface renames it for scripts too.
#define TARVO_UI_REGISTER_RECEIVER(Interface, Operation, Record, call) \
            r.Class<Interface>(kNamespace, #Interface).TARVO_METHOD(Interface, Operation);
            // A receiver added to this table is registered without any edit here. That does not
            // make EventTrigger answer to it: the trigger follows its own table,
            // TARVO_UI_TRIGGER_KINDS, which is expanded further down.
            TARVO_UI_RECEIVERS(TARVO_UI_REGISTER_RECEIVER)
#undef TARVO_UI_REGISTER_RECEIVER
            r.Class<EventDispatch>(kNamespace, "EventDispatch");
        }

        void RegisterInputModules(ScriptRegistration& r)
        {
            // Mostly read-only. Only the IME composition mode and the composition cursor position
            // have setters; mouse, touch, axis and button values can be queried but not written
            // through these methods.
            r.Class<InputSource>(kNamespace, "InputSource")
                .TARVO_METHOD(InputSource, get_compositionString)
                .TARVO_METHOD(InputSource, get_imeCompositionMode)
                .TARVO_METHOD(InputSource, set_imeCompositionMode)
                .TARVO_METHOD(InputSource, get_compositionCursorPos)
                .TARVO_METHOD(InputSource, set_compositionCursorPos)
                .TARVO_METHOD(InputSource, get_mousePresent)
                .TARVO_METHOD(InputSource, GetMouseButtonDown)
                .TARVO_METHOD(InputSource, GetMouseButtonUp)
                .TARVO_METHOD(InputSource, GetMouseButton)
                .TARVO_METHOD(InputSource, get_mousePosition)
                .TARVO_METHOD(InputSource, get_mouseScrollDelta)
                .TARVO_METHOD(InputSource, get_touchSupported)
                .TARVO_METHOD(InputSource, get_touchCount)
                .TARVO_METHOD(InputSource, GetTouch)
                .TARVO_METHOD(InputSource, GetAxisRaw)
                .TARVO_METHOD(InputSource, GetButtonDown);
            // All six fields are working state, so this class adds nothing to serialized data.
            // MoveDirectionOf has two overloads, and its bare name would not tell the compiler
            // which address to take, so each is picked by a cast. The casts use plain function
            // pointers because both overloads are static. They share one registered name and
            // differ by having two or three float parameters.
            r.Class<InputModuleBase>(kNamespace, "InputModuleBase")
                .TARVO_FIELD(InputModuleBase, m_RaycastCache, kState)
                .TARVO_FIELD(InputModuleBase, m_AxisEventInfo, kState)
                .TARVO_FIELD(InputModuleBase, m_EventSystem, kState)
                .TARVO_FIELD(InputModuleBase, m_BaseEventInfo, kState)
                .TARVO_FIELD(InputModuleBase, m_InputOverride, kState)
                .TARVO_FIELD(InputModuleBase, m_DefaultInput, kState)
                .TARVO_METHOD(InputModuleBase, Process)
                .TARVO_METHOD(InputModuleBase, GetAxisEventInfo)
                .TARVO_METHOD(InputModuleBase, GetBaseEventInfo)
                .TARVO_METHOD(InputModuleBase, IsPointerOverObject)
                .TARVO_METHOD(InputModuleBase, ShouldActivate)
                .TARVO_METHOD(InputModuleBase, Deactivate)
                .TARVO_METHOD(InputModuleBase, Activate)
                .TARVO_METHOD(InputModuleBase, Tick)
                .TARVO_METHOD(InputModuleBase, IsSupported)
                .TARVO_METHOD(InputModuleBase, get_input)
                .TARVO_METHOD(InputModuleBase, get_eventSystem)
                .TARVO_METHOD(InputModuleBase, FirstValidRaycast)
                .Method<static_cast<MoveDirection (*)(float, float)>(&InputModuleBase::MoveDirectionOf)>("MoveDirectionOf")
                .Method<static_cast<MoveDirection (*)(float, float, float)>(&InputModuleBase::MoveDirectionOf)>("MoveDirectionOf")
                .TARVO_METHOD(InputModuleBase, CommonAncestor)
                .TARVO_METHOD(InputModuleBase, UpdateHoverState)
                .MessageMethods();
        }

        void RegisterPointerModules(ScriptRegistration& r)
        {
            // Pairs a frame state with the pointer record that belongs to it, so one object
            // answers both what the button did and where.
            r.Class<MouseButtonFrame>(kNamespace, "MouseButtonFrame")
                .TARVO_FIELD(MouseButtonFrame, frameState, kFieldPublic)
                .TARVO_FIELD(MouseButtonFrame, pointerInfo, kFieldPublic)
                .TARVO_METHOD(MouseButtonFrame, PressedThisFrame)
                .TARVO_METHOD(MouseButtonFrame, ReleasedThisFrame);
            // Ties a button to its frame, the two things SetButtonFrame and GetButton on the next
            // class deal in.
            r.Class<MouseButtonEntry>(kNamespace, "MouseButtonEntry")
                .TARVO_FIELD(MouseButtonEntry, button, kFieldPublic)
                .TARVO_FIELD(MouseButtonEntry, frame, kFieldPublic);
            // The button collection is private, so scripts read it through GetButton and change it
            // through SetButtonFrame. It carries the plain private flag and not kState, like the
            // private fields of the other records.
            r.Class<MouseFrameState>(kNamespace, "MouseFrameState")
                .TARVO_FIELD(MouseFrameState, m_Buttons, kFieldPrivate)
                .TARVO_METHOD(MouseFrameState, AnyButtonPressed)
                .TARVO_METHOD(MouseFrameState, AnyButtonReleased)
                .TARVO_METHOD(MouseFrameState, GetButton)
                .TARVO_METHOD(MouseFrameState, SetButtonFrame);
            // GetMousePointerInfo is registered twice under one name, without parameters and with
            // an int32_t. These casts use member function pointers, since the overloads are called
            // on a module object, and each must match the declared return and parameter types
            // exactly or it does not compile. The pointer table and mouse state are both kState,
            // so neither is loaded from stored data. IsPointerOverObject is registered here as
            // well as on InputModuleBase.
            r.Class<PointerInputModuleBase>(kNamespace, "PointerInputModuleBase")
                .TARVO_FIELD(PointerInputModuleBase, m_Pointers, kState)
                .TARVO_FIELD(PointerInputModuleBase, m_MouseState, kState)
                .Method<static_cast<Ref<MouseFrameState> (PointerInputModuleBase::*)()>(&PointerInputModuleBase::GetMousePointerInfo)>("GetMousePointerInfo")
                .Method<static_cast<Ref<MouseFrameState> (PointerInputModuleBase::*)(int32_t)>(&PointerInputModuleBase::GetMousePointerInfo)>(
                    "GetMousePointerInfo")
                .TARVO_METHOD(PointerInputModuleBase, ProcessMove)
                .TARVO_METHOD(PointerInputModuleBase, ProcessDrag)
                .TARVO_METHOD(PointerInputModuleBase, IsPointerOverObject)
                .TARVO_METHOD(PointerInputModuleBase, ToString)
                .TARVO_METHOD(PointerInputModuleBase, GetPointerInfo)
                .TARVO_METHOD(PointerInputModuleBase, RemovePointerInfo)
                .TARVO_METHOD(PointerInputModuleBase, GetTouchPointerInfo)
                .TARVO_METHOD(PointerInputModuleBase, CopyPointerState)
                .TARVO_METHOD(PointerInputModuleBase, FrameStateOfMouseButton)
                .TARVO_METHOD(PointerInputModuleBase, GetLastPointerInfo)
                .TARVO_METHOD(PointerInputModuleBase, DragThresholdPassed)
                .TARVO_METHOD(PointerInputModuleBase, ClearSelection)
                .TARVO_METHOD(PointerInputModuleBase, DropSelectionIfPressedElsewhere)
                .TARVO_METHOD(PointerInputModuleBase, ProcessTouches)
                .TARVO_METHOD(PointerInputModuleBase, HandleTouchPress)
                .MessageMethods();
            // Six fields are working state and seven are stored settings. m_ForceModuleActive also
            // accepts data saved under the key "m_AllowActivationOnMobileDevice"; without that
            // attribute such a saved value would not reach the field. The accessors of that other
            // name stay registered with an Obsolete notice beside get_forceModuleActive and
            // set_forceModuleActive, so lookups by either name succeed. ProcessMouse needs two
            // casts, one for the overload without parameters and one for the overload taking an
            // int32_t.
            r.Class<StandaloneInputModule>(kNamespace, "StandaloneInputModule")
                .TARVO_FIELD(StandaloneInputModule, m_LastMoveTime, kState)
                .TARVO_FIELD(StandaloneInputModule, m_LastMoveVector, kState)
                .TARVO_FIELD(StandaloneInputModule, m_MoveRepeatCount, kState)
                .TARVO_FIELD(StandaloneInputModule, m_LastMousePosition, kState)
                .TARVO_FIELD(StandaloneInputModule, m_MousePosition, kState)
                .TARVO_FIELD(StandaloneInputModule, m_FocusedObject, kState)
                .TARVO_FIELD(StandaloneInputModule, m_HorizontalAxis, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_VerticalAxis, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_SubmitButton, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_CancelButton, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_ActionsPerSecond, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_RepeatDelay, kSerialized, SerializeField{})
                .TARVO_FIELD(StandaloneInputModule, m_ForceModuleActive, kSerialized, SerializeField{},
                    FormerlySerializedAs{ "m_AllowActivationOnMobileDevice" })
                .TARVO_METHOD(StandaloneInputModule, get_actionsPerSecond)
                .TARVO_METHOD(StandaloneInputModule, set_actionsPerSecond)
                .TARVO_METHOD(StandaloneInputModule, get_repeatDelay)
                .TARVO_METHOD(StandaloneInputModule, set_repeatDelay)
                .TARVO_METHOD(StandaloneInputModule, get_horizontalAxis)
                .TARVO_METHOD(StandaloneInputModule, set_horizontalAxis)
                .TARVO_METHOD(StandaloneInputModule, get_verticalAxis)
                .TARVO_METHOD(StandaloneInputModule, set_verticalAxis)
                .TARVO_METHOD(StandaloneInputModule, get_submitButton)
                .TARVO_METHOD(StandaloneInputModule, set_submitButton)
                .TARVO_METHOD(StandaloneInputModule, get_cancelButton)
                .TARVO_METHOD(StandaloneInputModule, set_cancelButton)
                .TARVO_METHOD(StandaloneInputModule, get_forceModuleActive)
                .TARVO_METHOD(StandaloneInputModule, set_forceModuleActive)
                .Method<&StandaloneInputModule::get_allowActivationOnMobileDevice>("get_allowActivationOnMobileDevice", kMethodPublic,
                    Obsolete{ UITexts::kAllowActivationObsolete })
                .Method<&StandaloneInputModule::set_allowActivationOnMobileDevice>("set_allowActivationOnMobileDevice", kMethodPublic,
                    Obsolete{ UITexts::kAllowActivationObsolete })
                .Method<&StandaloneInputModule::get_inputMode>("get_inputMode", kMethodPublic, Obsolete{ UITexts::kInputModeObsolete })
                .Method<&StandaloneInputModule::IsModuleSupported>("IsModuleSupported", kMethodPublic, Obsolete{ UITexts::kModuleSupportedObsolete })
                .TARVO_METHOD(StandaloneInputModule, get_focusedObject)
                .TARVO_METHOD(StandaloneInputModule, Tick)
                .TARVO_METHOD(StandaloneInputModule, IsSupported)
                .TARVO_METHOD(StandaloneInputModule, ShouldActivate)
                .TARVO_METHOD(StandaloneInputModule, Activate)
                .TARVO_METHOD(StandaloneInputModule, Deactivate)
                .TARVO_METHOD(StandaloneInputModule, Process)
                .Method<static_cast<void (StandaloneInputModule::*)()>(&StandaloneInputModule::ProcessMouse)>("ProcessMouse")
                .Method<static_cast<void (StandaloneInputModule::*)(int32_t)>(&StandaloneInputModule::ProcessMouse)>("ProcessMouse")
                .TARVO_METHOD(StandaloneInputModule, HandleMousePress)
                .TARVO_METHOD(StandaloneInputModule, SendUpdateToSelection)
                .TARVO_METHOD(StandaloneInputModule, SendMoveToSelection)
                .TARVO_METHOD(StandaloneInputModule, SendSubmitOrCancelToSelection)
                .TARVO_METHOD(StandaloneInputModule, ReadMoveVector)
                .MessageMethods();
            // Has the same force setting as the standalone module but a different extra key,
            // "m_AllowActivationOnStandalone", so the two attributes must not be swapped. Its one
            // stored setting is that flag; the two mouse positions are working state. The Obsolete
            // notices on both modules' activation accessors use the same text constant, so editing
            // it changes all four.
            r.Class<TouchInputModule>(kNamespace, "TouchInputModule")
                .TARVO_FIELD(TouchInputModule, m_LastMousePosition, kState)
                .TARVO_FIELD(TouchInputModule, m_MousePosition, kState)
                .TARVO_FIELD(TouchInputModule, m_ForceModuleActive, kSerialized, SerializeField{}, FormerlySerializedAs{ "m_AllowActivationOnStandalone" })
                .TARVO_METHOD(TouchInputModule, get_forceModuleActive)
                .TARVO_METHOD(TouchInputModule, set_forceModuleActive)
                .Method<&TouchInputModule::get_allowActivationOnStandalone>("get_allowActivationOnStandalone", kMethodPublic,
                    Obsolete{ UITexts::kAllowActivationObsolete })
                .Method<&TouchInputModule::set_allowActivationOnStandalone>("set_allowActivationOnStandalone", kMethodPublic,
                    Obsolete{ UITexts::kAllowActivationObsolete })
                .TARVO_METHOD(TouchInputModule, Tick)
                .TARVO_METHOD(TouchInputModule, IsSupported)
                .TARVO_METHOD(TouchInputModule, EmulatesTouch)
                .TARVO_METHOD(TouchInputModule, ShouldActivate)
                .TARVO_METHOD(TouchInputModule, Process)
                .TARVO_METHOD(TouchInputModule, Deactivate)
                .TARVO_METHOD(TouchInputModule, ToString)
                .TARVO_METHOD(TouchInputModule, EmulateTouchWithMouse)
                .MessageMethods();
        }

        // Registers the kind enum, the callback, the entry and then the trigger. The one table in
        // the trigger's header is expanded twice here, first for the enum values and then for the
        // interfaces, so the two cannot drift apart.
        void RegisterEventTrigger(ScriptRegistration& r)
        {
            // Kept in a variable because the table expands to separate statements, one per row,
            // and each must add to the same enum.
            ScriptClassBuilder<EventTriggerKind> kinds = r.Class<EventTriggerKind>(kNamespace, "EventTriggerKind");
// The Drag row becomes kinds.Value("Drag", EventTriggerKind::Drag). The number 5 comes from the
// enum itself, so the row order has no effect on it.
#define TARVO_UI_TRIGGER_KIND(Interface, Operation, Record, kind) kinds.Value(#kind, EventTriggerKind::kind);
            // Gives seventeen values, 0 to 16. An enumerator without a row in the table would
            // compile but have no registered name.
            TARVO_UI_TRIGGER_KINDS(TARVO_UI_TRIGGER_KIND)
#undef TARVO_UI_TRIGGER_KIND
            r.Class<EventTriggerCallback>(kNamespace, "EventTriggerCallback").Serializable();
            // Marked Serializable, as the callback class is, because the trigger's stored list is
            // made of these entries and each entry holds a callback. Both fields are public, so
            // they need no SerializeField{}.
            r.Class<EventTriggerEntry>(kNamespace, "EventTriggerEntry")
                .Serializable()
                .TARVO_FIELD(EventTriggerEntry, eventID, kFieldPublic)
                .TARVO_FIELD(EventTriggerEntry, callback, kFieldPublic);
            // Held in a variable so the table below can go on adding to the class after this first
            // chain has ended.
            ScriptClassBuilder<EventTrigger> trigger = r.Class<EventTrigger>(kNamespace, "EventTrigger");
            // The entry list is the trigger's only registered field. It also accepts data saved
            // under the key "delegates", and dropping that attribute would leave triggers saved
            // that way without their entries.
            trigger.TARVO_FIELD(EventTrigger, m_Triggers, kSerialized, SerializeField{}, FormerlySerializedAs{ "delegates" })
                .TARVO_METHOD(EventTrigger, get_triggers)
                .TARVO_METHOD(EventTrigger, set_triggers)
                .TARVO_METHOD(EventTrigger, Execute)
                .MessageMethods();
// Each row adds an interface and the method that answers it. The Drop row declares IDropReceiver
// and registers OnDrop on EventTrigger itself, separately from the interface's own OnDrop.
#define TARVO_UI_TRIGGER_METHOD(Interface, Operation, Record, kind) trigger.Implements<Interface>().TARVO_METHOD(EventTrigger, Operation);
            // Seventeen interfaces and seventeen methods. A row added to the table arrives here
            // and in the enum together, but the class's base list still has to be extended by
            // hand.
            TARVO_UI_TRIGGER_KINDS(TARVO_UI_TRIGGER_METHOD)
#undef TARVO_UI_TRIGGER_METHOD
        }

        void RegisterEventSystem(ScriptRegistration& r)
        {
            using GameObjectRef = Ref<TarvoEngine::GameObject>;
            // m_FirstSelected is a stored setting, also read from the key "m_Selected", while
            // m_CurrentSelected is working state and is not saved. The navigation switch and the
            // drag threshold are the other two stored fields. SetSelected and IsPointerOverObject
            // each have two overloads chosen by casts, and the alias above keeps the SetSelected
            // casts short. SetSelectedGameObject and IsPointerOverGameObject are names of their
            // own, so they need no cast. get_lastSelected stays available with an Obsolete notice.
            r.Class<EventSystem>(kNamespace, "EventSystem")
                .TARVO_FIELD(EventSystem, m_InputModules, kState)
                .TARVO_FIELD(EventSystem, m_CurrentInputModule, kState)
                .TARVO_FIELD(EventSystem, m_FirstSelected, kSerialized, SerializeField{}, FormerlySerializedAs{ "m_Selected" })
                .TARVO_FIELD(EventSystem, m_SendNavigationEvents, kSerialized, SerializeField{})
                .TARVO_FIELD(EventSystem, m_DragThreshold, kSerialized, SerializeField{})
                .TARVO_FIELD(EventSystem, m_CurrentSelected, kState)
                .TARVO_FIELD(EventSystem, m_Paused, kState)
                .TARVO_FIELD(EventSystem, m_SelectionInProgress, kState)
                .TARVO_FIELD(EventSystem, m_SelectionEventInfo, kState)
                .TARVO_METHOD(EventSystem, get_current)
                .TARVO_METHOD(EventSystem, set_current)
                .TARVO_METHOD(EventSystem, get_sendNavigationEvents)
                .TARVO_METHOD(EventSystem, set_sendNavigationEvents)
                .TARVO_METHOD(EventSystem, get_dragThreshold)
                .TARVO_METHOD(EventSystem, set_dragThreshold)
                .TARVO_METHOD(EventSystem, get_currentInputModule)
                .TARVO_METHOD(EventSystem, get_firstSelected)
                .TARVO_METHOD(EventSystem, set_firstSelected)
                .TARVO_METHOD(EventSystem, get_currentSelected)
                .Method<&EventSystem::get_lastSelected>("get_lastSelected", kMethodPublic, Obsolete{ UITexts::kLastSelectedObsolete })
                .TARVO_METHOD(EventSystem, get_isPaused)
                .TARVO_METHOD(EventSystem, get_selectionInProgress)
                .TARVO_METHOD(EventSystem, UpdateModules)
                .Method<static_cast<void (EventSystem::*)(const GameObjectRef&, const Ref<BaseEventInfo>&)>(&EventSystem::SetSelected)>("SetSelected")
                .Method<static_cast<void (EventSystem::*)(const GameObjectRef&)>(&EventSystem::SetSelected)>("SetSelected")
                .TARVO_METHOD(EventSystem, SetSelectedGameObject)
                .TARVO_METHOD(EventSystem, RaycastAll)
                .TARVO_METHOD(EventSystem, CompareRaycastResults)
                .Method<static_cast<bool (EventSystem::*)()>(&EventSystem::IsPointerOverObject)>("IsPointerOverObject")
                .Method<static_cast<bool (EventSystem::*)(int32_t)>(&EventSystem::IsPointerOverObject)>("IsPointerOverObject")
                .TARVO_METHOD(EventSystem, IsPointerOverGameObject)
                .TARVO_METHOD(EventSystem, ToString)
                .MessageMethods();
        }
    }

    // Entry point for everything in this file except the graphic raycaster. A new helper has no
    // effect until it is called from this list.
    void RegisterEventClasses(ScriptRegistration& r)
    {
        // Each helper takes only the registration object and returns nothing, so none of them
        // passes results to the next.
        RegisterCollections(r);
        RegisterComponentBase(r);
        RegisterEnums(r);
        RegisterRaycasters(r);
        RegisterRecords(r);
        RegisterReceivers(r);
        RegisterInputModules(r);
        RegisterPointerModules(r);
        RegisterEventTrigger(r);
        RegisterEventSystem(r);
    }

    // Kept out of RegisterEventClasses, so whoever sets up the runtime has to call both. Calling
    // only the other one leaves GraphicRaycaster and BlockingKind out of what this file registers.
    void RegisterGraphicRaycaster(ScriptRegistration& r)
    {
        // None and All are named values beside the two single kinds, so every choice can be picked
        // by name without combining flags.
        r.Class<BlockingKind>(kNamespace, "BlockingKind")
            .Value("None", BlockingKind::None)
            .Value("TwoD", BlockingKind::TwoD)
            .Value("ThreeD", BlockingKind::ThreeD)
            .Value("All", BlockingKind::All);
        // Three fields are stored settings. Two of them also accept keys without the "m_" prefix,
        // such as "blockingObjects" for m_BlockingObjects; the mask has no second key. The canvas
        // is working state. The result list adds kFieldInitOnly to kState, so scripts see it as
        // private, not serialized and set only at construction: its contents may change, but not
        // the list it refers to. The mask has no accessor pair registered, unlike the other two
        // settings.
        r.Class<GraphicRaycaster>(kNamespace, "GraphicRaycaster")
            .TARVO_FIELD(GraphicRaycaster, m_IgnoreReversedGraphics, kSerialized, SerializeField{}, FormerlySerializedAs{ "ignoreReversedGraphics" })
            .TARVO_FIELD(GraphicRaycaster, m_BlockingObjects, kSerialized, SerializeField{}, FormerlySerializedAs{ "blockingObjects" })
            .TARVO_FIELD(GraphicRaycaster, m_BlockingMask, kSerialized, SerializeField{})
            .TARVO_FIELD(GraphicRaycaster, m_Canvas, kState)
            .TARVO_FIELD(GraphicRaycaster, m_RaycastResults, kState | kFieldInitOnly)
            .TARVO_METHOD(GraphicRaycaster, get_ignoreReversedGraphics)
            .TARVO_METHOD(GraphicRaycaster, set_ignoreReversedGraphics)
            .TARVO_METHOD(GraphicRaycaster, get_blockingObjects)
            .TARVO_METHOD(GraphicRaycaster, set_blockingObjects)
            .TARVO_METHOD(GraphicRaycaster, get_canvas)
            .TARVO_METHOD(GraphicRaycaster, get_sortOrderPriority)
            .TARVO_METHOD(GraphicRaycaster, get_renderOrderPriority)
            .TARVO_METHOD(GraphicRaycaster, get_eventCamera)
            .TARVO_METHOD(GraphicRaycaster, Raycast)
            .TARVO_METHOD(GraphicRaycaster, RaycastGraphics)
            .MessageMethods();
    }
}
