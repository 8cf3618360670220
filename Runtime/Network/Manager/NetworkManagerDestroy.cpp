// The call that destroys a view's game object on every peer: a server
// takes it from the view's owner only and passes it on to the others, a
// client from the server only.
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"

void NetworkManager::ReceiveDestroy(const RPCParameters& parameters)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(parameters.userData);
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    NetworkViewID viewID;
    if (!viewID.Read(arguments))
    {
        manager.LogError(Format("Received a malformed Network.Destroy from %s.", parameters.sender.ToString().c_str()));
        return;
    }
    manager.LogFull(Format("Network destroying view ID '%s'", viewID.ToString().c_str()));
    NetworkView* view = manager.FindView(viewID);
    // Only the view's owner, through the server, may destroy it.
    const bool fromServer = manager.m_PeerType == kNetworkClient && parameters.sender == manager.m_ServerAddress;
    const bool fromOwner = manager.m_PeerType == kNetworkServer && manager.GetPlayerRecord(parameters.sender) != nullptr
        && (view == nullptr || parameters.sender == view->ownerAddress);
    if (!fromServer && !fromOwner)
    {
        manager.LogError(Format("Refused Network.Destroy of view '%s' from %s, which may not destroy it.", viewID.ToString().c_str(),
            parameters.sender.ToString().c_str()));
        return;
    }
    int32_t group = 0;
    if (view != nullptr)
    {
        group = view->group;
        GameObject* gameObject = view->gameObject;
        // The record goes before its object.
        manager.UnregisterView(*view);
        if (gameObject != nullptr)
            DestroyGameObject(*gameObject);
    }
    else
        manager.LogError(Format("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.", viewID.ToString().c_str()));
    if (manager.m_PeerType == kNetworkServer)
    {
        arguments.ResetReadPointer();
        manager.SendRPCToOthers(kDestroyRPCName, arguments, parameters.sender, nullptr, group);
    }
}
