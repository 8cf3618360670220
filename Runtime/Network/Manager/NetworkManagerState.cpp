// State synchronisation: each synchronised view's observed state packed for
// the players that have it in scope (an initial state first, then
// updates), and received states checked against who may send them before
// they are applied.
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/State/DeltaStatePacker.h"
#include "Runtime/Network/State/ObservedState.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"

namespace
{
const uint8_t kStateChannel = 0;

const char* ViewName(const NetworkView& view)
{
    // A view without a game object gets an empty name, so the result can go straight into a log
    // format.
    return view.gameObject != nullptr ? view.gameObject->GetName() : "";
}

TarvoEngine::NetworkViewID ScriptViewID(const NetworkViewID& id)
{
    return TarvoEngine::NetworkViewID{ id.levelPrefix, id.id, id.isScene };
}

bool DeltaMode(const NetworkView& view)
{
    // In this mode an update is packed against the last state; in the others it is packed without
    // a previous state.
    return view.stateSynchronization == 1;
}
} // namespace

void NetworkManager::SendDueStates()
{
    if (!m_Peer.IsActive())
        return;
    const float now = float(GetTimeSinceStartup());
    // With a rate of 20 a round is due once more than 0.05 s have passed. A rate of 0 makes the
    // interval infinite, so nothing is sent. While there are no players the time is not advanced,
    // so the first one need not wait out an interval.
    if (!(now > m_LastStateSendTime + 1.0f / m_Sendrate) || m_Players.empty())
        return;
    const SystemAddress own = m_Peer.GetInternalID();
    for (NetworkView* view : ViewList(m_SynchronisedViews))
    {
        // The range is tested first because the shift is valid for groups 0 to 31 only.
        if (view->group < 0 || view->group >= 32 || (m_EnabledGroups & (1u << view->group)) == 0)
            continue;
        // A client sends just the views it owns, and to the server alone. The server sends every
        // enabled view to all players but its owner, who is where the state came from.
        if (m_PeerType == kNetworkClient && view->ownerAddress == own)
            SendState(*view, m_ServerAddress, false);
        else if (m_PeerType == kNetworkServer)
            SendState(*view, view->ownerAddress, true);
    }
    // Uses the time read before the loop, so time spent packing and sending does not lengthen the
    // interval.
    m_LastStateSendTime = now;
}

// False means there is no update to send: the observed object is gone, its class is not supported,
// or the packer saw no change. The header is in the stream by then in any case. Outside delta mode
// both state pointers are null.
bool NetworkManager::PackState(NetworkView& view, BitStream& stream, dynamic_array<uint8_t>* newState, const dynamic_array<uint8_t>* previous,
    uint8_t id)
{
    Object* observed = PPtr<Object>(view.observedID);
    // SendState packs updates and initial states into the same stream, one after the other.
    stream.Reset();
    // The proxy passes a client's state on to the server.
    if (m_UseProxy && m_PeerType == kNetworkClient)
        stream.Write(uint8_t(kNetworkMessageProxyState));
    // The order of timestamp, time, id and view ID is the one ReceiveState reads. The first two
    // take 9 bytes, which is also how HandleRelayedMessage finds the id.
    stream.Write(uint8_t(kPeerMessageTimestamp));
    stream.Write(PeerInterface::GetTime());
    stream.Write(id);
    view.viewID.Write(stream);
    if (observed == nullptr)
        return false;
    DeltaStatePacker packer(stream, false, previous, newState);
    // A sender's own pack has no sender or time.
    TarvoEngine::NetworkMessageInfo info;
    info.timestamp = -1.0;
    info.sender.index = -1;
    info.viewID = ScriptViewID(view.viewID);
    if (!SerializeObservedState(*observed, packer, info))
    {
        LogError(Format("Network View synchronization of  %s is not supported. Pack the state manually from a script.", ViewName(view)));
        return false;
    }
    return packer.HasChanged();
}

void NetworkManager::SendPackedState(const BitStream& stream, const Players& players, PeerReliability reliability, bool initial)
{
    for (const NetworkPlayerRecord& player : players)
    {
        if (player.relayed)
            LogFull(Format(initial ? "Sending initial state relay message through proxy, destination is %s"
                                   : "Sending state update relay message through proxy, destination is %s",
                player.address.ToString().c_str()));
        // The same packed bytes go to every player in the list, and a send that fails is logged
        // without stopping the rest.
        if (SendToPlayer(stream, player, reliability))
            continue;
        if (player.relayed)
            LogError(core::string(initial ? "Failed to send relayed initial update" : "Failed to send relayed state update"));
        else
            LogError(core::string(initial ? "Failed to send initial update" : "Failed to send state update"));
    }
}

