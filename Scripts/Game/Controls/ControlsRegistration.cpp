/*
 * Describes the touch control classes to the script runtime: enumerations with their values,
 * fields with their access flags, and methods that are listed by name. One public function runs
 * the private helpers in turn, passing the same registration object and namespace to each, and
 * finishes with the character classes. Every entry is written by hand, so a member or enumerator
 * added in a header is not picked up until a row is added here. The flags separate what a designer
 * sets from what the code works out while running.
 */
#include "Scripts/Game/Controls/ControlsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Controls/Character/CharacterRegistration.h"
#include "Scripts/Game/Controls/ScreenButton.h"
#include "Scripts/Game/Controls/ScreenStick.h"
#include "Scripts/Game/Controls/ScreenSwipeArea.h"
#include "Scripts/Game/Controls/ScreenTrackArea.h"
#include "Scripts/Game/Controls/TouchControlHub.h"

namespace TarvoGame
{
    namespace
    {
        // For values set from outside and kept with the object, such as a sprite, a size or a dead
        // zone.
        constexpr uint32_t kSetting = kFieldPublic;
        // For values that exist only while running. The flags describe the script side and not C++
        // access: ControlSprite::worldSize is public in its header yet registered as private and
        // not serialized.
        constexpr uint32_t kState = kFieldPrivate | kFieldNotSerialized;

        // The script names are string literals beside the C++ enumerators, so renaming one does
        // not rename the other. Since scenes store the numbers, new values belong at the end and
        // existing ones must not be renumbered.
        void RegisterEnums(ScriptRegistration& r, const char* ns)
        {
            // The values run down the columns, left to right: value / 3 is the column and value %
            // 3 the row. MiddleRight is 7, which gives column 2 and row 1.
            r.Class<ScreenAnchor>(ns, "ScreenAnchor")
                .Value("TopLeft", ScreenAnchor::TopLeft)
                .Value("MiddleLeft", ScreenAnchor::MiddleLeft)
                .Value("BottomLeft", ScreenAnchor::BottomLeft)
                .Value("TopCentre", ScreenAnchor::TopCentre)
                .Value("Centre", ScreenAnchor::Centre)
                .Value("BottomCentre", ScreenAnchor::BottomCentre)
                .Value("TopRight", ScreenAnchor::TopRight)
                .Value("MiddleRight", ScreenAnchor::MiddleRight)
                .Value("BottomRight", ScreenAnchor::BottomRight);
            // Percent is 0 and also the default of ControlSprite, where only Pixels leads to
            // rounding.
            r.Class<LayoutUnits>(ns, "LayoutUnits").Value("Percent", LayoutUnits::Percent).Value("Pixels", LayoutUnits::Pixels);
            r.Class<SpriteShape>(ns, "SpriteShape").Value("Oval", SpriteShape::Oval).Value("Rectangle", SpriteShape::Rectangle);
            // BothSticks is 3, the bitwise union of LeftStick (1) and RightStick (2), so these
            // numbers belong together.
            r.Class<StickTarget>(ns, "StickTarget")
                .Value("None", StickTarget::None)
                .Value("LeftStick", StickTarget::LeftStick)
                .Value("RightStick", StickTarget::RightStick)
                .Value("BothSticks", StickTarget::BothSticks);
            // AxisLock and DragAxis share the numbers 0 to 2 but differ in the meaning of 0: None
            // locks nothing, while Both allows both directions. As separate enum classes they
            // cannot be mixed without a cast.
            r.Class<AxisLock>(ns, "AxisLock").Value("None", AxisLock::None).Value("Horizontal", AxisLock::Horizontal).Value("Vertical", AxisLock::Vertical);
            r.Class<DragAxis>(ns, "DragAxis").Value("Both", DragAxis::Both).Value("Horizontal", DragAxis::Horizontal).Value("Vertical", DragAxis::Vertical);
            // Never is 0, so a zeroed field means that no outlines are drawn.
            r.Class<GizmoMode>(ns, "GizmoMode")
                .Value("Never", GizmoMode::Never)
                .Value("WhenSelected", GizmoMode::WhenSelected)
                .Value("UnlessPlaying", GizmoMode::UnlessPlaying)
                .Value("Always", GizmoMode::Always);
        }

