// The manager's view lists, the assignment of view IDs with their owners,
// and the two calls by which a client gets more view-ID batches.
#include <algorithm>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/Views/NetworkViewComponents.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// Files views into lists, hands out their IDs and tops up a client's stock of IDs. RegisterView
// puts a view into m_AllViews and one of two narrower lists, and FindView searches those two.
// AssignViewIDs walks a transform tree and leaves each view found to AssignViewID, which derives
// the owner's address from the ID. A batch request goes to the server under the first name; the
// reply comes back under the second and is fed to the client's allocator, so both sides must
// register the same names.
const char* const kRequestBatchName = "__RPCRequestViewIDBatch";
const char* const kReceiveBatchName = "__RPCReceiveViewIDBatch";

void EraseView(NetworkManager::ViewList& list, const NetworkView& view)
{
    auto it = std::find(list.begin(), list.end(), &view);
    if (it != list.end())
        list.erase(it);
}
} // namespace

void NetworkManager::RegisterRPCHandlers()
{
    // The handlers are plain functions, so the manager travels as the user data and each batch
    // handler casts it back.
    m_Peer.RegisterRPC(kRequestBatchName, &ReceiveBatchRequest, this);
    m_Peer.RegisterRPC(kReceiveBatchName, &ReceiveBatch, this);
    m_Peer.RegisterRPC(kDestroyRPCName, &ReceiveDestroy, this);
    m_Peer.RegisterRPC(kInstantiateRPCName, &ReceiveInstantiate, this);
}

void NetworkManager::RegisterView(NetworkView& view)
{
    // Registering a view again changes nothing, which keeps one entry per view even if its
    // synchronisation has changed since.
    if (std::find(m_AllViews.begin(), m_AllViews.end(), &view) != m_AllViews.end())
        return;
    m_AllViews.push_back(&view);
    (view.SynchronisesState() ? m_SynchronisedViews : m_UnsynchronisedViews).push_back(&view);
}

void NetworkManager::UnregisterView(NetworkView& view)
{
    // EraseView ignores a view it doesn't find, so there is no need to know which of the two
    // narrower lists holds this one, or whether it was registered.
    EraseView(m_AllViews, view);
    EraseView(m_SynchronisedViews, view);
    EraseView(m_UnsynchronisedViews, view);
}

void NetworkManager::AssignViewID(NetworkView& view, const NetworkViewID& id)
{
    LogFull(Format("Assigning a view ID: old view ID '%s', new view ID '%s'\n", view.viewID.ToString().c_str(), id.ToString().c_str()));
    const int32_t owner = m_ViewIDAllocator.FindOwner(id);
    if (owner == m_PlayerID)
        view.ownerAddress = m_Peer.GetInternalID();
    else if (m_PeerType == kNetworkServer)
    {
        // Stays null when no player has the owner's ID; the view then gets a default address.
        const NetworkPlayerRecord* record = nullptr;
        for (const NetworkPlayerRecord& player : m_Players)
            if (player.playerID == owner)
                record = &player;
        view.ownerAddress = record != nullptr ? record->address : SystemAddress();
    }
    else
        view.ownerAddress.ip = 0;
    view.scope.resize(m_PlayerSlots.size(), true);
    view.viewID = id;
}

void NetworkManager::AssignViewIDs(const Transform& transform, const NetworkViewID*& ids, int32_t& count, bool assign)
{
    // With assign false this adds the views of the tree to count and leaves ids alone; with assign
    // true it consumes one ID per view. A root and two children with one view each take count from
    // 0 to 3; assigning with 3 IDs ends at 0, with 2 at -1.
    INetworkViewComponents* views = GetINetworkViewComponents();
    const GameObject* gameObject = transform.GetGameObject();
    for (int32_t i = 0; views != nullptr && gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
    {
        Tarvo::Component* component = gameObject->GetComponentAt(i);
        NetworkView* view = component != nullptr ? views->GetView(*component) : nullptr;
        if (view == nullptr)
            continue;
        if (!assign)
        {
            ++count;
            continue;
        }
        if (count <= 0)
        {
            // Minus one tells every level of the recursion that the IDs ran out. Views reached
            // earlier keep the IDs they were given.
            count = -1;
            return;
        }
        // ids is a reference to the caller's pointer, so siblings and children go on from the next
        // unused ID.
        AssignViewID(*view, *ids++);
        --count;
    }
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        AssignViewIDs(*transform.GetChild(i), ids, count, assign);
        if (count < 0)
            return;
    }
}

NetworkView* NetworkManager::FindView(const NetworkViewID& id) const
{
    for (const ViewList* list : { &m_SynchronisedViews, &m_UnsynchronisedViews })
        for (NetworkView* view : *list)
            if (view->viewID == id)
                return view;
    // A miss is logged here, and the caller still has to handle the null.
    LogError(Format("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()));
    return nullptr;
}

void NetworkManager::ReceiveBatchRequest(const RPCParameters& parameters)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(parameters.userData);
    // Off the server the record is null too, so a request arriving at a client ends in the same
    // refusal.
    NetworkPlayerRecord* player = manager.m_PeerType == kNetworkServer ? manager.GetPlayerRecord(parameters.sender) : nullptr;
    if (player == nullptr)
    {
        manager.LogError(core::string("Failed to send RPC batch to because he is not in the player list!"));
        return;
    }
    if (player->batchRequests >= kMaxBatchRequestsPerPlayer)
    {
        manager.LogError(Format("Refused a view ID batch to player %d: it asked for more than %d.", player->playerID, kMaxBatchRequestsPerPlayer));
        return;
    }
    // Counted before the batch is sent: a failed send still uses up one of the player's requests.
    ++player->batchRequests;
    const int32_t batch = manager.m_ViewIDAllocator.AllocateBatch(player->playerID);
    BitStream arguments;
    arguments.Write(batch);
    if (manager.SendRPCToPlayer(kReceiveBatchName, arguments, *player, nullptr))
        manager.LogFull(Format("Sent batch %d of size %d to %d\n", batch, manager.m_ViewIDAllocator.GetBatchSize(), player->playerID));
    else
        manager.LogError(core::string("Failed to send RPC batch to client!"));
}

void NetworkManager::ReceiveBatch(const RPCParameters& parameters)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(parameters.userData);
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    int32_t batch = 0;
    // The order matters: the sender is compared with the server before FeedBatch runs, so a batch
    // from anyone else leaves the allocator as it was. The 32 bits are the int32 index.
    if (parameters.numberOfBitsOfData < 32 || !arguments.Read(batch) || parameters.sender != manager.m_ServerAddress
        || !manager.m_ViewIDAllocator.FeedBatch(batch))
    {
        manager.LogError(core::string("Failed receiving RPC batch index"));
        return;
    }
    // One request is settled only after its batch was accepted; a refused one stays outstanding.
    manager.m_ViewIDAllocator.SetBatchesRequested(manager.m_ViewIDAllocator.GetBatchesRequested() - 1);
}

void NetworkManager::ForgetViewsPlayerState()
{
    for (NetworkView* view : m_AllViews)
    {
        // View IDs and scope are kept; what goes is who has been sent the initial state and where
        // the owner is.
        view->initialStateSent.clear();
        view->ownerAddress.ip = 0;
    }
}
