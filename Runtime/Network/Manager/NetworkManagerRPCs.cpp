// The server's relay of calls between clients, the buffer of calls replayed
// to players who connect later, and its removal by player, view and group,
// also on a client's command (message 130).
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"

namespace
{
const uint8_t kRPCChannel = 0;

// A view ID of all zero stands for every view.
bool ViewMatches(const NetworkViewID& wanted, const NetworkViewID& entry)
{
    // All three fields have to be zero. Because isScene is tested too, a scene view with number 0
    // and prefix 0 is not taken for the wildcard.
    return (wanted.levelPrefix == 0 && wanted.id == 0 && wanted.isScene == 0) || wanted == entry;
}

// The range is tested before the shift, which is undefined for a negative count or one of 32 and
// more. Mask 0x2 accepts group 1 only; a group outside 0 to 31 matches no mask, not even a full
// one.
bool GroupInMask(int32_t group, uint32_t mask) { return group >= 0 && group < 32 && (mask & (1u << group)) != 0; }
} // namespace

// Does not test groups or whether the player is disconnected; SendRPCToOthers does that before it
// calls here. SendToPlayer then chooses between the direct way and the proxy.
bool NetworkManager::SendRPCToPlayer(const char* name, const BitStream& arguments, const NetworkPlayerRecord& player, const uint64_t* timestamp)
{
    BitStream call;
    PeerInterface::WriteRPC(call, name, arguments, timestamp);
    return SendToPlayer(call, player, kPeerReliableOrdered);
}

void NetworkManager::SendRPCToOthers(const char* name, const BitStream& arguments, const SystemAddress& except, const uint64_t* timestamp, int32_t group)
{
    for (const NetworkPlayerRecord& player : m_Players)
    {
        // An empty except address leaves nobody out.
        if (player.address == except || player.disconnected || !IsSendGroupEnabled(player.address, group))
            continue;
        if (!SendRPCToPlayer(name, arguments, player, timestamp))
            LogError(Format(player.relayed ? "Couldn't send RPC function '%s' through proxy\n" : "Couldn't send RPC function '%s'\n", name));
    }
}

void NetworkManager::AddRPCToBuffer(const char* name, int32_t playerID, const NetworkViewID& viewID, int32_t group, const BitStream& arguments)
{
    size_t calls = 0;
    // The sum starts with the new call's own size, so it is the total the player would have
    // afterwards, and a total equal to the limit still passes. The count covers only calls already
    // buffered, hence the >= below.
    size_t bytes = arguments.GetNumberOfBytesUsed();
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (entry.playerID == playerID)
        {
            ++calls;
            bytes += entry.arguments.GetNumberOfBytesUsed();
        }
    if (calls >= kMaxBufferedRPCsPerPlayer || bytes > kMaxBufferedBytesPerPlayer)
    {
        LogError(Format("Refused to buffer RPC '%s' of player %d: a player may have at most %zu buffered calls of %zu bytes.", name, playerID,
            kMaxBufferedRPCsPerPlayer, kMaxBufferedBytesPerPlayer));
        return;
    }
    BufferedRPC& entry = m_RPCBuffer.emplace_back();
    entry.name = core::string(name);
    entry.viewID = viewID;
    entry.playerID = playerID;
    entry.group = group;
    entry.arguments.Write(arguments);
    LogInfo(Format("Added RPC '%s' to buffer.", name));
}

void NetworkManager::RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group, uint64_t timestamp, const SystemAddress& sender,
    const BitStream& arguments)
{
    LogFull(Format("Relay RPC - name: %s - mode %d - sender %s", name, mode & 3, sender.ToString().c_str()));
    if (m_PeerType != kNetworkServer)
        return;
    // The low two bits choose whether the others get the call, and the bit of value 4 asks for
    // buffering. Mode 5 = 4 + 1 does both, mode 4 only buffers, and modes 0 and 3 do neither.
    if (mode == 1 || mode == 2 || mode == 5 || mode == 6)
        SendRPCToOthers(name, arguments, sender, &timestamp, group);
    // The call is filed under the sender's player ID, which both the limits per player and
    // RemoveRPCs go by.
    if ((mode & 4) != 0)
        AddRPCToBuffer(name, GetPlayerIDFromAddress(sender), viewID, group, arguments);
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    // An entry keeps no timestamp, so all replayed calls carry the time of the replay. The buffer
    // is walked from the front, which replays the calls in the order they were added.
    const uint64_t now = PeerInterface::GetTime();
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (!SendRPCToPlayer(entry.name.c_str(), entry.arguments, player, &now))
            LogError(core::string(player.relayed ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client"));
}

void NetworkManager::RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client changes nothing locally: it sends the command to the server and returns.
    // ReadRemoveRPCs reads the fields in the order written here, so the two have to change
    // together.
    if (m_PeerType == kNetworkClient)
    {
        BitStream command;
        command.Write(uint8_t(kNetworkMessageRemoveRPCs));
        command.Write(playerID);
        viewID.Write(command);
        command.Write(groupMask);
        if (m_Peer.Send(command, kPeerReliableOrdered, kRPCChannel, m_ServerAddress, false))
            LogInfo(core::string("Sent remove RPCs player command to server"));
        else
            LogError(core::string("Failed to send remove RPCs command to network"));
        return;
    }
    int32_t removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        // An entry is kept as soon as one of the three filters fails; player -1 stands for every
        // player.
        if (!GroupInMask(it->group, groupMask) || (playerID != -1 && playerID != it->playerID) || !ViewMatches(viewID, it->viewID))
        {
            ++it;
            continue;
        }
        // Logged before the erase, which invalidates the iterator.
        LogInfo(Format("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->name.c_str(), it->viewID.ToString().c_str(),
            it->playerID, it->group));
        // erase returns the entry after the removed one, so the loop must not advance again here.
        it = m_RPCBuffer.erase(it);
        ++removed;
    }
    LogInfo(Format("%d RPC function were removed with RemoveRPC", removed));
}

void NetworkManager::ReadRemoveRPCs()
{
    BitStream command(m_Packet->data.data(), m_Packet->data.size());
    uint8_t id = 0;
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    command.Read(id);
    if (!command.Read(playerID) || !viewID.Read(command) || !command.Read(groupMask))
    {
        LogError(Format("Received a malformed remove-RPCs command from %s.", SenderText().c_str()));
        return;
    }
    // A client removes its own calls only, whatever player it names.
    const int32_t sender = GetPlayerIDFromAddress(m_Packet->address);
    // The test for -1 also matters to the call below, where -1 as the player would remove the
    // calls of everyone.
    if (m_PeerType != kNetworkServer || sender == -1)
    {
        LogError(Format("Refused a remove-RPCs command from %s, which is not a connected player.", SenderText().c_str()));
        return;
    }
    RemoveRPCs(sender, viewID, groupMask);
}
