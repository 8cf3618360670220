/*
 * Describes the layout types to the script runtime: their names, fields, methods and enum values.
 * RegisterLayoutClasses is the single entry point and passes one ScriptRegistration through a
 * helper for each group of types, ending with the layout groups, which are registered elsewhere.
 * Each helper chains its entries onto the result of r.Class. Two shared flag sets separate saved
 * settings from runtime state. The lists are kept by hand, so a member added to one of these
 * classes is registered only once it has an entry here.
 */
#include "Scripts/UI/Layout/LayoutRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Layout/CanvasScaler.h"
#include "Scripts/UI/Layout/LayoutContracts.h"
#include "Scripts/UI/Layout/LayoutElement.h"
#include "Scripts/UI/Layout/LayoutGroupRegistration.h"
#include "Scripts/UI/Layout/LayoutQueries.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"
#include "Scripts/UI/Layout/SizeFitters.h"

namespace TarvoUI
{
    namespace
    {
        // One namespace for all types registered here; it is the same constant that the class
        // declarations of LayoutQueries and LayoutRebuildTask use, so the two sides agree.
        constexpr const char* kLayoutNamespace = UITexts::kUINamespace;
        // Carries private access only. Each field that uses it also passes SerializeField{}, the
        // usual way to have a private field saved; a new setting needs both.
        constexpr uint32_t kLayoutSerialized = kFieldPrivate;
        // For references and cached values that are found or calculated again at run time. The
        // explicit flag keeps them out of saved data.
        constexpr uint32_t kLayoutState = kFieldPrivate | kFieldNotSerialized;

        // Registers the interfaces through which the layout code finds components. The rebuild
        // looks them up by script type, for instance ScriptTypeOf<ILayoutSource>, and not by
        // concrete class.
        void RegisterContracts(ScriptRegistration& r)
        {
            // Two calculation calls, six sizes and a priority. The rebuild uses the first two,
            // while the getters supply the values that LayoutQueries combines.
            r.Class<ILayoutSource>(kLayoutNamespace, "ILayoutSource")
                .TARVO_METHOD(ILayoutSource, CalculateHorizontalSizes)
                .TARVO_METHOD(ILayoutSource, CalculateVerticalSizes)
                .TARVO_METHOD(ILayoutSource, get_minWidth)
                .TARVO_METHOD(ILayoutSource, get_preferredWidth)
                .TARVO_METHOD(ILayoutSource, get_flexibleWidth)
                .TARVO_METHOD(ILayoutSource, get_minHeight)
                .TARVO_METHOD(ILayoutSource, get_preferredHeight)
                .TARVO_METHOD(ILayoutSource, get_flexibleHeight)
                .TARVO_METHOD(ILayoutSource, get_layoutPriority);
            // The two apply calls are declared on this base contract, so group and self drivers
            // are invoked in the same way by DriveSubtree.
            r.Class<ILayoutDriver>(kLayoutNamespace, "ILayoutDriver")
                .TARVO_METHOD(ILayoutDriver, ApplyHorizontalLayout)
                .TARVO_METHOD(ILayoutDriver, ApplyVerticalLayout);
            // This contract and the next add no method entries. They serve to tell drivers apart:
            // MarkForRebuild climbs along group drivers, and DriveSubtree runs self drivers ahead
            // of the rest.
            r.Class<ILayoutGroupDriver>(kLayoutNamespace, "ILayoutGroupDriver");
            r.Class<ILayoutSelfDriver>(kLayoutNamespace, "ILayoutSelfDriver");
            // A single getter, which LayoutElement also registers, backed there by its
            // m_IgnoreLayout setting.
            r.Class<ILayoutExcluder>(kLayoutNamespace, "ILayoutExcluder").TARVO_METHOD(ILayoutExcluder, get_ignoreLayout);
        }

