// The host's row as the master server keeps it: NAT, game name, connected
// players, player limit, password protection, the internal IPv4 addresses
// (16-byte slots of dotted text), port and comment; rebuilt only when a
// value changed since it was last sent.
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"

namespace
{
const char* const kColumnNames[MasterServerInterface::kHostCellCount] = { "NAT", "Game name", "Connected players", "Player limit", "Password protected",
    "IP address", "Port", "Comment" };
const DatabaseCellType kColumnTypes[MasterServerInterface::kHostCellCount] = { kDatabaseNumber, kDatabaseText, kDatabaseNumber, kDatabaseNumber,
    kDatabaseNumber, kDatabaseRaw, kDatabaseNumber, kDatabaseText };

// The up interfaces' IPv4 addresses but loopback's, 16 bytes each.
dynamic_array<uint8_t> InternalAddresses()
{
    dynamic_array<uint8_t> slots(kMemNetwork);
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        ErrorString("Error getting interface addresses");
        return slots;
    }
    size_t count = 0;
    for (const ifaddrs* entry = interfaces; entry != nullptr && count < MasterServerInterface::kMaxAddresses; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text)) == nullptr)
        {
            ErrorString(Format("%s: inet_ntop failed!\n", entry->ifa_name).c_str());
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") == 0)
            continue;
        const size_t at = slots.size();
        slots.resize_initialized(at + MasterServerInterface::kAddressSlotBytes, 0);
        std::memcpy(slots.data() + at, text, std::strlen(text));
        ++count;
    }
    freeifaddrs(interfaces);
    return slots;
}

bool SameBytes(const dynamic_array<uint8_t>& a, const dynamic_array<uint8_t>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}
} // namespace

bool MasterServerInterface::UpdateHostCells()
{
    NetworkManager& network = *GetNetworkManagerPtr();
    const int32_t own = m_DedicatedServer ? 0 : 1;
    DatabaseCell values[kHostCellCount];
    values[0].number = network.IsNatPunchthroughAttached() ? 1 : 0;
    values[1].text = m_GameName;
    values[2].number = double(network.GetPlayers().size()) + own;
    values[3].number = double(network.GetMaxConnections()) + own;
    values[4].number = network.GetPeer().HasIncomingPassword() ? 1 : 0;
    values[5].raw = InternalAddresses();
    values[6].number = network.GetPeer().GetInternalID().port;
    values[7].text = m_Comment;
    if (values[5].raw.empty())
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    bool changed = m_Cells.size() != kHostCellCount;
    for (size_t i = 0; i < kHostCellCount && !changed; ++i)
    {
        const DatabaseCell& sent = m_Cells[i].value;
        changed = sent.number != values[i].number || sent.text != values[i].text || !SameBytes(sent.raw, values[i].raw);
    }
    if (!changed)
        return false;
    m_Cells.resize(kHostCellCount);
    for (size_t i = 0; i < kHostCellCount; ++i)
    {
        m_Cells[i].column = core::string(kColumnNames[i]);
        m_Cells[i].type = kColumnTypes[i];
        m_Cells[i].value = values[i];
        m_Cells[i].value.present = true;
    }
    return true;
}
