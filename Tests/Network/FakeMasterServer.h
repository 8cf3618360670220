#pragma once
// A master server for the master-server client's tests, over the peer
// layer on 127.0.0.1, polled by the test. It keeps one table per game
// type: a row update without a row ID adds a row and answers 200 with its
// identifier, one with an ID replaces that row; a removal drops it; a
// query is answered with the table (78: the master server's four columns,
// then the host's eight as received and the GUID text before the comment),
// as a new table when it has none.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Network/Peer/LightweightDatabase.h"
#include "Runtime/Network/Peer/PeerInterface.h"

namespace NetworkTests
{
class FakeMasterServer
{
public:
    struct Row
    {
        uint32_t rowID = 0;
        SystemAddress from;
        std::vector<DatabaseCellUpdate> cells;
    };

    FakeMasterServer() { m_Peer.Startup(8, 0); }
    ~FakeMasterServer() { m_Peer.Shutdown(0); }
    SystemAddress Address() const { return m_Peer.GetInternalID(); }

    void Poll()
    {
        while (PeerPacket* packet = m_Peer.Receive())
        {
            if (!packet->data.empty())
                Handle(*packet);
            PeerInterface::DeallocatePacket(packet);
        }
    }

    std::map<std::string, std::vector<Row>> tables;
    int updates = 0;
    int removals = 0;

private:
    void Handle(const PeerPacket& packet)
    {
        BitStream in(packet.data.data(), packet.data.size());
        uint8_t id = 0;
        in.Read(id);
        if (id != 75 && id != 76 && id != 77)
            return;
        uint8_t version[3] = {};
        if (id != 77)
            in.ReadBytes(version, 3);
        core::string table;
        bool password = false;
        in.ReadString(table);
        in.Read(password);
        std::vector<Row>& rows = tables[table.c_str()];
        if (id == 75)
            Query(packet, rows);
        else if (id == 76)
            Update(packet, in, rows);
        else
        {
            uint32_t rowID = 0;
            in.Read(rowID);
            ++removals;
            for (auto it = rows.begin(); it != rows.end(); ++it)
                if (it->rowID == rowID)
                {
                    rows.erase(it);
                    break;
                }
        }
    }

    void Update(const PeerPacket& packet, BitStream& in, std::vector<Row>& rows)
    {
        ++updates;
        uint8_t mode = 0, count = 0;
        bool hasID = false;
        uint32_t rowID = 0;
        in.Read(mode);
        in.Read(hasID);
        if (hasID)
            in.Read(rowID);
        in.Read(count);
        Row row;
        row.from = packet.address;
        for (uint8_t i = 0; i < count; ++i)
        {
            DatabaseCellUpdate cell;
            uint8_t type = 0;
            in.ReadString(cell.column);
            in.Read(type);
            cell.type = DatabaseCellType(type);
            cell.value.present = true;
            if (type == kDatabaseNumber)
                in.Read(cell.value.number);
            else if (type == kDatabaseText)
                in.ReadString(cell.value.text);
            else
            {
                uint32_t bytes = 0;
                in.Read(bytes);
                cell.value.raw.resize_uninitialized(bytes);
                in.ReadBytes(cell.value.raw.data(), bytes);
            }
            row.cells.push_back(cell);
        }
        for (Row& existing : rows)
            if (hasID && existing.rowID == rowID)
            {
                row.rowID = rowID;
                existing = row;
                return;
            }
        row.rowID = m_NextRowID++;
        rows.push_back(row);
        BitStream identifier;
        identifier.Write(MasterServerInterface::kHostIdentifier);
        identifier.Write(row.rowID);
        m_Peer.Send(identifier, kPeerReliableOrdered, 0, packet.address, false);
    }

    void Query(const PeerPacket& packet, const std::vector<Row>& rows)
    {
        DatabaseTable table;
        for (const char* own : { "__SEC_ADDR", "__SEC_ID", "__SYSTEM_ID", "__LAST_PING" })
            table.columns.push_back({ core::string(own), kDatabaseNumber });
        const char* const names[] = { "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "GUID", "Comment" };
        const DatabaseCellType types[] = { kDatabaseNumber, kDatabaseText, kDatabaseNumber, kDatabaseNumber, kDatabaseNumber, kDatabaseRaw, kDatabaseNumber,
            kDatabaseText, kDatabaseText };
        for (size_t i = 0; i < 9; ++i)
            table.columns.push_back({ core::string(names[i]), types[i] });
        for (const Row& row : rows)
        {
            DatabaseRow out;
            out.rowID = row.rowID;
            out.cells.resize(table.columns.size());
            for (size_t i = 0; i < 4; ++i)
                out.cells[i].present = true;
            // The eight received cells fill columns 4 to 10 and 12; the
            // GUID is the row's.
            for (size_t i = 0; i < row.cells.size() && i < 8; ++i)
                out.cells[i < 7 ? 4 + i : 12] = row.cells[i].value;
            // A machine without an interface but loopback sends no
            // address; the fake lists one so that the row is kept.
            DatabaseCell& addresses = out.cells[9];
            if (addresses.raw.empty())
            {
                const char kStandIn[16] = "10.0.0.9";
                addresses.raw.resize_uninitialized(sizeof(kStandIn));
                std::memcpy(addresses.raw.data(), kStandIn, sizeof(kStandIn));
            }
            out.cells[11].present = true;
            out.cells[11].text = core::string("42");
            table.rows.push_back(out);
        }
        BitStream reply;
        reply.Write(MasterServerInterface::kQueryReply);
        WriteDatabaseTable(reply, table);
        m_Peer.Send(reply, kPeerReliableOrdered, 0, packet.address, false);
    }

    PeerInterface m_Peer;
    uint32_t m_NextRowID = 7;
};
} // namespace NetworkTests
