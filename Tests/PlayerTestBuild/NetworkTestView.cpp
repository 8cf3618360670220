/*
 * Keeps one view record per component in step with its game object and with the network manager.
 * Registering refreshes the record through GetView, hands it to the manager and, for a nonzero
 * scene ID, makes the component the shared scene view. Unregistering and destruction both withdraw
 * the record and clear that shared pointer. RegisterNetworkTestViewClass installs the lookup that
 * finds the record from a plain component.
 */
#include "Tests/PlayerTestBuild/NetworkTestView.h"

#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/Views/NetworkViewComponents.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
class NetworkTestViews : public INetworkViewComponents
{
public:
    NetworkView* GetView(Tarvo::Component& component) override
    {
        // The type check is what makes the downcast valid; a component of another class gives
        // null.
        return component.IsDerivedFrom(&NetworkTestView::s_TypeRecord) ? &static_cast<NetworkTestView&>(component).GetView() : nullptr;
    }
};
} // namespace

NetworkTestView::NetworkTestView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

NetworkTestView::~NetworkTestView()
{
    // The manager was handed m_View by reference, so the record is withdrawn before the member's
    // memory goes.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->UnregisterView(m_View);
    // Only the current holder clears the pointer, so a view that registered later stays the scene
    // view.
    if (s_SceneView == this)
        s_SceneView = nullptr;
}

NetworkView& NetworkTestView::GetView()
{
    // Refilled on each call, so a changed game object, transform or synchronisation mode shows in
    // the record; without a transform the observed ID is 0.
    m_View.gameObject = GetGameObject();
    const Transform* transform = m_View.gameObject != nullptr ? m_View.gameObject->FindTransform() : nullptr;
    m_View.observedID = transform != nullptr ? transform->GetInstanceID() : 0;
    m_View.stateSynchronization = m_StateSynchronization;
    return m_View;
}

void NetworkTestView::RegisterWithManager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->RegisterView(GetView());
    if (m_SceneID == 0)
        return;
    s_SceneView = this;
    TakeSceneID(*manager);
}

void NetworkTestView::UnregisterFromManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->UnregisterView(m_View);
    if (s_SceneView == this)
        s_SceneView = nullptr;
}

void NetworkTestView::TakeSceneID(NetworkManager& manager)
{
    manager.AssignViewID(m_View, NetworkViewID::Scene(uint32_t(m_SceneID), 0));
}

template<class TransferFunction>
void NetworkTestView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_SceneID, "m_SceneID");
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
}
IMPLEMENT_OBJECT_SERIALIZE(NetworkTestView)

void RegisterNetworkTestViewClass()
{
    // Static because the seam is given its address, which has to outlive this call.
    static NetworkTestViews s_Views;
    RegisterTestClass<NetworkTestView>(NetworkTestView::s_TypeRecord, TypeRecords::Behaviour, "NetworkTestView", NetworkTestView::kClassID);
    SetINetworkViewComponents(&s_Views);
}