        // The task has instance state and the queries have none, so only the first of the two
        // classes lists fields.
        void RegisterRebuildAndQueries(ScriptRegistration& r)
        {
            // The root and its hash are state of one pass: Initialize sets them and Clear resets
            // them, so saving them would have no use. The subtree walks, the filter for inactive
            // behaviours and the pool access have no entries and remain callable from C++ only.
            r.Class<LayoutRebuildTask>(kLayoutNamespace, "LayoutRebuildTask")
                .TARVO_FIELD(LayoutRebuildTask, m_LayoutRoot, kLayoutState)
                .TARVO_FIELD(LayoutRebuildTask, m_CachedHashCode, kLayoutState)
                .TARVO_METHOD(LayoutRebuildTask, MarkForRebuild)
                .TARVO_METHOD(LayoutRebuildTask, RebuildImmediately)
                .TARVO_METHOD(LayoutRebuildTask, ReapplyDrivenProperties)
                .TARVO_METHOD(LayoutRebuildTask, Initialize)
                .TARVO_METHOD(LayoutRebuildTask, Clear)
                .TARVO_METHOD(LayoutRebuildTask, Rebuild)
                .TARVO_METHOD(LayoutRebuildTask, get_transform)
                .TARVO_METHOD(LayoutRebuildTask, LayoutComplete)
                .TARVO_METHOD(LayoutRebuildTask, GraphicUpdateComplete)
                .TARVO_METHOD(LayoutRebuildTask, IsDestroyed)
                .TARVO_METHOD(LayoutRebuildTask, GetHashCode)
                .TARVO_METHOD(LayoutRebuildTask, Equals)
                .TARVO_METHOD(LayoutRebuildTask, ToString);
            using Short = float (*)(const Ref<TarvoEngine::RectTransform>&, const Ref<LayoutQueries::Selector>&, float);
            using WithSource = float (*)(const Ref<TarvoEngine::RectTransform>&, const Ref<LayoutQueries::Selector>&, float, Ref<ILayoutSource>&);
            // GetLayoutProperty has two overloads, and the address of an overloaded function is
            // ambiguous without a target type. The casts to Short and WithSource pick one each.
            // Both are registered under the same name and differ in the last parameter, the source
            // that is passed by reference. A change to either signature has to be repeated in its
            // alias above.
            r.Class<LayoutQueries>(kLayoutNamespace, "LayoutQueries")
                .TARVO_METHOD(LayoutQueries, GetMinWidth)
                .TARVO_METHOD(LayoutQueries, GetPreferredWidth)
                .TARVO_METHOD(LayoutQueries, GetFlexibleWidth)
                .TARVO_METHOD(LayoutQueries, GetMinHeight)
                .TARVO_METHOD(LayoutQueries, GetPreferredHeight)
                .TARVO_METHOD(LayoutQueries, GetFlexibleHeight)
                .TARVO_METHOD(LayoutQueries, GetMinSize)
                .TARVO_METHOD(LayoutQueries, GetPreferredSize)
                .TARVO_METHOD(LayoutQueries, GetFlexibleSize)
                .Method<static_cast<Short>(&LayoutQueries::GetLayoutProperty)>("GetLayoutProperty")
                .Method<static_cast<WithSource>(&LayoutQueries::GetLayoutProperty)>("GetLayoutProperty");
        }

