/*
 * Describes the camera kit's enums, interfaces and classes to the script runtime: their names,
 * fields, methods and the interfaces they implement. One registrar is passed by reference through
 * six group functions, and its error count after the last of them is the result. Each interface is
 * registered before a class names it in Implements, an order that spans the groups as well as the
 * lines within one. Fields fall into settings, marked with SerializeField, and runtime state,
 * marked as not serialized; the plain public fields of MotionValue are the exception.
 */
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Kits/Camera2D/Boundaries.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/ConstraintComponents.h"
#include "Scripts/Kits/Camera2D/FollowTargets.h"
#include "Scripts/Kits/Camera2D/MotionComponent.h"
#include "Scripts/Kits/Camera2D/MotionValue.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/Camera2D/PixelCameraOverlay.h"
#include "Scripts/Kits/Camera2D/PixelSnappers.h"
#include "Scripts/Kits/Camera2D/PointerInputGate.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    namespace
    {
        // The same namespace string stands in the TARVO_CLASS_NAMED lines of the class headers, so
        // a change here has to be made there too.
        constexpr const char* kCameraKitNamespace = "Camera2DKit";
        // Goes with a SerializeField{} attribute at each use below. The private flag describes the
        // field to the script side and is independent of C++ access: gizmoColor is a public member
        // in C++ and is still registered with this.
        constexpr uint32_t kCameraKitSerialized = kFieldPrivate;
        // For references, caches and other values that exist only while running. None of its uses
        // carries SerializeField{}. A new field that must keep a value set in the editor needs the
        // constant above instead.
        constexpr uint32_t kCameraKitState = kFieldPrivate | kFieldNotSerialized;

        // Holds the entries with no ties to the camera types: the shared checks and the pointer
        // gate. That lets it run before the other groups.
        void RegisterGateAndChecks(ScriptRegistration& r)
        {
            // These four are static functions, registered with the same macro as instance methods.
            // A renamed C++ function must be renamed here as well, or the entry no longer
            // compiles.
            r.Class<CameraKitChecks>(kCameraKitNamespace, "CameraKitChecks")
                .TARVO_METHOD(CameraKitChecks, IsNullOrDestroyed)
                .TARVO_METHOD(CameraKitChecks, IsValidPixelsPerUnit)
                .TARVO_METHOD(CameraKitChecks, RequireValidPixelsPerUnit)
                .TARVO_METHOD(CameraKitChecks, RequirePlayMode);
            // A type entry alone, without methods. It stands ahead of the two classes below that
            // name the interface in Implements.
            r.Class<IPointerInputGate>(kCameraKitNamespace, "IPointerInputGate");
            // Its only listed method is the accessor for an instance; the class has no fields in
            // its entry, so there is no setting to keep for it.
            r.Class<OpenPointerInputGate>(kCameraKitNamespace, "OpenPointerInputGate")
                .Implements<IPointerInputGate>()
                .TARVO_METHOD(OpenPointerInputGate, get_Instance);
            r.Class<PointerInputGate>(kCameraKitNamespace, "PointerInputGate")
                .TARVO_METHOD(PointerInputGate, get_Current)
                .TARVO_METHOD(PointerInputGate, set_Current)
                .TARVO_METHOD(PointerInputGate, CanUsePointer);
            // The one gate here with a setting and with engine messages. registerWhenEnabled is
            // reached through its accessor pair, while MessageMethods() closes the chain for the
            // messages.
            r.Class<UiPointerInputGate>(kCameraKitNamespace, "UiPointerInputGate")
                .Implements<IPointerInputGate>()
                .TARVO_FIELD(UiPointerInputGate, registerWhenEnabled, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(UiPointerInputGate, get_RegisterWhenEnabled)
                .TARVO_METHOD(UiPointerInputGate, set_RegisterWhenEnabled)
                .MessageMethods();
        }

        // Registers the camera together with the value types and constraint interfaces that go
        // with it. It must stay ahead of RegisterComponentsAndBoundaries if interfaces are to
        // precede their implementers, since ZoomRangeConstraint and BoundaryConstraint implement
        // the two interfaces entered here.
        void RegisterPixelCamera(ScriptRegistration& r)
        {
            // Enums go through Class as well, with one Value per enumerator. The text and the
            // enumerator are written separately, so renaming the enumerator leaves the registered
            // text as it was. The number comes from the enumerator and is not repeated here.
            r.Class<PixelScaleMode>(kCameraKitNamespace, "PixelScaleMode")
                .Value("Unscaled", PixelScaleMode::Unscaled)
                .Value("IntegerFit", PixelScaleMode::IntegerFit)
                .Value("IntegerCover", PixelScaleMode::IntegerCover)
                .Value("Cover", PixelScaleMode::Cover)
                .Value("ReferenceHeight", PixelScaleMode::ReferenceHeight)
                .Value("ReferenceWidth", PixelScaleMode::ReferenceWidth);
            // A mode added to this enum needs its own Value line; nothing in the chain picks up
            // new enumerators by itself.
            r.Class<PixelSnapMode>(kCameraKitNamespace, "PixelSnapMode")
                .Value("None", PixelSnapMode::None)
                .Value("ArtPixel", PixelSnapMode::ArtPixel)
                .Value("ScreenPixel", PixelSnapMode::ScreenPixel);
            // The only entry here with public fields, and they take no attribute. Equals is given
            // through a cast that fixes the signature to the form taking an object reference: the
            // address of an overloaded member is ambiguous as a template argument until a cast
            // selects one.
            r.Class<MotionValue>(kCameraKitNamespace, "MotionValue")
                .TARVO_FIELD(MotionValue, x, kFieldPublic)
                .TARVO_FIELD(MotionValue, y, kFieldPublic)
                .TARVO_FIELD(MotionValue, zoom, kFieldPublic)
                .TARVO_METHOD(MotionValue, get_Zero)
                .Method<static_cast<bool (MotionValue::*)(const Ref<ScriptObject>&) const>(&MotionValue::Equals)>("Equals")
                .TARVO_METHOD(MotionValue, GetHashCode)
                .TARVO_METHOD(MotionValue, ToString);
            // The method is pure virtual, and a call through a pointer to a virtual member still
            // dispatches on the object. This one entry therefore reaches the ConstrainPosition of
            // whichever class implements the interface, BoundaryConstraint among them.
            r.Class<IPositionConstraint>(kCameraKitNamespace, "IPositionConstraint").TARVO_METHOD(IPositionConstraint, ConstrainPosition);
            // Kept apart from the position interface, so a class can limit zoom alone, as
            // ZoomRangeConstraint does, by naming just this one in Implements.
            r.Class<IZoomConstraint>(kCameraKitNamespace, "IZoomConstraint").TARVO_METHOD(IZoomConstraint, ConstrainZoom);
            // Seven fields are settings: scaleMode, the two reference sizes, pixelsPerUnit, zoom,
            // snapMode and evenPixelRect. The others are runtime state, and the view sizes,
            // corners and rectangles among them have getters but no setters. UnitsPerPixel can be
            // read and set yet has no field of its own in the entry. SnapToArtPixel and
            // SnapToScreenPixel are each entered twice under one name, for Vector3 and for
            // Vector2; the casts select the overload, and a lookup has to tell them apart by
            // parameter type.
            r.Class<PixelCamera>(kCameraKitNamespace, "PixelCamera")
                .TARVO_FIELD(PixelCamera, transform, kCameraKitState)
                .TARVO_FIELD(PixelCamera, camera, kCameraKitState)
                .TARVO_FIELD(PixelCamera, savedViewportRect, kCameraKitState)
                .TARVO_FIELD(PixelCamera, motionStates, kCameraKitState)
                .TARVO_FIELD(PixelCamera, positionConstraint, kCameraKitState)
                .TARVO_FIELD(PixelCamera, zoomConstraint, kCameraKitState)
                .TARVO_FIELD(PixelCamera, pipeline, kCameraKitState)
                .TARVO_FIELD(PixelCamera, scaleMode, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, referenceWidth, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, referenceHeight, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, pixelsPerUnit, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, zoom, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, snapMode, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, evenPixelRect, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCamera, effectivePixelsPerUnit, kCameraKitState)
                .TARVO_FIELD(PixelCamera, effectiveUnitsPerPixel, kCameraKitState)
                .TARVO_FIELD(PixelCamera, worldViewSize, kCameraKitState)
                .TARVO_FIELD(PixelCamera, pixelViewSize, kCameraKitState)
                .TARVO_FIELD(PixelCamera, artViewSize, kCameraKitState)
                .TARVO_FIELD(PixelCamera, worldViewMin, kCameraKitState)
                .TARVO_FIELD(PixelCamera, artViewMin, kCameraKitState)
                .TARVO_FIELD(PixelCamera, effectiveViewMin, kCameraKitState)
                .TARVO_FIELD(PixelCamera, worldViewRect, kCameraKitState)
                .TARVO_FIELD(PixelCamera, artViewRect, kCameraKitState)
                .TARVO_FIELD(PixelCamera, effectiveViewRect, kCameraKitState)
                .TARVO_FIELD(PixelCamera, logicalPosition, kCameraKitState)
                .TARVO_FIELD(PixelCamera, appliedPosition, kCameraKitState)
                .TARVO_METHOD(PixelCamera, get_Main)
                .TARVO_METHOD(PixelCamera, get_Rendering)
                .TARVO_METHOD(PixelCamera, set_Rendering)
                .TARVO_METHOD(PixelCamera, get_ScaleMode)
                .TARVO_METHOD(PixelCamera, set_ScaleMode)
                .TARVO_METHOD(PixelCamera, get_ReferenceWidth)
                .TARVO_METHOD(PixelCamera, set_ReferenceWidth)
                .TARVO_METHOD(PixelCamera, get_ReferenceHeight)
                .TARVO_METHOD(PixelCamera, set_ReferenceHeight)
                .TARVO_METHOD(PixelCamera, get_SnapMode)
                .TARVO_METHOD(PixelCamera, set_SnapMode)
                .TARVO_METHOD(PixelCamera, get_EvenPixelRect)
                .TARVO_METHOD(PixelCamera, set_EvenPixelRect)
                .TARVO_METHOD(PixelCamera, get_PixelsPerUnit)
                .TARVO_METHOD(PixelCamera, set_PixelsPerUnit)
                .TARVO_METHOD(PixelCamera, get_UnitsPerPixel)
                .TARVO_METHOD(PixelCamera, set_UnitsPerPixel)
                .TARVO_METHOD(PixelCamera, get_Zoom)
                .TARVO_METHOD(PixelCamera, set_Zoom)
                .TARVO_METHOD(PixelCamera, get_EffectivePixelsPerUnit)
                .TARVO_METHOD(PixelCamera, get_EffectiveUnitsPerPixel)
                .TARVO_METHOD(PixelCamera, get_WorldViewSize)
                .TARVO_METHOD(PixelCamera, get_PixelViewSize)
                .TARVO_METHOD(PixelCamera, get_ArtViewSize)
                .TARVO_METHOD(PixelCamera, get_WorldViewMin)
                .TARVO_METHOD(PixelCamera, get_ArtViewMin)
                .TARVO_METHOD(PixelCamera, get_EffectiveViewMin)
                .TARVO_METHOD(PixelCamera, get_WorldViewRect)
                .TARVO_METHOD(PixelCamera, get_ArtViewRect)
                .TARVO_METHOD(PixelCamera, get_EffectiveViewRect)
                .TARVO_METHOD(PixelCamera, get_Camera)
                .TARVO_METHOD(PixelCamera, get_Position)
                .TARVO_METHOD(PixelCamera, SetPosition)
                .TARVO_METHOD(PixelCamera, GetMotionValue)
                .TARVO_METHOD(PixelCamera, ApplyMotionValue)
                .TARVO_METHOD(PixelCamera, get_PositionConstraint)
                .TARVO_METHOD(PixelCamera, get_ZoomConstraint)
                .TARVO_METHOD(PixelCamera, SetPositionConstraint)
                .TARVO_METHOD(PixelCamera, SetZoomConstraint)
                .TARVO_METHOD(PixelCamera, get_MotionStates)
                .TARVO_METHOD(PixelCamera, get_Pipeline)
                .TARVO_METHOD(PixelCamera, RefreshComponents)
                .TARVO_METHOD(PixelCamera, ResetMotionStates)
                .TARVO_METHOD(PixelCamera, RecalculateProjection)
                .TARVO_METHOD(PixelCamera, GetEvenPixelRect)
                .TARVO_METHOD(PixelCamera, SetPixelRect)
                .Method<static_cast<TE::Vector3 (PixelCamera::*)(TE::Vector3) const>(&PixelCamera::SnapToArtPixel)>("SnapToArtPixel")
                .Method<static_cast<TE::Vector2 (PixelCamera::*)(TE::Vector2) const>(&PixelCamera::SnapToArtPixel)>("SnapToArtPixel")
                .Method<static_cast<TE::Vector3 (PixelCamera::*)(TE::Vector3) const>(&PixelCamera::SnapToScreenPixel)>("SnapToScreenPixel")
                .Method<static_cast<TE::Vector2 (PixelCamera::*)(TE::Vector2) const>(&PixelCamera::SnapToScreenPixel)>("SnapToScreenPixel")
                .MessageMethods();
        }

        // Enters the contracts and the bookkeeping of camera motion. It runs before the concrete
        // components, so IMotionComponent is already registered when FollowTargets names it.
        void RegisterMotionModel(ScriptRegistration& r)
        {
            // Declares the same three accessors that MotionComponent lists again further down; a
            // change to one of them concerns both entries.
            r.Class<ICameraModule>(kCameraKitNamespace, "ICameraModule")
                .TARVO_METHOD(ICameraModule, get_PixelCamera)
                .TARVO_METHOD(ICameraModule, get_Enabled)
                .TARVO_METHOD(ICameraModule, set_Enabled);
            // Three methods make up the contract, and FollowTargets lists all three under its own
            // name too. A method added here needs an entry in both places to keep that pairing.
            r.Class<IMotionComponent>(kCameraKitNamespace, "IMotionComponent")
                .TARVO_METHOD(IMotionComponent, CreateState)
                .TARVO_METHOD(IMotionComponent, BeginFrame)
                .TARVO_METHOD(IMotionComponent, UpdateMotion);
            // Every field is runtime state, so nothing of a motion state is kept in serialized
            // data. owner and source have getters only, whereas delta, offset and the flags have
            // setters as well. HasEffect has an accessor but no field in the entry. Reset and
            // OnReset are separate entries, each callable by its own name.
            r.Class<MotionState>(kCameraKitNamespace, "MotionState")
                .TARVO_FIELD(MotionState, frozen, kCameraKitState)
                .TARVO_FIELD(MotionState, additive, kCameraKitState)
                .TARVO_FIELD(MotionState, delta, kCameraKitState)
                .TARVO_FIELD(MotionState, offset, kCameraKitState)
                .TARVO_FIELD(MotionState, owner, kCameraKitState)
                .TARVO_FIELD(MotionState, source, kCameraKitState)
                .TARVO_FIELD(MotionState, hasDelta, kCameraKitState)
                .TARVO_FIELD(MotionState, hasOffset, kCameraKitState)
                .TARVO_FIELD(MotionState, active, kCameraKitState)
                .TARVO_FIELD(MotionState, allowOthers, kCameraKitState)
                .TARVO_FIELD(MotionState, overrides, kCameraKitState)
                .TARVO_METHOD(MotionState, get_Owner)
                .TARVO_METHOD(MotionState, get_Source)
                .TARVO_METHOD(MotionState, get_Delta)
                .TARVO_METHOD(MotionState, set_Delta)
                .TARVO_METHOD(MotionState, get_Offset)
                .TARVO_METHOD(MotionState, set_Offset)
                .TARVO_METHOD(MotionState, get_HasDelta)
                .TARVO_METHOD(MotionState, set_HasDelta)
                .TARVO_METHOD(MotionState, get_HasOffset)
                .TARVO_METHOD(MotionState, set_HasOffset)
                .TARVO_METHOD(MotionState, get_Active)
                .TARVO_METHOD(MotionState, set_Active)
                .TARVO_METHOD(MotionState, get_Additive)
                .TARVO_METHOD(MotionState, set_Additive)
                .TARVO_METHOD(MotionState, get_AllowOthers)
                .TARVO_METHOD(MotionState, set_AllowOthers)
                .TARVO_METHOD(MotionState, get_Overrides)
                .TARVO_METHOD(MotionState, set_Overrides)
                .TARVO_METHOD(MotionState, get_HasEffect)
                .TARVO_METHOD(MotionState, Reset)
                .TARVO_METHOD(MotionState, OnReset);
            // The contract covers reading as well as changing: lookups and copying stand beside
            // Add, Register, Insert, Remove, RemoveAt and Clear. get_IsReadOnly is part of it, so
            // a caller holding just the interface can ask before it tries to change the
            // collection.
            r.Class<IMotionStateCollection>(kCameraKitNamespace, "IMotionStateCollection")
                .TARVO_METHOD(IMotionStateCollection, get_Count)
                .TARVO_METHOD(IMotionStateCollection, get_Item)
                .TARVO_METHOD(IMotionStateCollection, get_IsReadOnly)
                .TARVO_METHOD(IMotionStateCollection, Contains)
                .TARVO_METHOD(IMotionStateCollection, IndexOf)
                .TARVO_METHOD(IMotionStateCollection, Lookup)
                .TARVO_METHOD(IMotionStateCollection, CopyTo)
                .TARVO_METHOD(IMotionStateCollection, Add)
                .TARVO_METHOD(IMotionStateCollection, Register)
                .TARVO_METHOD(IMotionStateCollection, Insert)
                .TARVO_METHOD(IMotionStateCollection, Remove)
                .TARVO_METHOD(IMotionStateCollection, RemoveAt)
                .TARVO_METHOD(IMotionStateCollection, Clear);
            // Repeats all thirteen interface methods under the class's own name and adds an
            // enumerator. That one bypasses the macro because the registered name differs from the
            // C++ one: GetTypedEnumerator is entered as GetEnumerator. The three fields are
            // runtime state, and bySource stands beside states, so code that adds or removes a
            // state has to keep the two in agreement.
            r.Class<MotionStateCollection>(kCameraKitNamespace, "MotionStateCollection")
                .Implements<IMotionStateCollection>()
                .TARVO_FIELD(MotionStateCollection, owner, kCameraKitState)
                .TARVO_FIELD(MotionStateCollection, states, kCameraKitState)
                .TARVO_FIELD(MotionStateCollection, bySource, kCameraKitState)
                .TARVO_METHOD(MotionStateCollection, get_Count)
                .TARVO_METHOD(MotionStateCollection, get_Item)
                .TARVO_METHOD(MotionStateCollection, get_IsReadOnly)
                .TARVO_METHOD(MotionStateCollection, Contains)
                .TARVO_METHOD(MotionStateCollection, IndexOf)
                .TARVO_METHOD(MotionStateCollection, Lookup)
                .TARVO_METHOD(MotionStateCollection, CopyTo)
                .TARVO_METHOD(MotionStateCollection, Add)
                .TARVO_METHOD(MotionStateCollection, Register)
                .TARVO_METHOD(MotionStateCollection, Insert)
                .TARVO_METHOD(MotionStateCollection, Remove)
                .TARVO_METHOD(MotionStateCollection, RemoveAt)
                .TARVO_METHOD(MotionStateCollection, Clear)
                .Method<&MotionStateCollection::GetTypedEnumerator>("GetEnumerator");
            // Its one field is the collection it refers to; it has no list of states of its own.
            // Only reading members are entered under this class, and the changing ones, such as
            // Add and Clear, appear under the interface and under MotionStateCollection. The
            // enumerator is renamed in the same way as above.
            r.Class<ReadOnlyMotionStateCollection>(kCameraKitNamespace, "ReadOnlyMotionStateCollection")
                .Implements<IMotionStateCollection>()
                .TARVO_FIELD(ReadOnlyMotionStateCollection, collection, kCameraKitState)
                .TARVO_METHOD(ReadOnlyMotionStateCollection, get_Count)
                .TARVO_METHOD(ReadOnlyMotionStateCollection, get_Item)
                .TARVO_METHOD(ReadOnlyMotionStateCollection, get_IsReadOnly)
                .TARVO_METHOD(ReadOnlyMotionStateCollection, Lookup)
                .Method<&ReadOnlyMotionStateCollection::GetTypedEnumerator>("GetEnumerator");
            // Changed is entered three ways: as a private field for the handlers, and as
            // add_Changed and remove_Changed, the accessor names by which a .NET event is
            // subscribed to and left. Listeners are runtime state and are not serialized, so they
            // have to subscribe again after a reload. WinnerComponent has a getter but no field in
            // the entry, unlike winner.
            r.Class<MotionPipeline>(kCameraKitNamespace, "MotionPipeline")
                .TARVO_FIELD(MotionPipeline, winner, kCameraKitState)
                .TARVO_FIELD(MotionPipeline, camera, kCameraKitState)
                .TARVO_FIELD(MotionPipeline, baseValue, kCameraKitState)
                .TARVO_FIELD(MotionPipeline, value, kCameraKitState)
                .TARVO_FIELD(MotionPipeline, Changed, kCameraKitState)
                .TARVO_METHOD(MotionPipeline, get_Camera)
                .TARVO_METHOD(MotionPipeline, get_Winner)
                .TARVO_METHOD(MotionPipeline, get_WinnerComponent)
                .TARVO_METHOD(MotionPipeline, add_Changed)
                .TARVO_METHOD(MotionPipeline, remove_Changed)
                .TARVO_METHOD(MotionPipeline, Update);
            // pixelCamera is runtime state, so the reference is found again while running and not
            // restored from saved data. Enabled has accessors here without a field of its own.
            r.Class<MotionComponent>(kCameraKitNamespace, "MotionComponent")
                .Implements<ICameraModule>()
                .TARVO_FIELD(MotionComponent, pixelCamera, kCameraKitState)
                .TARVO_METHOD(MotionComponent, get_PixelCamera)
                .TARVO_METHOD(MotionComponent, get_Enabled)
                .TARVO_METHOD(MotionComponent, set_Enabled);
        }

        // Needs the earlier groups to have run: its implementers name IMotionComponent,
        // IZoomConstraint and IPositionConstraint, which are entered by RegisterMotionModel and
        // RegisterPixelCamera.
        void RegisterComponentsAndBoundaries(ScriptRegistration& r)
        {
            // Both fields are settings. Target, in the singular, has a getter and a setter but no
            // field; the stored one is targets. AveragePosition and RemoveDestroyedTargets are
            // entered beside the three interface methods and can be called by name in the same
            // way.
            r.Class<FollowTargets>(kCameraKitNamespace, "FollowTargets")
                .Implements<IMotionComponent>()
                .TARVO_FIELD(FollowTargets, overrides, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(FollowTargets, targets, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(FollowTargets, get_Overrides)
                .TARVO_METHOD(FollowTargets, set_Overrides)
                .TARVO_METHOD(FollowTargets, get_Targets)
                .TARVO_METHOD(FollowTargets, get_Target)
                .TARVO_METHOD(FollowTargets, set_Target)
                .TARVO_METHOD(FollowTargets, RemoveDestroyedTargets)
                .TARVO_METHOD(FollowTargets, AveragePosition)
                .TARVO_METHOD(FollowTargets, CreateState)
                .TARVO_METHOD(FollowTargets, BeginFrame)
                .TARVO_METHOD(FollowTargets, UpdateMotion);
            // The limits are two independent settings with their own accessors, so they are set
            // one at a time, and between two such calls the pair may be half updated.
            r.Class<ZoomRangeConstraint>(kCameraKitNamespace, "ZoomRangeConstraint")
                .Implements<IZoomConstraint>()
                .TARVO_FIELD(ZoomRangeConstraint, minZoom, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(ZoomRangeConstraint, maxZoom, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(ZoomRangeConstraint, get_MinZoom)
                .TARVO_METHOD(ZoomRangeConstraint, set_MinZoom)
                .TARVO_METHOD(ZoomRangeConstraint, get_MaxZoom)
                .TARVO_METHOD(ZoomRangeConstraint, set_MaxZoom)
                .TARVO_METHOD(ZoomRangeConstraint, ConstrainZoom);
            // GetWorldBounds is pure virtual, so this entry leads to the override of the object at
            // hand, for example BoxBoundary's.
            r.Class<IBoundsSource>(kCameraKitNamespace, "IBoundsSource").TARVO_METHOD(IBoundsSource, GetWorldBounds);
            // All three operations are entered here and not again under RectBoundary, whose
            // overrides are reached by virtual dispatch.
            r.Class<IBoundary>(kCameraKitNamespace, "IBoundary")
                .TARVO_METHOD(IBoundary, ConstrainPoint)
                .TARVO_METHOD(IBoundary, ConstrainCircle)
                .TARVO_METHOD(IBoundary, ConstrainRect);
            // source is runtime state although the boundary is useless without it. That holds
            // together because BoundaryComponent::Awake makes a new RectBoundary with the
            // component as its source, so there is nothing to save.
            r.Class<RectBoundary>(kCameraKitNamespace, "RectBoundary")
                .Implements<IBoundary>()
                .TARVO_FIELD(RectBoundary, source, kCameraKitState)
                .TARVO_METHOD(RectBoundary, get_Source)
                .TARVO_METHOD(RectBoundary, set_Source);
            // Only the colour is a setting; shape is built again in Awake. Awake has no
            // TARVO_METHOD line of its own, and the chain ends with MessageMethods(). The class
            // leaves GetWorldBounds to its subclasses, hence no entry for it here.
            r.Class<BoundaryComponent>(kCameraKitNamespace, "BoundaryComponent")
                .Implements<IBoundsSource>()
                .TARVO_FIELD(BoundaryComponent, gizmoColor, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(BoundaryComponent, shape, kCameraKitState)
                .TARVO_METHOD(BoundaryComponent, get_GizmoColor)
                .TARVO_METHOD(BoundaryComponent, set_GizmoColor)
                .TARVO_METHOD(BoundaryComponent, get_Shape)
                .MessageMethods();
            // Adds no fields and needs no Implements: the interface comes through the base class,
            // and so does Awake, which BoxBoundary does not redeclare.
            r.Class<BoxBoundary>(kCameraKitNamespace, "BoxBoundary").TARVO_METHOD(BoxBoundary, GetWorldBounds);
            // The boundary to apply is a setting. ConstrainPosition appears here and under
            // IPositionConstraint, so it can be found from the class as well as from the
            // interface.
            r.Class<BoundaryConstraint>(kCameraKitNamespace, "BoundaryConstraint")
                .Implements<IPositionConstraint>()
                .TARVO_FIELD(BoundaryConstraint, boundary, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(BoundaryConstraint, get_Boundary)
                .TARVO_METHOD(BoundaryConstraint, set_Boundary)
                .TARVO_METHOD(BoundaryConstraint, ConstrainPosition);
        }

        // The base goes first and carries the shared fields and methods. The two entries after it
        // list only what each adds.
        void RegisterSnappers(ScriptRegistration& r)
        {
            // alignToSprite is the one setting; the transform and sprite renderer are references
            // held while running. There is no MessageMethods() here, whereas both snappers below
            // have it.
            r.Class<PixelSnapperBase>(kCameraKitNamespace, "PixelSnapperBase")
                .TARVO_FIELD(PixelSnapperBase, transform, kCameraKitState)
                .TARVO_FIELD(PixelSnapperBase, spriteRenderer, kCameraKitState)
                .TARVO_FIELD(PixelSnapperBase, alignToSprite, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(PixelSnapperBase, get_AlignToSprite)
                .TARVO_METHOD(PixelSnapperBase, set_AlignToSprite)
                .TARVO_METHOD(PixelSnapperBase, GetSpritePixelOffset)
                .TARVO_METHOD(PixelSnapperBase, ComputeSnappedPosition);
            // Its behaviour hangs on three switches that have no accessors in the entry, so by
            // name they are reached as fields. MessageMethods() is the only method entry, which
            // leaves the engine's messages to drive it.
            r.Class<PixelSnapper>(kCameraKitNamespace, "PixelSnapper")
                .TARVO_FIELD(PixelSnapper, editModeOnly, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelSnapper, snapEveryFrame, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelSnapper, removeInPlayMode, kCameraKitSerialized, SerializeField{})
                .MessageMethods();
            // logicalPosition is state, so it is not written to serialized data. PixelCamera has a
            // field of the same name, but the two are entered separately.
            r.Class<VisualPixelSnapper>(kCameraKitNamespace, "VisualPixelSnapper")
                .TARVO_FIELD(VisualPixelSnapper, logicalPosition, kCameraKitState)
                .MessageMethods();
        }

        // Goes last; no other group names a type that is entered here.
        void RegisterOverlay(ScriptRegistration& r)
        {
            // The same enum serves two fields of PixelCameraOverlay, mode and appliedMode, so a
            // new value concerns both.
            r.Class<OverlayMode>(kCameraKitNamespace, "OverlayMode")
                .Value("Off", OverlayMode::Off)
                .Value("WithKeyword", OverlayMode::WithKeyword)
                .Value("WithoutKeyword", OverlayMode::WithoutKeyword);
            // Entered with methods alone, no fields: the keyword and the parameters are passed in
            // by calls, not set up through saved data.
            r.Class<OverlayRenderer>(kCameraKitNamespace, "OverlayRenderer")
                .TARVO_METHOD(OverlayRenderer, SetKeyword)
                .TARVO_METHOD(OverlayRenderer, SetParameters)
                .TARVO_METHOD(OverlayRenderer, DrawQuad);
            // mode is the chosen setting and has accessors, while appliedMode is runtime state
            // with none. The material is state too, so it is not serialized with the component,
            // and ReleaseMaterial is entered by name in addition to the message methods.
            r.Class<PixelCameraOverlay>(kCameraKitNamespace, "PixelCameraOverlay")
                .TARVO_FIELD(PixelCameraOverlay, camera, kCameraKitState)
                .TARVO_FIELD(PixelCameraOverlay, pixelCamera, kCameraKitState)
                .TARVO_FIELD(PixelCameraOverlay, material, kCameraKitState)
                .TARVO_FIELD(PixelCameraOverlay, appliedMode, kCameraKitState)
                .TARVO_FIELD(PixelCameraOverlay, cellSize, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCameraOverlay, color, kCameraKitSerialized, SerializeField{})
                .TARVO_FIELD(PixelCameraOverlay, mode, kCameraKitSerialized, SerializeField{})
                .TARVO_METHOD(PixelCameraOverlay, get_CellSize)
                .TARVO_METHOD(PixelCameraOverlay, set_CellSize)
                .TARVO_METHOD(PixelCameraOverlay, get_Color)
                .TARVO_METHOD(PixelCameraOverlay, set_Color)
                .TARVO_METHOD(PixelCameraOverlay, get_Mode)
                .TARVO_METHOD(PixelCameraOverlay, set_Mode)
                .TARVO_METHOD(PixelCameraOverlay, ReleaseMaterial)
                .MessageMethods();
        }
    }
}

// The group functions sit in an unnamed namespace inside Camera2DKit. Qualified names still find
// them from this global function because it is in the same source file; other files cannot call
// them.
int32_t RegisterCamera2DKitClasses()
{
    // The image constant is the one the headers pass to TARVO_CLASS_NAMED, so both describe the
    // classes as belonging to the same image.
    ScriptRegistration r(KitTexts::kGameImage);
    Camera2DKit::RegisterGateAndChecks(r);
    // Ahead of the camera and the components, so that the motion interfaces come before
    // FollowTargets.
    Camera2DKit::RegisterMotionModel(r);
    Camera2DKit::RegisterPixelCamera(r);
    // Has to follow both calls above, which enter the interfaces that its classes implement.
    Camera2DKit::RegisterComponentsAndBoundaries(r);
    Camera2DKit::RegisterSnappers(r);
    Camera2DKit::RegisterOverlay(r);
    // No result is looked at between the calls, so the count covers all six groups and does not
    // tell which of them an error came from.
    return r.GetErrorCount();
}
