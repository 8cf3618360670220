/*
 * Describes the masking classes to the script runtime, so that their fields and methods can be
 * found by name. RegisterMaskingClasses is the one entry point and runs three groups in turn: the
 * contracts with the clippable graphic, the stencil mask with its material cache, and the rect
 * clipping classes. Each field is given flags that decide whether it is saved with the component
 * or is only working state. A member added to one of these classes needs its own line here to be
 * registered with them.
 */
#include "Scripts/UI/Masking/MaskingRegistration.h"

#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Masking/ClipRectMath.h"
#include "Scripts/UI/Masking/ClippableGraphic.h"
#include "Scripts/UI/Masking/Mask.h"
#include "Scripts/UI/Masking/MaskQueries.h"
#include "Scripts/UI/Masking/RectMask2D.h"
#include "Scripts/UI/Masking/StencilMaterialCache.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // The same constant the class macros in the headers receive, so a type's declaration and
        // its registration agree on the namespace.
        constexpr const char* kMaskingNamespace = UITexts::kUINamespace;
        // Used for private settings that are saved; each such field also carries SerializeField,
        // since a private field is not saved by default.
        constexpr uint32_t kMaskingSerialized = kFieldPrivate;
        // Used for values worked out at run time, such as cached components, held materials and
        // the last clip rectangle. They are not stored and have to be found again after loading.
        constexpr uint32_t kMaskingState = kFieldPrivate | kFieldNotSerialized;

        void RegisterMaskingContracts(ScriptRegistration& r)
        {
            // The string is the name the type goes by in scripts and matches the one in its
            // TARVO_INTERFACE_NAMED line; change both together.
            r.Class<IMaskTarget>(kMaskingNamespace, "IMaskTarget").TARVO_METHOD(IMaskTarget, RecalculateMasking);
            r.Class<IClipTarget>(kMaskingNamespace, "IClipTarget")
                .TARVO_METHOD(IClipTarget, get_gameObject)
                .TARVO_METHOD(IClipTarget, RecalculateClipping)
                .TARVO_METHOD(IClipTarget, get_rectTransform)
                .TARVO_METHOD(IClipTarget, Cull)
                .TARVO_METHOD(IClipTarget, SetClipRect);
            // The event adds no members to its TarvoEvent<bool> base, so the type alone is
            // registered.
            r.Class<CullStateChangedEvent>(kMaskingNamespace, "CullStateChangedEvent");
            // Only the maskable switch and the cull event are saved. The stencil value, the parent
            // mask and the masked material depend on where the object sits in the hierarchy.
            // m_Corners is marked init-only: the array is set once and its elements are
            // overwritten.
            r.Class<ClippableGraphic>(kMaskingNamespace, "ClippableGraphic")
                .TARVO_FIELD(ClippableGraphic, m_ShouldRecalculateStencil, kMaskingState)
                .TARVO_FIELD(ClippableGraphic, m_MaskMaterial, kMaskingState)
                .TARVO_FIELD(ClippableGraphic, m_ParentMask, kMaskingState)
                .TARVO_FIELD(ClippableGraphic, m_Maskable, kMaskingSerialized, SerializeField{})
                .TARVO_FIELD(ClippableGraphic, m_OnCullStateChanged, kMaskingSerialized, SerializeField{})
                .TARVO_FIELD(ClippableGraphic, m_StencilValue, kMaskingState)
                .TARVO_FIELD(ClippableGraphic, m_Corners, kMaskingState | kFieldInitOnly)
                .TARVO_METHOD(ClippableGraphic, get_maskable)
                .TARVO_METHOD(ClippableGraphic, set_maskable)
                .TARVO_METHOD(ClippableGraphic, get_onCullStateChanged)
                .TARVO_METHOD(ClippableGraphic, set_onCullStateChanged)
                .TARVO_METHOD(ClippableGraphic, AdjustMaterial)
                .TARVO_METHOD(ClippableGraphic, RecalculateMasking)
                .TARVO_METHOD(ClippableGraphic, RecalculateClipping)
                .TARVO_METHOD(ClippableGraphic, Cull)
                .TARVO_METHOD(ClippableGraphic, SetClipRect)
                .TARVO_METHOD(ClippableGraphic, get_rootCanvasRect)
                .MessageMethods();
        }

        void RegisterStencilMaskClasses(ScriptRegistration& r)
        {
            // FormerlySerializedAs lets data saved under m_ShowGraphic load into
            // m_ShowMaskGraphic; without it such data would fall back to the default, true.
            // Lifecycle overrides such as OnEnable are not listed by name; the chain ends in
            // MessageMethods instead.
            r.Class<Mask>(kMaskingNamespace, "Mask")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Mask"))
                .TARVO_FIELD(Mask, m_RectTransform, kMaskingState)
                .TARVO_FIELD(Mask, m_ShowMaskGraphic, kMaskingSerialized, SerializeField{}, FormerlySerializedAs{ "m_ShowGraphic" })
                .TARVO_FIELD(Mask, m_Graphic, kMaskingState)
                .TARVO_FIELD(Mask, m_MaskMaterial, kMaskingState)
                .TARVO_FIELD(Mask, m_UnmaskMaterial, kMaskingState)
                .TARVO_METHOD(Mask, get_rectTransform)
                .TARVO_METHOD(Mask, get_showMaskGraphic)
                .TARVO_METHOD(Mask, set_showMaskGraphic)
                .TARVO_METHOD(Mask, get_graphic)
                .TARVO_METHOD(Mask, MaskEnabled)
                .TARVO_METHOD(Mask, IsRaycastLocationValid)
                .TARVO_METHOD(Mask, AdjustMaterial)
                .MessageMethods();
            using AddFive = Ref<TE::Material> (*)(const Ref<TE::Material>&, int32_t, int32_t, int32_t, int32_t);
            using AddSeven = Ref<TE::Material> (*)(const Ref<TE::Material>&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
            // The fields follow a different order from the arguments of Add: Mask passes the
            // colour mask before the read and write masks, while here it comes last.
            r.Class<StencilMaterialEntry>(kMaskingNamespace, "StencilMaterialEntry")
                .TARVO_FIELD(StencilMaterialEntry, baseMat, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, customMat, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, count, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, stencilId, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, operation, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, compareFunction, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, readMask, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, writeMask, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, useAlphaClip, kFieldPublic)
                .TARVO_FIELD(StencilMaterialEntry, colorMask, kFieldPublic);
            // Three methods share the script name Add. The casts pick the C++ overload by its
            // signature, as the address of an overloaded function is ambiguous without one. Mask
            // uses the five-argument form at depth 0 and the seven-argument form, with read and
            // write masks, below another mask.
            r.Class<StencilMaterialCache>(kMaskingNamespace, "StencilMaterialCache")
                .Method<&StencilMaterialCache::AddObsolete>("Add", kMethodPublic, Obsolete{ UITexts::kStencilAddObsolete })
                .Method<static_cast<AddFive>(&StencilMaterialCache::Add)>("Add")
                .Method<static_cast<AddSeven>(&StencilMaterialCache::Add)>("Add")
                .TARVO_METHOD(StencilMaterialCache, Remove)
                .TARVO_METHOD(StencilMaterialCache, ClearAll);
        }

        void RegisterRectClippingClasses(ScriptRegistration& r)
        {
            // These methods are static in C++, yet they go through the same macro as instance
            // methods.
            r.Class<MaskQueries>(kMaskingNamespace, "MaskQueries")
                .TARVO_METHOD(MaskQueries, NotifyStencilStateChanged)
                .TARVO_METHOD(MaskQueries, NotifyClipStateChanged)
                .TARVO_METHOD(MaskQueries, FindRootSortOverrideCanvas)
                .TARVO_METHOD(MaskQueries, GetStencilDepth)
                .TARVO_METHOD(MaskQueries, IsDescendantOrSelf)
                .TARVO_METHOD(MaskQueries, GetRectMaskForClippable)
                .TARVO_METHOD(MaskQueries, GetRectMasksForClip);
            // Both corner arrays are init-only working buffers, so they are neither saved nor
            // replaced.
            r.Class<RectVertexClipper>(kMaskingNamespace, "RectVertexClipper")
                .TARVO_FIELD(RectVertexClipper, m_WorldCorners, kMaskingState | kFieldInitOnly)
                .TARVO_FIELD(RectVertexClipper, m_CanvasCorners, kMaskingState | kFieldInitOnly)
                .TARVO_METHOD(RectVertexClipper, GetCanvasRect);
            r.Class<ClipRectMath>(kMaskingNamespace, "ClipRectMath")
                .TARVO_METHOD(ClipRectMath, RectIntersect)
                .TARVO_METHOD(ClipRectMath, FindCullAndClipWorldRect);
            // No field of the rect mask is saved: its targets, the masks that clip it and the last
            // rectangle are all working state. The two collections are init-only, so code may
            // change their contents but must keep the same objects.
            r.Class<RectMask2D>(kMaskingNamespace, "RectMask2D")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Rect Mask 2D"))
                .TARVO_FIELD(RectMask2D, m_VertexClipper, kMaskingState | kFieldInitOnly)
                .TARVO_FIELD(RectMask2D, m_RectTransform, kMaskingState)
                .TARVO_FIELD(RectMask2D, m_ClipTargets, kMaskingState | kFieldInitOnly)
                .TARVO_FIELD(RectMask2D, m_ShouldRecalculateClipRects, kMaskingState)
                .TARVO_FIELD(RectMask2D, m_Clippers, kMaskingState | kFieldInitOnly)
                .TARVO_FIELD(RectMask2D, m_LastClipRectCanvasSpace, kMaskingState)
                .TARVO_FIELD(RectMask2D, m_LastValidClipRect, kMaskingState)
                .TARVO_FIELD(RectMask2D, m_ForceClip, kMaskingState)
                .TARVO_METHOD(RectMask2D, get_canvasRect)
                .TARVO_METHOD(RectMask2D, get_rectTransform)
                .TARVO_METHOD(RectMask2D, IsRaycastLocationValid)
                .TARVO_METHOD(RectMask2D, AddClippable)
                .TARVO_METHOD(RectMask2D, RemoveClippable)
                .TARVO_METHOD(RectMask2D, PerformClipping)
                .MessageMethods();
        }
    }

    // A new group function has to be called from here, or its classes stay unregistered.
    void RegisterMaskingClasses(ScriptRegistration& r)
    {
        RegisterMaskingContracts(r);
        RegisterStencilMaskClasses(r);
        RegisterRectClippingClasses(r);
    }
}