        // A component whose values are all settings: it has seven saved fields and no runtime
        // state entry.
        void RegisterLayoutElement(ScriptRegistration& r)
        {
            // Each field has a getter and a setter entry. The priority has only a getter and no
            // field, so through this registration it can be read but not set.
            // CalculateHorizontalSizes and CalculateVerticalSizes are listed as well because the
            // class is a layout source and is called in the calculation walks. A new setting needs
            // three entries: the field with SerializeField{}, the getter and the setter.
            r.Class<LayoutElement>(kLayoutNamespace, "LayoutElement")
                .TARVO_FIELD(LayoutElement, m_IgnoreLayout, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_MinWidth, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_MinHeight, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_PreferredWidth, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_PreferredHeight, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_FlexibleWidth, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(LayoutElement, m_FlexibleHeight, kLayoutSerialized, SerializeField{})
                .TARVO_METHOD(LayoutElement, get_ignoreLayout)
                .TARVO_METHOD(LayoutElement, set_ignoreLayout)
                .TARVO_METHOD(LayoutElement, get_minWidth)
                .TARVO_METHOD(LayoutElement, set_minWidth)
                .TARVO_METHOD(LayoutElement, get_minHeight)
                .TARVO_METHOD(LayoutElement, set_minHeight)
                .TARVO_METHOD(LayoutElement, get_preferredWidth)
                .TARVO_METHOD(LayoutElement, set_preferredWidth)
                .TARVO_METHOD(LayoutElement, get_preferredHeight)
                .TARVO_METHOD(LayoutElement, set_preferredHeight)
                .TARVO_METHOD(LayoutElement, get_flexibleWidth)
                .TARVO_METHOD(LayoutElement, set_flexibleWidth)
                .TARVO_METHOD(LayoutElement, get_flexibleHeight)
                .TARVO_METHOD(LayoutElement, set_flexibleHeight)
                .TARVO_METHOD(LayoutElement, get_layoutPriority)
                .TARVO_METHOD(LayoutElement, CalculateHorizontalSizes)
                .TARVO_METHOD(LayoutElement, CalculateVerticalSizes)
                .TARVO_METHOD(LayoutElement, SetDirty)
                .MessageMethods();
        }

        // Registers the two enums ahead of the two fitter components that work with them.
        void RegisterSizeFitters(ScriptRegistration& r)
        {
            // Enum values are entered as pairs of text and constant. The text is what scripts see,
            // so renaming a constant in C++ leaves the script name as it is until the string is
            // changed too.
            r.Class<FitMode>(kLayoutNamespace, "FitMode")
                .Value("Unconstrained", FitMode::Unconstrained)
                .Value("MinSize", FitMode::MinSize)
                .Value("PreferredSize", FitMode::PreferredSize);
            // A separate enum from FitMode: these modes relate width and height to each other or
            // to the parent, while FitMode is chosen for each axis on its own.
            r.Class<AspectMode>(kLayoutNamespace, "AspectMode")
                .Value("None", AspectMode::None)
                .Value("WidthControlsHeight", AspectMode::WidthControlsHeight)
                .Value("HeightControlsWidth", AspectMode::HeightControlsWidth)
                .Value("FitInParent", AspectMode::FitInParent)
                .Value("EnvelopeParent", AspectMode::EnvelopeParent);
            // The fit of each axis is a saved setting with a getter and a setter. The rect is
            // state and has only a getter, get_rectTransform. Both apply methods are listed,
            // matching the two calls of ILayoutDriver.
            r.Class<ContentSizeFitter>(kLayoutNamespace, "ContentSizeFitter")
                .TARVO_FIELD(ContentSizeFitter, m_HorizontalFit, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(ContentSizeFitter, m_VerticalFit, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(ContentSizeFitter, m_Rect, kLayoutState)
                .TARVO_METHOD(ContentSizeFitter, get_horizontalFit)
                .TARVO_METHOD(ContentSizeFitter, set_horizontalFit)
                .TARVO_METHOD(ContentSizeFitter, get_verticalFit)
                .TARVO_METHOD(ContentSizeFitter, set_verticalFit)
                .TARVO_METHOD(ContentSizeFitter, get_rectTransform)
                .TARVO_METHOD(ContentSizeFitter, ApplyHorizontalLayout)
                .TARVO_METHOD(ContentSizeFitter, ApplyVerticalLayout)
                .TARVO_METHOD(ContentSizeFitter, SetDirty)
                .MessageMethods();
            // Built like the entry above, with a mode and a ratio as the saved settings and the
            // rect as state. It also lists its helpers UpdateRect, GetParentSize and
            // SizeDeltaForSize, so these internal steps can be reached by name as well.
            r.Class<AspectRatioFitter>(kLayoutNamespace, "AspectRatioFitter")
                .TARVO_FIELD(AspectRatioFitter, m_AspectMode, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(AspectRatioFitter, m_AspectRatio, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(AspectRatioFitter, m_Rect, kLayoutState)
                .TARVO_METHOD(AspectRatioFitter, get_aspectMode)
                .TARVO_METHOD(AspectRatioFitter, set_aspectMode)
                .TARVO_METHOD(AspectRatioFitter, get_aspectRatio)
                .TARVO_METHOD(AspectRatioFitter, set_aspectRatio)
                .TARVO_METHOD(AspectRatioFitter, get_rectTransform)
                .TARVO_METHOD(AspectRatioFitter, ApplyHorizontalLayout)
                .TARVO_METHOD(AspectRatioFitter, ApplyVerticalLayout)
                .TARVO_METHOD(AspectRatioFitter, SetDirty)
                .TARVO_METHOD(AspectRatioFitter, UpdateRect)
                .TARVO_METHOD(AspectRatioFitter, GetParentSize)
                .TARVO_METHOD(AspectRatioFitter, SizeDeltaForSize)
                .MessageMethods();
        }

        // Registers the three enums of the scaler, then the component itself, whose settings
        // include a choice from each of them.
        void RegisterCanvasScaler(ScriptRegistration& r)
        {
            // Chooses among the three ways of scaling; the component has a handler entry for each,
            // such as HandleScaleWithScreenSize for ScaleWithScreenSize.
            r.Class<ScaleMode>(kLayoutNamespace, "ScaleMode")
                .Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
                .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize)
                .Value("ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize);
            // Belongs to scaling with the screen size and is saved in m_ScreenMatchMode, next to
            // the match value in m_MatchWidthOrHeight.
            r.Class<ScreenMatchMode>(kLayoutNamespace, "ScreenMatchMode")
                .Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
                .Value("Expand", ScreenMatchMode::Expand)
                .Value("Shrink", ScreenMatchMode::Shrink);
            // The units for the constant physical size, saved in m_PhysicalUnit beside the two DPI
            // settings.
            r.Class<PhysicalUnit>(kLayoutNamespace, "PhysicalUnit")
                .Value("Centimeters", PhysicalUnit::Centimeters)
                .Value("Millimeters", PhysicalUnit::Millimeters)
                .Value("Inches", PhysicalUnit::Inches)
                .Value("Points", PhysicalUnit::Points)
                .Value("Picas", PhysicalUnit::Picas);
            // Ten saved settings, each with a getter and a setter, and three state fields: the
            // canvas and the previous scale factor and pixels per unit. Mind the similar names:
            // set_scaleFactor is the setter paired with get_scaleFactor, whereas SetScaleFactor is
            // a method of its own; the same goes for set_referencePixelsPerUnit and
            // SetReferencePixelsPerUnit. The two serialization callbacks are listed by name like
            // ordinary methods.
            r.Class<CanvasScaler>(kLayoutNamespace, "CanvasScaler")
                .TARVO_FIELD(CanvasScaler, m_UiScaleMode, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_ReferencePixelsPerUnit, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_ScaleFactor, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_ReferenceResolution, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_ScreenMatchMode, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_MatchWidthOrHeight, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_PhysicalUnit, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_FallbackScreenDPI, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_DefaultSpriteDPI, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_DynamicPixelsPerUnit, kLayoutSerialized, SerializeField{})
                .TARVO_FIELD(CanvasScaler, m_Canvas, kLayoutState)
                .TARVO_FIELD(CanvasScaler, m_PrevScaleFactor, kLayoutState)
                .TARVO_FIELD(CanvasScaler, m_PrevReferencePixelsPerUnit, kLayoutState)
                .TARVO_METHOD(CanvasScaler, get_uiScaleMode)
                .TARVO_METHOD(CanvasScaler, set_uiScaleMode)
                .TARVO_METHOD(CanvasScaler, get_referencePixelsPerUnit)
                .TARVO_METHOD(CanvasScaler, set_referencePixelsPerUnit)
                .TARVO_METHOD(CanvasScaler, get_scaleFactor)
                .TARVO_METHOD(CanvasScaler, set_scaleFactor)
                .TARVO_METHOD(CanvasScaler, get_referenceResolution)
                .TARVO_METHOD(CanvasScaler, set_referenceResolution)
                .TARVO_METHOD(CanvasScaler, get_screenMatchMode)
                .TARVO_METHOD(CanvasScaler, set_screenMatchMode)
                .TARVO_METHOD(CanvasScaler, get_matchWidthOrHeight)
                .TARVO_METHOD(CanvasScaler, set_matchWidthOrHeight)
                .TARVO_METHOD(CanvasScaler, get_physicalUnit)
                .TARVO_METHOD(CanvasScaler, set_physicalUnit)
                .TARVO_METHOD(CanvasScaler, get_fallbackScreenDPI)
                .TARVO_METHOD(CanvasScaler, set_fallbackScreenDPI)
                .TARVO_METHOD(CanvasScaler, get_defaultSpriteDPI)
                .TARVO_METHOD(CanvasScaler, set_defaultSpriteDPI)
                .TARVO_METHOD(CanvasScaler, get_dynamicPixelsPerUnit)
                .TARVO_METHOD(CanvasScaler, set_dynamicPixelsPerUnit)
                .TARVO_METHOD(CanvasScaler, OnBeforeSerialize)
                .TARVO_METHOD(CanvasScaler, OnAfterDeserialize)
                .TARVO_METHOD(CanvasScaler, Handle)
                .TARVO_METHOD(CanvasScaler, HandleWorldCanvas)
                .TARVO_METHOD(CanvasScaler, HandleConstantPixelSize)
                .TARVO_METHOD(CanvasScaler, HandleScaleWithScreenSize)
                .TARVO_METHOD(CanvasScaler, HandleConstantPhysicalSize)
                .TARVO_METHOD(CanvasScaler, SetScaleFactor)
                .TARVO_METHOD(CanvasScaler, SetReferencePixelsPerUnit)
                .MessageMethods();
        }
    }

    // The helpers above are local to this file, so other code registers the layout types through
    // this function alone. A helper for further types takes effect only when it is called here.
    void RegisterLayoutClasses(ScriptRegistration& r)
    {
        // The contracts come first, ahead of the components that implement them.
        RegisterContracts(r);
        RegisterRebuildAndQueries(r);
        RegisterLayoutElement(r);
        RegisterSizeFitters(r);
        RegisterCanvasScaler(r);
        // Declared in LayoutGroupRegistration.h; it receives the same registration object, so its
        // entries join the ones made above.
        RegisterLayoutGroupClasses(r);
    }
}
