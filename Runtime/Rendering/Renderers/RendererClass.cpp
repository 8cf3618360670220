// The Renderer class's life: its hooks, the per-GameObject member count and
// the hierarchy-change system, the layer handler, the internal identity
// transform and the seams through which the object model reaches renderers.
#include <unordered_map>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererSceneMembers.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Renderers/SortingGroup.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/RendererMaterials.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// Objects of classes registered under Renderer's record need not be
// Renderer objects (class records can be given stand-in factories), so the
// object itself is asked.
Renderer* AsRenderer(Object& object)
{
    // Null for an object of another C++ type; each caller tests for that before using the result.
    return dynamic_cast<Renderer*>(&object);
}

// Keyed by GameObject instance ID; the value is the number of its renderers that have joined and
// not yet left. An entry exists only while that number is above zero, because Leave erases it at
// zero.
typedef std::unordered_map<int32_t, int32_t, std::hash<int32_t>, std::equal_to<int32_t>,
    stl_allocator<std::pair<const int32_t, int32_t>, kMemRenderer> > RendererMemberCounts;

// Allocated by InitializeClass and deleted by CleanupClass. Null therefore means that the class is
// not running: Join, Leave and GetCount then do nothing or return 0, and no identity object is
// made.
RendererMemberCounts* s_RendererMemberCounts = nullptr;
// Stays -1 until InitializeClass finds a dispatch to register with, and goes back to -1 on
// cleanup.
int32_t s_RendererHierarchySystem = -1;
PPtr<GameObject> s_InternalIdentityObject;

// Parent changes only: re-parenting can move a renderer into or out of a
// sorting group.
const uint32_t kRendererHierarchyKinds = kHierarchyParentChanged;

// Interest is held per transform, at its index within the hierarchy, so the transform is looked up
// first. A GameObject with no transform or no hierarchy is skipped.
void SetRendererHierarchyInterest(GameObject& gameObject, bool interested)
{
    Transform* transform = gameObject.FindTransform();
    TransformHierarchy* hierarchy = transform != nullptr ? transform->GetHierarchyInternal() : nullptr;
    if (hierarchy != nullptr)
        TransformHierarchyChangeDispatch::SetHierarchyInterest(*hierarchy, transform->GetTransformAccess().index, s_RendererHierarchySystem, interested);
}

// Each changed node is resolved to its transform, then to its GameObject, and then to every
// renderer among the components. The walk does not stop at the first match, since one GameObject
// can hold several renderers and each has its own sorting group state to refresh.
void OnRendererHierarchyChanged(const TransformAccess* nodes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = nodes[i].hierarchy->m_Transforms[nodes[i].index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        for (int32_t c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Tarvo::Component* component = gameObject->GetComponentAt(c);
            if (Renderer* renderer = component != nullptr ? AsRenderer(*component) : nullptr)
                SortingGroup::UpdateRendererGroup(*renderer);
        }
    }
}

// The scene node holds its own copy of the layer, taken in RendererScene::AddRenderer, so a layer
// change has to be written through to it. The IsInScene test comes first because the scene handle
// is used directly as an array index.
void HandleRendererLayersChanged(Object* receiver, int32_t, const MessageData&)
{
    Renderer* renderer = AsRenderer(*receiver);
    if (renderer != nullptr && renderer->IsInScene())
        GetRendererScene().GetNodes()[renderer->GetSceneHandle()].layer = renderer->GetLayer();
}

class RendererMaterialSlots : public IRendererMaterials
{
public:
    // Accepts slots from 0 to GetMaterialCount() - 1 and ignores the rest: with two materials,
    // slot 2 changes nothing and the array does not grow. Components that are not Renderer objects
    // are ignored too.
    void SetMaterial(Tarvo::Component& component, int32_t materialInstanceID, int32_t slot) override
    {
        Renderer* renderer = AsRenderer(component);
        if (renderer == nullptr || slot < 0 || slot >= renderer->GetMaterialCount())
            return;
        renderer->SetMaterial(PPtr<Material>(materialInstanceID), slot);
    }
};

RendererMaterialSlots s_RendererMaterialSlots;

// Before the player destroys the remaining objects: the identity transform
// goes with them.
void MarkInternalIdentityForShutdown()
{
    // The object is created with hide flags 125; 61 is the same set without bit 64 (125 - 64 =
    // 61). Nothing happens if the identity object was never made.
    if (GameObject* gameObject = s_InternalIdentityObject)
        gameObject->SetHideFlags(61);
}
}

