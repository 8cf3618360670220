/*
 * Describes the core UI types to the script runtime: the fields and methods each one exposes, with
 * their names and flags. RegisterCoreClasses is the entry point and passes one ScriptRegistration
 * through four helpers, each of which opens a type with Class and chains its entries onto the
 * result. No UI logic runs here and no UI state is kept. The entries refer to real C++ members, so
 * a member that is renamed, removed or given another signature in its header must be changed here
 * as well.
 */
#include "Scripts/UI/Core/CoreRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/UI/Core/CanvasGraphicRegistry.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Core/ClipProviderRegistry.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Core/IRaycastLocationFilter.h"
#include "Scripts/UI/Core/MeshEffects.h"
#include "Scripts/UI/Core/VertexHelper.h"
#include "Scripts/UI/Masking/IMaterialAdjuster.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // The TARVO_CLASS_NAMED lines of Graphic and ClipProviderRegistry use the same constant,
        // so a type is declared and registered under one namespace.
        constexpr const char* kCoreNamespace = UITexts::kUINamespace;
        // For fields that also carry SerializeField. The metadata calls them private although the
        // C++ members of Graphic are public.
        constexpr uint32_t kCoreSerialized = kFieldPrivate;
        // For runtime state such as caches, queues and dirty flags. Fields whose object is
        // assigned once add kFieldInitOnly at their own entry.
        constexpr uint32_t kCoreState = kFieldPrivate | kFieldNotSerialized;

        // Registers the enum and the interfaces next to the registries that use them: RebuildStage
        // is the argument of ICanvasRebuildable::Rebuild, and IClipProvider is the element type of
        // the set in ClipProviderRegistry.
        void RegisterRebuildRegistry(ScriptRegistration& r)
        {
            // An enum takes Value entries that pair a script name with the C++ constant, so no
            // number is repeated here. Graphic::Rebuild acts on PreRender and returns at once for
            // the other four stages.
            r.Class<RebuildStage>(kCoreNamespace, "RebuildStage")
                .Value("Prelayout", RebuildStage::Prelayout)
                .Value("Layout", RebuildStage::Layout)
                .Value("PostLayout", RebuildStage::PostLayout)
                .Value("PreRender", RebuildStage::PreRender)
                .Value("LatePreRender", RebuildStage::LatePreRender);
            // Graphic implements these five methods and lists them again under its own type. Its
            // LayoutComplete and GraphicUpdateComplete are empty, so its work sits in Rebuild.
            r.Class<ICanvasRebuildable>(kCoreNamespace, "ICanvasRebuildable")
                .TARVO_METHOD(ICanvasRebuildable, Rebuild)
                .TARVO_METHOD(ICanvasRebuildable, get_transform)
                .TARVO_METHOD(ICanvasRebuildable, LayoutComplete)
                .TARVO_METHOD(ICanvasRebuildable, GraphicUpdateComplete)
                .TARVO_METHOD(ICanvasRebuildable, IsDestroyed);
            // The two queues are init-only, while the two performing flags have to stay writable.
            // Graphic depends on three of these methods: RegisterForGraphicRebuild when it becomes
            // dirty, UnregisterForRebuild when it is disabled, and IsRebuildingLayout when its
            // rectangle changes size.
            r.Class<CanvasRebuildRegistry>(kCoreNamespace, "CanvasRebuildRegistry")
                .TARVO_FIELD(CanvasRebuildRegistry, m_PerformingLayoutUpdate, kCoreState)
                .TARVO_FIELD(CanvasRebuildRegistry, m_PerformingGraphicUpdate, kCoreState)
                .TARVO_FIELD(CanvasRebuildRegistry, m_LayoutQueue, kCoreState | kFieldInitOnly)
                .TARVO_FIELD(CanvasRebuildRegistry, m_GraphicQueue, kCoreState | kFieldInitOnly)
                .TARVO_METHOD(CanvasRebuildRegistry, get_instance)
                .TARVO_METHOD(CanvasRebuildRegistry, RegisterForLayoutRebuild)
                .TARVO_METHOD(CanvasRebuildRegistry, TryRegisterForLayoutRebuild)
                .TARVO_METHOD(CanvasRebuildRegistry, RegisterForGraphicRebuild)
                .TARVO_METHOD(CanvasRebuildRegistry, TryRegisterForGraphicRebuild)
                .TARVO_METHOD(CanvasRebuildRegistry, UnregisterForRebuild)
                .TARVO_METHOD(CanvasRebuildRegistry, IsRebuildingLayout)
                .TARVO_METHOD(CanvasRebuildRegistry, IsRebuildingGraphics)
                .TARVO_METHOD(CanvasRebuildRegistry, PerformUpdate)
                .TARVO_METHOD(CanvasRebuildRegistry, ObjectValidForUpdate)
                .TARVO_METHOD(CanvasRebuildRegistry, ParentCount)
                .TARVO_METHOD(CanvasRebuildRegistry, SortLayoutList);
            r.Class<IClipProvider>(kCoreNamespace, "IClipProvider").TARVO_METHOD(IClipProvider, PerformClipping);
            // m_Providers is init-only because Ctor assigns the set and the other methods change
            // only its contents. The static s_Instance has no entry; get_instance is the way to
            // it.
            r.Class<ClipProviderRegistry>(kCoreNamespace, "ClipProviderRegistry")
                .TARVO_FIELD(ClipProviderRegistry, m_Providers, kCoreState | kFieldInitOnly)
                .TARVO_METHOD(ClipProviderRegistry, get_instance)
                .TARVO_METHOD(ClipProviderRegistry, Register)
                .TARVO_METHOD(ClipProviderRegistry, Unregister)
                .TARVO_METHOD(ClipProviderRegistry, Cull);
        }

        // Registers two interfaces that Graphic looks for among components, then Graphic, then the
        // registry that lists graphics by canvas. The four aliases spell out one signature each,
        // because OnPopulateMesh and CrossFadeColor both have two overloads.
        void RegisterGraphic(ScriptRegistration& r)
        {
            // Graphic::Raycast tries to cast the components it meets on the way up to this type,
            // and a false answer ends the walk.
            r.Class<IRaycastLocationFilter>(kCoreNamespace, "IRaycastLocationFilter").TARVO_METHOD(IRaycastLocationFilter, IsRaycastLocationValid);
            // Graphic::get_materialForRendering looks components up by this script type and feeds
            // the result of one AdjustMaterial into the next.
            r.Class<IMaterialAdjuster>(kCoreNamespace, "IMaterialAdjuster").TARVO_METHOD(IMaterialAdjuster, AdjustMaterial);
            using MeshHook = void (Graphic::*)(const Ref<TE::Mesh>&);
            using HelperHook = void (Graphic::*)(const Ref<VertexHelper>&);
            using FadeFive = void (Graphic::*)(TE::Color, float, bool, bool, bool);
            using FadeFour = void (Graphic::*)(TE::Color, float, bool, bool);
            // The first three fields are serialized and the rest are not; m_Material also carries
            // m_Mat as a former key. The legacy flag goes through Field because its script name
            // differs from the member name. A bare pointer to an overloaded method would be
            // ambiguous, so a static_cast picks the form: with three bools it selects the virtual
            // CrossFadeColor, with two the inline one that passes true for useRGB. Both share one
            // script name and differ only in their parameters.
            r.Class<Graphic>(kCoreNamespace, "Graphic")
                .TARVO_FIELD(Graphic, m_Material, kCoreSerialized, SerializeField{}, FormerlySerializedAs{ "m_Mat" })
                .TARVO_FIELD(Graphic, m_Color, kCoreSerialized, SerializeField{})
                .TARVO_FIELD(Graphic, m_RaycastTarget, kCoreSerialized, SerializeField{})
                .TARVO_FIELD(Graphic, m_RectTransform, kCoreState)
                .TARVO_FIELD(Graphic, m_CanvasRenderer, kCoreState)
                .TARVO_FIELD(Graphic, m_Canvas, kCoreState)
                .TARVO_FIELD(Graphic, m_VertsDirty, kCoreState)
                .TARVO_FIELD(Graphic, m_MaterialDirty, kCoreState)
                .TARVO_FIELD(Graphic, m_OnDirtyLayoutCallback, kCoreState)
                .TARVO_FIELD(Graphic, m_OnDirtyVertsCallback, kCoreState)
                .TARVO_FIELD(Graphic, m_OnDirtyMaterialCallback, kCoreState)
                .TARVO_FIELD(Graphic, m_ColorTweenRunner, kCoreState | kFieldInitOnly)
                .Field("useLegacyMeshGeneration", &Graphic::m_UseLegacyMeshGeneration, kCoreState)
                .TARVO_METHOD(Graphic, get_color)
                .TARVO_METHOD(Graphic, set_color)
                .TARVO_METHOD(Graphic, get_raycastTarget)
                .TARVO_METHOD(Graphic, set_raycastTarget)
                .TARVO_METHOD(Graphic, SetAllDirty)
                .TARVO_METHOD(Graphic, SetLayoutDirty)
                .TARVO_METHOD(Graphic, SetVerticesDirty)
                .TARVO_METHOD(Graphic, SetMaterialDirty)
                .TARVO_METHOD(Graphic, get_defaultMaterial)
                .TARVO_METHOD(Graphic, get_material)
                .TARVO_METHOD(Graphic, set_material)
                .TARVO_METHOD(Graphic, get_materialForRendering)
                .TARVO_METHOD(Graphic, get_mainTexture)
                .TARVO_METHOD(Graphic, UpdateMaterial)
                .TARVO_METHOD(Graphic, UpdateGeometry)
                .Method<static_cast<MeshHook>(&Graphic::OnPopulateMesh)>("OnPopulateMesh")
                .Method<static_cast<HelperHook>(&Graphic::OnPopulateMesh)>("OnPopulateMesh")
                .TARVO_METHOD(Graphic, Raycast)
                .Method<static_cast<FadeFive>(&Graphic::CrossFadeColor)>("CrossFadeColor")
                .Method<static_cast<FadeFour>(&Graphic::CrossFadeColor)>("CrossFadeColor")
                .TARVO_METHOD(Graphic, CrossFadeAlpha)
                .TARVO_METHOD(Graphic, CreateColorFromAlpha)
                .TARVO_METHOD(Graphic, SetNativeSize)
                .TARVO_METHOD(Graphic, get_depth)
                .TARVO_METHOD(Graphic, get_rectTransform)
                .TARVO_METHOD(Graphic, get_canvas)
                .TARVO_METHOD(Graphic, get_canvasRenderer)
                .TARVO_METHOD(Graphic, get_defaultGraphicMaterial)
                .TARVO_METHOD(Graphic, get_workerMesh)
                .TARVO_METHOD(Graphic, get_useLegacyMeshGeneration)
                .TARVO_METHOD(Graphic, set_useLegacyMeshGeneration)
                .TARVO_METHOD(Graphic, GetPixelAdjustedRect)
                .TARVO_METHOD(Graphic, PixelAdjustPoint)
                .TARVO_METHOD(Graphic, RegisterDirtyLayoutCallback)
                .TARVO_METHOD(Graphic, UnregisterDirtyLayoutCallback)
                .TARVO_METHOD(Graphic, RegisterDirtyVerticesCallback)
                .TARVO_METHOD(Graphic, UnregisterDirtyVerticesCallback)
                .TARVO_METHOD(Graphic, RegisterDirtyMaterialCallback)
                .TARVO_METHOD(Graphic, UnregisterDirtyMaterialCallback)
                .TARVO_METHOD(Graphic, Rebuild)
                .TARVO_METHOD(Graphic, get_transform)
                .TARVO_METHOD(Graphic, LayoutComplete)
                .TARVO_METHOD(Graphic, GraphicUpdateComplete)
                .TARVO_METHOD(Graphic, IsDestroyed)
                .MessageMethods();
            // Graphic calls the register and unregister methods from its enable, disable and
            // hierarchy callbacks, passing the canvas it has cached.
            r.Class<CanvasGraphicRegistry>(kCoreNamespace, "CanvasGraphicRegistry")
                .TARVO_FIELD(CanvasGraphicRegistry, m_Graphics, kCoreState | kFieldInitOnly)
                .TARVO_METHOD(CanvasGraphicRegistry, get_instance)
                .TARVO_METHOD(CanvasGraphicRegistry, RegisterGraphicForCanvas)
                .TARVO_METHOD(CanvasGraphicRegistry, UnregisterGraphicForCanvas)
                .TARVO_METHOD(CanvasGraphicRegistry, GetGraphicsForCanvas);
        }

        // The aliases separate the three AddVert overloads: six arguments for a full vertex, three
        // for position, colour and one uv, and a single UIVertex. The default quad of Graphic uses
        // the three-argument form.
        void RegisterVertexHelper(ScriptRegistration& r)
        {
            using FullVert = void (VertexHelper::*)(TE::Vector3, TE::Color32, TE::Vector2, TE::Vector2, TE::Vector3, TE::Vector4);
            using ShortVert = void (VertexHelper::*)(TE::Vector3, TE::Color32, TE::Vector2);
            using RecordVert = void (VertexHelper::*)(TE::UIVertex);
            // The nine fields are plain unserialized state. Graphic shares one helper among all
            // graphics, so their contents belong to whichever graphic is being generated and are
            // not worth saving.
            r.Class<VertexHelper>(kCoreNamespace, "VertexHelper")
                .TARVO_FIELD(VertexHelper, m_Positions, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Colors, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Uv0S, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Uv1S, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Uv2S, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Uv3S, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Normals, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Tangents, kCoreState)
                .TARVO_FIELD(VertexHelper, m_Indices, kCoreState)
                .TARVO_METHOD(VertexHelper, Clear)
                .TARVO_METHOD(VertexHelper, get_currentVertCount)
                .TARVO_METHOD(VertexHelper, get_currentIndexCount)
                .TARVO_METHOD(VertexHelper, PopulateUIVertex)
                .TARVO_METHOD(VertexHelper, SetUIVertex)
                .TARVO_METHOD(VertexHelper, FillMesh)
                .TARVO_METHOD(VertexHelper, Dispose)
                .Method<static_cast<FullVert>(&VertexHelper::AddVert)>("AddVert")
                .Method<static_cast<ShortVert>(&VertexHelper::AddVert)>("AddVert")
                .Method<static_cast<RecordVert>(&VertexHelper::AddVert)>("AddVert")
                .TARVO_METHOD(VertexHelper, AddTriangle)
                .TARVO_METHOD(VertexHelper, AddUIVertexQuad)
                .TARVO_METHOD(VertexHelper, AddUIVertexStream)
                .TARVO_METHOD(VertexHelper, AddUIVertexTriangleStream)
                .TARVO_METHOD(VertexHelper, GetUIVertexStream);
        }

        // ModifyMesh has one form for a Mesh and one for a VertexHelper. Graphic calls the first
        // from its legacy path and the second from its other path, so the interface lists both
        // under one name.
        void RegisterMeshEffects(ScriptRegistration& r)
        {
            using MeshForm = void (IMeshModifier::*)(const Ref<TE::Mesh>&);
            using HelperForm = void (IMeshModifier::*)(const Ref<VertexHelper>&);
            r.Class<IMeshModifier>(kCoreNamespace, "IMeshModifier")
                .Method<static_cast<MeshForm>(&IMeshModifier::ModifyMesh)>("ModifyMesh")
                .Method<static_cast<HelperForm>(&IMeshModifier::ModifyMesh)>("ModifyMesh");
            // Lists the Mesh form of ModifyMesh only; the three effects below list the helper
            // form. As with Graphic, MessageMethods closes the chain.
            r.Class<BaseMeshEffect>(kCoreNamespace, "BaseMeshEffect")
                .TARVO_FIELD(BaseMeshEffect, m_Graphic, kCoreState)
                .TARVO_METHOD(BaseMeshEffect, get_graphic)
                .Method<static_cast<void (BaseMeshEffect::*)(const Ref<TE::Mesh>&)>(&BaseMeshEffect::ModifyMesh)>("ModifyMesh")
                .MessageMethods();
            using ShadowForm = void (Shadow::*)(const Ref<VertexHelper>&);
            // Each of the three serialized settings has a getter and a setter entry. The cast
            // names Shadow as the class, so the entry is tied to this type's ModifyMesh and not to
            // the interface's.
            r.Class<Shadow>(kCoreNamespace, "Shadow")
                .TARVO_FIELD(Shadow, m_EffectColor, kCoreSerialized, SerializeField{})
                .TARVO_FIELD(Shadow, m_EffectDistance, kCoreSerialized, SerializeField{})
                .TARVO_FIELD(Shadow, m_UseGraphicAlpha, kCoreSerialized, SerializeField{})
                .TARVO_METHOD(Shadow, get_effectColor)
                .TARVO_METHOD(Shadow, set_effectColor)
                .TARVO_METHOD(Shadow, get_effectDistance)
                .TARVO_METHOD(Shadow, set_effectDistance)
                .TARVO_METHOD(Shadow, get_useGraphicAlpha)
                .TARVO_METHOD(Shadow, set_useGraphicAlpha)
                .TARVO_METHOD(Shadow, ApplyShadowZeroAlloc)
                .TARVO_METHOD(Shadow, ApplyShadow)
                .Method<static_cast<ShadowForm>(&Shadow::ModifyMesh)>("ModifyMesh");
            // Outline lists no fields of its own, only the helper form of ModifyMesh.
            r.Class<Outline>(kCoreNamespace, "Outline").Method<static_cast<void (Outline::*)(const Ref<VertexHelper>&)>(&Outline::ModifyMesh)>("ModifyMesh");
            // A single method again, with the cast written in place because it is needed just
            // once.
            r.Class<PositionAsUV1>(kCoreNamespace, "PositionAsUV1")
                .Method<static_cast<void (PositionAsUV1::*)(const Ref<VertexHelper>&)>(&PositionAsUV1::ModifyMesh)>("ModifyMesh");
        }
    }

    // Keeps no state between calls: each call describes all the types to the registration it is
    // given.
    void RegisterCoreClasses(ScriptRegistration& r)
    {
        // The groups refer to one another across these calls. Graphic, for example, has a method
        // that takes a VertexHelper, which is registered one step later.
        RegisterRebuildRegistry(r);
        RegisterGraphic(r);
        RegisterVertexHelper(r);
        RegisterMeshEffects(r);
    }
}