// The meaning of target depends on broadcast: when it is on, target is the one address left out;
// when it is off, the only one served. Recipients are split into those who already had an initial
// state and those who still need one.
void NetworkManager::SendState(NetworkView& view, const SystemAddress& target, bool broadcast)
{
    // Sending may not change the list being walked.
    const Players players = m_Players;
    Players updates, initials;
    for (const NetworkPlayerRecord& player : players)
    {
        const bool addressed = broadcast ? player.address != target : player.address == target;
        // A client's groups were already tested in SendDueStates; the server also has to respect
        // what each player is to be sent.
        const bool groupOn = m_PeerType == kNetworkClient
            || (view.group >= 0 && view.group < 32 && (player.sendGroups & (1u << view.group)) != 0);
        // IsInScope comes last because it has a side effect: it puts a slot it has not seen into
        // scope. Players ruled out by the first two tests do not get that far.
        if (!addressed || !groupOn || !IsInScope(view, player.slotIndex))
            continue;
        const size_t slot = size_t(player.slotIndex);
        if (slot < view.initialStateSent.size() && view.initialStateSent[slot])
            updates.push_back(player);
        else
        {
            initials.push_back(player);
            // Marked as soon as the player is listed, so the next round counts this player among
            // the updates.
            SetInitialStateSent(view, player.slotIndex, true);
        }
    }
    const bool delta = DeltaMode(view);
    const char* const broadcastText = broadcast ? "on" : "off";
    BitStream stream;
    // Updates have to be packed before the initial states. The second block replaces lastState
    // with the current state, and an update compared with that would miss the changes since the
    // last round.
    if (!updates.empty())
    {
        dynamic_array<uint8_t> newState(kMemNetwork);
        newState.reserve(view.lastState.size());
        if (PackState(view, stream, delta ? &newState : nullptr, delta ? &view.lastState : nullptr, kNetworkMessageStateUpdate))
        {
            // A delta makes sense only on top of the one before it, so those packets must all
            // arrive, and in order. Without deltas a lost update is made good by the next one.
            SendPackedState(stream, updates, delta ? kPeerReliableOrdered : kPeerUnreliableSequenced, false);
            LogFull(Format("Sending generic state update, broadcast %s, view ID '%s'\n", broadcastText, view.viewID.ToString().c_str()));
            // Moved on only when an update was packed with changes, so it stays in step with what
            // the receivers hold.
            if (delta)
                view.lastState = newState;
        }
    }
    if (!initials.empty())
    {
        // In delta mode an initial state is compared with an empty one, so
        // every value carries its change bit.
        const dynamic_array<uint8_t> none(kMemNetwork);
        dynamic_array<uint8_t> recorded(kMemNetwork);
        PackState(view, stream, delta ? &recorded : nullptr, delta ? &none : nullptr, kNetworkMessageInitialState);
        SendPackedState(stream, initials, kPeerReliableOrdered, true);
        LogFull(Format("Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcastText, view.viewID.ToString().c_str()));
        if (delta)
            view.lastState = recorded;
    }
}

// Reads the message from m_Packet, which for a relayed client is the unwrapped packet
// HandleRelayedMessage put there. The checks below must all pass before the observed object is
// touched.
void NetworkManager::ReceiveState(const SystemAddress& sender)
{
    BitStream stream(m_Packet->data.data(), m_Packet->data.size());
    TarvoEngine::NetworkMessageInfo info;
    uint8_t id = 0;
    stream.Read(id);
    if (id == kPeerMessageTimestamp)
    {
        uint64_t time = 0;
        // The time on the wire is divided by 1000, so 12500 becomes 12.5; -1 marks a time that
        // could not be read.
        info.timestamp = stream.Read(time) ? double(time) / 1000.0 : -1.0;
        stream.Read(id);
    }
    NetworkViewID viewID;
    if (!viewID.Read(stream))
    {
        LogError(Format("Received a state update without a view ID from %s.", sender.ToString().c_str()));
        return;
    }
    info.sender.index = GetPlayerIDFromAddress(sender);
    info.viewID = ScriptViewID(viewID);
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        LogError(Format("Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str()));
        return;
    }
    const NetworkPlayerRecord* player = GetPlayerRecord(sender);
    // The null test must come first, and the group range before the shift. The mask is that of the
    // sender's record, so group 3 needs bit 0x8 set there.
    if (player == nullptr || view->group < 0 || view->group >= 32 || (player->receiveGroups & (1u << view->group)) == 0)
    {
        LogInfo(Format("Received state update for view '%s' and ignored it because the channel %d is disabled.\n", viewID.ToString().c_str(),
            view->group));
        return;
    }
    // On a client, a view of the server's has owner IP 0 and a view of its own has its own
    // address, so a nonzero IP means the client is the source of this state.
    if (m_PeerType == kNetworkClient && view->ownerAddress.ip != 0)
    {
        LogError(core::string("State update for an object this players owns has been received. Packet was ignored."));
        return;
    }
    if (m_PeerType == kNetworkClient && sender != m_ServerAddress)
    {
        LogError(Format("State update was received from someone else than the server. Packet was ignored. Sender was %s", sender.ToString().c_str()));
        return;
    }
    // A server takes a view's state from its owner only.
    if (m_PeerType == kNetworkServer && sender != view->ownerAddress)
    {
        LogError(Format("State update for view '%s' was received from %s, which does not own it. Packet was ignored.", viewID.ToString().c_str(),
            sender.ToString().c_str()));
        return;
    }
    // The stream now stands just behind the view ID, where the packed state begins.
    UnpackState(*view, stream, info, id);
}

void NetworkManager::UnpackState(NetworkView& view, BitStream& stream, const TarvoEngine::NetworkMessageInfo& info, uint8_t id)
{
    const bool delta = DeltaMode(view);
    if (id == kNetworkMessageInitialState)
    {
        view.initialStateReceived = true;
        // The sender packed the initial state against an empty one, so the receiver has to start
        // from an empty one as well.
        view.lastState.clear();
    }
    else if (delta && !view.initialStateReceived)
    {
        // A delta cannot be applied without the state it builds on. Outside delta mode updates are
        // accepted even if no initial state came first.
        LogError(Format("Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
            view.viewID.ToString().c_str()));
        return;
    }
    Object* observed = PPtr<Object>(view.observedID);
    if (observed == nullptr)
    {
        LogError(core::string("Receiving state for an object whose network view exists but the observed object no longer exists"));
        return;
    }
    dynamic_array<uint8_t> newState(kMemNetwork);
    newState.reserve(view.lastState.size());
    // The same packer type as in PackState, here set to read: lastState supplies the values that
    // did not change, and newState collects the full result.
    DeltaStatePacker packer(stream, true, delta ? &view.lastState : nullptr, delta ? &newState : nullptr);
    if (!SerializeObservedState(*observed, packer, info))
    {
        LogError(core::string("Network View synchronization error. Received packet but the observed class is not supported as a synchronization type"));
        return;
    }
    LogFull(Format("Received state update for view ID %s\n", view.viewID.ToString().c_str()));
    // Replaced only after the state was read; the early returns above do not store a new one.
    if (delta)
        view.lastState = newState;
}

bool NetworkManager::IsInScope(NetworkView& view, int32_t slot)
{
    if (slot < 0)
        return false;
    // A slot within the vector has a recorded answer, true or false, and that answer stands.
    if (size_t(slot) < view.scope.size())
        return view.scope[size_t(slot)];
    // A slot beyond the end counts as in scope and is recorded as such, so the first question
    // about a player also answers it.
    SetScope(view, slot, true);
    return true;
}

void NetworkManager::SetScope(NetworkView& view, int32_t slot, bool inScope)
{
    if (slot < 0)
        return;
    // Worked out before the resize, since the log line below still needs to know whether the slot
    // was new.
    const bool grown = size_t(slot) >= view.scope.size();
    // Slots added in between become false: with size 1 and slot 2 the vector grows to 3, slot 1 is
    // out of scope and slot 2 takes the value passed in.
    if (grown)
        view.scope.resize(size_t(slot) + 1, false);
    view.scope[size_t(slot)] = inScope;
    LogInfo(Format("%s index %d is now %s scope for %s", grown ? "New scope" : "Scope", slot, inScope ? "in" : "out of", view.viewID.ToString().c_str()));
}

void NetworkManager::SetInitialStateSent(NetworkView& view, int32_t slot, bool sent)
{
    if (slot < 0)
        return;
    if (size_t(slot) < view.initialStateSent.size())
    {
        view.initialStateSent[size_t(slot)] = sent;
        LogInfo(Format("Initial state being sent to index %d", slot));
        return;
    }
    // A slot beyond the end already counts as not sent, so clearing it needs no growth.
    if (!sent)
        return;
    // Any slots added in between are false, so their players still get an initial state first.
    view.initialStateSent.resize(size_t(slot) + 1, false);
    view.initialStateSent[size_t(slot)] = true;
}