// Only the first renderer of a GameObject turns hierarchy interest on: the count goes from 0 to 1
// and the old value 0 passes the test. A second one goes from 1 to 2 and leaves the interest
// alone.
void RendererSceneMembers::Join(GameObject& gameObject)
{
    if (s_RendererMemberCounts == nullptr)
        return;
    // emplace leaves an existing entry untouched, so the 0 is used just for a new GameObject.
    auto inserted = s_RendererMemberCounts->emplace(gameObject.GetInstanceID(), 0);
    if (inserted.first->second++ == 0)
        SetRendererHierarchyInterest(gameObject, true);
}

// The mirror of Join, to be called once for each Join. With two members the first call goes from 2
// to 1 and returns early; the second reaches 0, drops the interest and erases the entry. A
// GameObject without an entry is ignored.
void RendererSceneMembers::Leave(GameObject& gameObject)
{
    if (s_RendererMemberCounts == nullptr)
        return;
    auto found = s_RendererMemberCounts->find(gameObject.GetInstanceID());
    if (found == s_RendererMemberCounts->end() || --found->second > 0)
        return;
    SetRendererHierarchyInterest(gameObject, false);
    s_RendererMemberCounts->erase(found);
}

int32_t RendererSceneMembers::GetCount(const GameObject& gameObject)
{
    if (s_RendererMemberCounts == nullptr)
        return 0;
    auto found = s_RendererMemberCounts->find(gameObject.GetInstanceID());
    return found != s_RendererMemberCounts->end() ? found->second : 0;
}

// Brings one renderer's scene data up to date through the update table. It does nothing without a
// table, a GameObject or a transform.
void RendererSceneMembers::UpdateNow(Renderer& renderer)
{
    RendererUpdateTable* table = GetRendererUpdateTable();
    Transform* transform = renderer.GetGameObject() != nullptr ? renderer.GetGameObject()->FindTransform() : nullptr;
    if (table != nullptr && transform != nullptr)
        table->UpdateRendererNow(renderer, *transform, renderer.GetSceneHandle(), GetRendererScene());
}

int32_t RendererSceneMembers::GetHierarchySystem()
{
    return s_RendererHierarchySystem;
}

void Renderer::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(TypeRecords::Renderer, EngineMessages::OnLayersChanged, &HandleRendererLayersChanged, nullptr);
    if (s_RendererMemberCounts == nullptr)
        s_RendererMemberCounts = new RendererMemberCounts();
    // Without a dispatch the system index stays -1 and no parent changes are reported.
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        s_RendererHierarchySystem = dispatch->RegisterSystem(kRendererHierarchyKinds, &OnRendererHierarchyChanged);
    GetGlobalCallbacks().beforeEngineCleanup.Register(&MarkInternalIdentityForShutdown);
    SetRendererMaterials(&s_RendererMaterialSlots);
    RegisterRendererAnimationBindings();
}

// The member counts go before the scene is destroyed, so a Join or Leave made during the later
// steps returns at once.
void Renderer::CleanupClass()
{
    // Drops the reference only; the GameObject itself is not destroyed here.
    s_InternalIdentityObject = PPtr<GameObject>();
    GetGlobalCallbacks().beforeEngineCleanup.Unregister(&MarkInternalIdentityForShutdown);
    SetRendererMaterials(nullptr);
    CleanupRendererAnimationBindings();
    delete s_RendererMemberCounts;
    s_RendererMemberCounts = nullptr;
    s_RendererHierarchySystem = -1;
    DestroyRendererScene();
    DestroyRendererUpdateTable();
}

// Can return null, so callers must test it. Once CleanupClass has deleted the member counts, no
// new object is created.
Transform* Renderer::GetInternalIdentityTransform()
{
    // Made on first use rather than at start-up, so that start-up hands out
    // no runtime instance ID.
    GameObject* gameObject = s_InternalIdentityObject;
    if (gameObject == nullptr && s_RendererMemberCounts != nullptr)
    {
        gameObject = CreateGameObjectWithHideFlags("InternalIdentityTransform", true, 125, { "Transform" });
        s_InternalIdentityObject = PPtr<GameObject>(gameObject);
    }
    return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
}

const TypeRecord* Renderer::GetStaticTypeRecord() { return &TypeRecords::Renderer; }
const TypeRecord* Renderer::GetTypeRecord() const { return &TypeRecords::Renderer; }

// The update table is created here at registration, but destroyed in CleanupClass.
void RegisterRendererClass()
{
    SetClassFactory(TypeRecords::Renderer, &AbstractObjectFactory, sizeof(Renderer));
    SetClassHooks(TypeRecords::Renderer, &Renderer::InitializeClass, nullptr, &Renderer::CleanupClass);
    // Renderer types register their update entries from their own class
    // hooks, some of which run before this class's.
    CreateRendererUpdateTable();
}