        // Registers the touch data, the pool that holds it and the device class. None of the three
        // asks for message methods; their callable methods are named one by one.
        void RegisterPoints(ScriptRegistration& r, const char* ns)
        {
            // All of its fields carry the public flag, including those filled in per touch,
            // because the point is a plain record and not a control with settings.
            r.Class<TouchPoint>(ns, "TouchPoint")
                .TARVO_FIELD(TouchPoint, fingerId, kSetting)
                .TARVO_FIELD(TouchPoint, phase, kSetting)
                .TARVO_FIELD(TouchPoint, tapCount, kSetting)
                .TARVO_FIELD(TouchPoint, position, kSetting)
                .TARVO_FIELD(TouchPoint, positionDelta, kSetting)
                .TARVO_FIELD(TouchPoint, previousPosition, kSetting)
                .TARVO_FIELD(TouchPoint, timeDelta, kSetting)
                .TARVO_FIELD(TouchPoint, updateTick, kSetting)
                .TARVO_FIELD(TouchPoint, kind, kSetting)
                .TARVO_FIELD(TouchPoint, altitudeAngle, kSetting)
                .TARVO_FIELD(TouchPoint, azimuthAngle, kSetting)
                .TARVO_FIELD(TouchPoint, maximumPressure, kSetting)
                .TARVO_FIELD(TouchPoint, pressure, kSetting)
                .TARVO_FIELD(TouchPoint, radius, kSetting)
                .TARVO_FIELD(TouchPoint, radiusVariance, kSetting)
                .TARVO_METHOD(TouchPoint, Clear)
                .TARVO_METHOD(TouchPoint, get_PressureFraction)
                .TARVO_METHOD(TouchPoint, SetFromTouch);
            // Both lists are running state: points in use and points waiting for reuse do not
            // outlive the session.
            r.Class<TouchPointPool>(ns, "TouchPointPool")
                .TARVO_FIELD(TouchPointPool, inUse, kState)
                .TARVO_FIELD(TouchPointPool, freePoints, kState)
                .TARVO_METHOD(TouchPointPool, FindOrTake)
                .TARVO_METHOD(TouchPointPool, Find)
                .TARVO_METHOD(TouchPointPool, DropEnded)
                .TARVO_METHOD(TouchPointPool, Release)
                .TARVO_METHOD(TouchPointPool, get_InUse);
            // Only a method is listed; the class has no field entries.
            r.Class<TouchScreenDevice>(ns, "TouchScreenDevice").TARVO_METHOD(TouchScreenDevice, RegisterTouchControls);
        }

        // Registers the hub that the controls share. It combines MessageMethods, which takes no
        // list, with methods named individually.
        void RegisterHub(ScriptRegistration& r, const char* ns)
        {
            // The first eight fields are settings and the remaining fourteen are state. The
            // world-per-percent and world-per-pixel values are among the state because they depend
            // on the current view. ControlSprite calls their getters and ScreenToWorld directly
            // from C++, and those have no row here.
            r.Class<TouchControlHub>(ns, "TouchControlHub")
                .TARVO_FIELD(TouchControlHub, touchCamera, kSetting)
                .TARVO_FIELD(TouchControlHub, gizmoMode, kSetting)
                .TARVO_FIELD(TouchControlHub, activateOnTouch, kSetting)
                .TARVO_FIELD(TouchControlHub, controlsEnabled, kSetting)
                .TARVO_FIELD(TouchControlHub, controlsLayer, kSetting)
                .TARVO_FIELD(TouchControlHub, deviceName, kSetting)
                .TARVO_FIELD(TouchControlHub, missingCameraError, kSetting)
                .TARVO_FIELD(TouchControlHub, secondHubWarning, kSetting)
                .TARVO_FIELD(TouchControlHub, device, kState)
                .TARVO_FIELD(TouchControlHub, worldPerPercentVector, kState)
                .TARVO_FIELD(TouchControlHub, screenSize, kState)
                .TARVO_FIELD(TouchControlHub, halfScreenSize, kState)
                .TARVO_FIELD(TouchControlHub, worldPerPercent, kState)
                .TARVO_FIELD(TouchControlHub, halfWorldPerPercent, kState)
                .TARVO_FIELD(TouchControlHub, worldPerPixel, kState)
                .TARVO_FIELD(TouchControlHub, halfWorldPerPixel, kState)
                .TARVO_FIELD(TouchControlHub, controls, kState)
                .TARVO_FIELD(TouchControlHub, pool, kState)
                .TARVO_FIELD(TouchControlHub, activePoints, kState)
                .TARVO_FIELD(TouchControlHub, ready, kState)
                .TARVO_FIELD(TouchControlHub, mousePoint, kState)
                .TARVO_FIELD(TouchControlHub, subscribed, kState)
                .MessageMethods()
                .TARVO_METHOD(TouchControlHub, MeasureAtEndOfFrame)
                .TARVO_METHOD(TouchControlHub, get_TouchCount)
                .TARVO_METHOD(TouchControlHub, GetTouch)
                .TARVO_METHOD(TouchControlHub, get_Device)
                .TARVO_METHOD(TouchControlHub, get_ControlsEnabled)
                .TARVO_METHOD(TouchControlHub, set_ControlsEnabled)
                .TARVO_METHOD(TouchControlHub, get_Exists)
                .TARVO_METHOD(TouchControlHub, Internal_Setup)
                .TARVO_METHOD(TouchControlHub, Internal_Update)
                .TARVO_METHOD(TouchControlHub, Internal_Commit);
        }

        // Registers the shared sprite class first, then the control base entry and the four
        // controls. In each control the settings come before the state, and heldPoint is always
        // state, so a control never loads with a touch already held.
        void RegisterControls(ScriptRegistration& r, const char* ns)
        {
            // The only class here marked Serializable; it is a plain ScriptObject and not a
            // component. Only its fields are listed, no methods. The state part is rebuilt by
            // Build and Refresh: dirty starts as false, so settings written straight into the
            // fields take effect through a forced Refresh, not through the setters.
            r.Class<ControlSprite>(ns, "ControlSprite")
                .Serializable()
                .TARVO_FIELD(ControlSprite, releasedSprite, kSetting)
                .TARVO_FIELD(ControlSprite, pressedSprite, kSetting)
                .TARVO_FIELD(ControlSprite, releasedColour, kSetting)
                .TARVO_FIELD(ControlSprite, pressedColour, kSetting)
                .TARVO_FIELD(ControlSprite, shape, kSetting)
                .TARVO_FIELD(ControlSprite, sizeUnits, kSetting)
                .TARVO_FIELD(ControlSprite, size, kSetting)
                .TARVO_FIELD(ControlSprite, keepAspect, kSetting)
                .TARVO_FIELD(ControlSprite, shaderName, kSetting)
                .TARVO_FIELD(ControlSprite, materialProperty, kSetting)
                .TARVO_FIELD(ControlSprite, worldSize, kState)
                .TARVO_FIELD(ControlSprite, spriteObject, kState)
                .TARVO_FIELD(ControlSprite, spriteRenderer, kState)
                .TARVO_FIELD(ControlSprite, pressed, kState)
                .TARVO_FIELD(ControlSprite, dirty, kState)
                .TARVO_FIELD(ControlSprite, ready, kState);
            // Has no field rows; anchors, offsets and areas are listed again by each control that
            // uses them.
            r.Class<ScreenControl>(ns, "ScreenControl").MessageMethods();
            // touchArea and knobTravel are settings, while their world counterparts are state and
            // have to be worked out again for the current view. The dirty flag here belongs to the
            // stick and is separate from the one inside ControlSprite.
            r.Class<ScreenStick>(ns, "ScreenStick")
                .TARVO_FIELD(ScreenStick, anchor, kSetting)
                .TARVO_FIELD(ScreenStick, offsetUnits, kSetting)
                .TARVO_FIELD(ScreenStick, offset, kSetting)
                .TARVO_FIELD(ScreenStick, areaUnits, kSetting)
                .TARVO_FIELD(ScreenStick, touchArea, kSetting)
                .TARVO_FIELD(ScreenStick, stickTarget, kSetting)
                .TARVO_FIELD(ScreenStick, snapCount, kSetting)
                .TARVO_FIELD(ScreenStick, axisLock, kSetting)
                .TARVO_FIELD(ScreenStick, innerDeadZone, kSetting)
                .TARVO_FIELD(ScreenStick, outerDeadZone, kSetting)
                .TARVO_FIELD(ScreenStick, responseCurve, kSetting)
                .TARVO_FIELD(ScreenStick, dragRing, kSetting)
                .TARVO_FIELD(ScreenStick, dragAxis, kSetting)
                .TARVO_FIELD(ScreenStick, centreOnTouch, kSetting)
                .TARVO_FIELD(ScreenStick, returnWhenReleased, kSetting)
                .TARVO_FIELD(ScreenStick, returnTime, kSetting)
                .TARVO_FIELD(ScreenStick, ring, kSetting)
                .TARVO_FIELD(ScreenStick, knob, kSetting)
                .TARVO_FIELD(ScreenStick, knobTravel, kSetting)
                .TARVO_FIELD(ScreenStick, ringName, kSetting)
                .TARVO_FIELD(ScreenStick, knobName, kSetting)
                .TARVO_FIELD(ScreenStick, restPosition, kState)
                .TARVO_FIELD(ScreenStick, origin, kState)
                .TARVO_FIELD(ScreenStick, knobTarget, kState)
                .TARVO_FIELD(ScreenStick, ringReturnSpeed, kState)
                .TARVO_FIELD(ScreenStick, knobReturnSpeed, kState)
                .TARVO_FIELD(ScreenStick, worldTouchArea, kState)
                .TARVO_FIELD(ScreenStick, worldKnobTravel, kState)
                .TARVO_FIELD(ScreenStick, value, kState)
                .TARVO_FIELD(ScreenStick, heldPoint, kState)
                .TARVO_FIELD(ScreenStick, dirty, kState)
                .MessageMethods();
            // Its pressed and keepAspect are fields of the button itself, separate from the
            // ControlSprite fields of the same names, so changing one does not change the other.
            r.Class<ScreenButton>(ns, "ScreenButton")
                .TARVO_FIELD(ScreenButton, anchor, kSetting)
                .TARVO_FIELD(ScreenButton, offsetUnits, kSetting)
                .TARVO_FIELD(ScreenButton, offset, kSetting)
                .TARVO_FIELD(ScreenButton, keepAspect, kSetting)
                .TARVO_FIELD(ScreenButton, targetControl, kSetting)
                .TARVO_FIELD(ScreenButton, slideOn, kSetting)
                .TARVO_FIELD(ScreenButton, releaseOnExit, kSetting)
                .TARVO_FIELD(ScreenButton, usePressure, kSetting)
                .TARVO_FIELD(ScreenButton, button, kSetting)
                .TARVO_FIELD(ScreenButton, buttonName, kSetting)
                .TARVO_FIELD(ScreenButton, pressed, kState)
                .TARVO_FIELD(ScreenButton, heldPoint, kState)
                .TARVO_FIELD(ScreenButton, dirty, kState)
                .MessageMethods();
            // The four directions and the tap each have a target control of their own as a
            // setting; nextControl and lastControl are the running side and are not stored. Unlike
            // the stick and the button, it has no anchor or offset row, only an area.
            r.Class<ScreenSwipeArea>(ns, "ScreenSwipeArea")
                .TARVO_FIELD(ScreenSwipeArea, areaUnits, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, touchArea, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, sensitivity, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, oneSwipePerTouch, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, stickTarget, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, snapCount, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, upControl, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, downControl, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, leftControl, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, rightControl, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, tapControl, kSetting)
                .TARVO_FIELD(ScreenSwipeArea, worldTouchArea, kState)
                .TARVO_FIELD(ScreenSwipeArea, swipeVector, kState)
                .TARVO_FIELD(ScreenSwipeArea, vectorSet, kState)
                .TARVO_FIELD(ScreenSwipeArea, startPosition, kState)
                .TARVO_FIELD(ScreenSwipeArea, lastPosition, kState)
                .TARVO_FIELD(ScreenSwipeArea, heldPoint, kState)
                .TARVO_FIELD(ScreenSwipeArea, fire, kState)
                .TARVO_FIELD(ScreenSwipeArea, nextControl, kState)
                .TARVO_FIELD(ScreenSwipeArea, lastControl, kState)
                .TARVO_FIELD(ScreenSwipeArea, dirty, kState)
                .MessageMethods();
            // The two tap limits are settings, while the start time and start position they relate
            // to are state, taken anew for each touch.
            r.Class<ScreenTrackArea>(ns, "ScreenTrackArea")
                .TARVO_FIELD(ScreenTrackArea, areaUnits, kSetting)
                .TARVO_FIELD(ScreenTrackArea, touchArea, kSetting)
                .TARVO_FIELD(ScreenTrackArea, stickTarget, kSetting)
                .TARVO_FIELD(ScreenTrackArea, scale, kSetting)
                .TARVO_FIELD(ScreenTrackArea, tapControl, kSetting)
                .TARVO_FIELD(ScreenTrackArea, maximumTapTime, kSetting)
                .TARVO_FIELD(ScreenTrackArea, maximumTapMovement, kSetting)
                .TARVO_FIELD(ScreenTrackArea, worldTouchArea, kState)
                .TARVO_FIELD(ScreenTrackArea, lastPosition, kState)
                .TARVO_FIELD(ScreenTrackArea, currentPosition, kState)
                .TARVO_FIELD(ScreenTrackArea, heldPoint, kState)
                .TARVO_FIELD(ScreenTrackArea, dirty, kState)
                .TARVO_FIELD(ScreenTrackArea, fireTap, kState)
                .TARVO_FIELD(ScreenTrackArea, startTime, kState)
                .TARVO_FIELD(ScreenTrackArea, startPosition, kState)
                .MessageMethods();
        }
    }

    // The single entry point of this code: the helpers sit in an unnamed namespace and cannot be
    // called from elsewhere. A new group of control classes needs a call here as well as its own
    // rows.
    void RegisterGameControlClasses(ScriptRegistration& r)
    {
        // One pointer serves all the calls, so the touch controls and the character classes land
        // in the same script namespace.
        const char* ns = GameTexts::kGameNamespace;
        RegisterEnums(r, ns);
        RegisterPoints(r, ns);
        RegisterHub(r, ns);
        RegisterControls(r, ns);
        // The character classes keep their own list; only the registration object and the
        // namespace are shared with it.
        RegisterCharacterControlClasses(r, ns);
    }
}
