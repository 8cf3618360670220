/*
 * Writes and reads the bit layout of the database's tables and values, and builds the client's
 * three requests. QueryTable, UpdateRow and RemoveRow each start with WriteHeader, add their own
 * fields and pass the stream to SendRequest, which queues it on the peer. WriteDatabaseValue
 * serves both row updates and whole tables, and ReadValue mirrors it for ReadDatabaseTable, so a
 * change of layout has to be made in both.
 */
#include "Runtime/Network/Peer/LightweightDatabase.h"

#include "Runtime/Network/Peer/PeerInterface.h"

namespace
{
constexpr uint8_t kQueryTable = 75;
constexpr uint8_t kUpdateRow = 76;
constexpr uint8_t kRemoveRow = 77;
constexpr uint8_t kUpdateMode = 1;

void WriteHeader(BitStream& stream, uint8_t id, const core::string& table, bool withVersion)
{
    stream.Write(id);
    if (withVersion)
        stream.WriteBytes(LightweightDatabaseClient::kVersion, sizeof(LightweightDatabaseClient::kVersion));
    // Names are cut to 32 characters, so two that differ only after that name the same table.
    stream.WriteString(table.substr(0, LightweightDatabaseClient::kMaxTableName));
    // No password follows.
    stream.Write(false);
}

bool SendRequest(PeerInterface& peer, const BitStream& request, const SystemAddress& server)
{
    // True means the peer queued the request, not that the server got it. Send copies the bytes,
    // so the caller's stream may end right after.
    return peer.Send(request, kPeerReliableOrdered, 0, server, false);
}

bool ReadValue(BitStream& stream, DatabaseCellType type, DatabaseCell& cell)
{
    cell.present = true;
    switch (type)
    {
        case kDatabaseNumber: return stream.Read(cell.number);
        case kDatabaseText: return stream.ReadString(cell.text);
        case kDatabaseRaw:
        {
            uint32_t count = 0;
            // The count is checked before the buffer grows: with 20 bits unread, a count of 3
            // fails as 20 / 8 is 2.
            if (!stream.Read(count) || count > kMaxDatabaseRawBytes || count > stream.GetNumberOfUnreadBits() / 8)
                return false;
            cell.raw.resize_uninitialized(count);
            return stream.ReadBytes(cell.raw.data(), count);
        }
    }
    return false;
}
} // namespace

// Writes neither the type nor a present bit; the caller writes those first, as a reader needs them
// to know what follows.
void WriteDatabaseValue(BitStream& stream, DatabaseCellType type, const DatabaseCell& cell)
{
    switch (type)
    {
        case kDatabaseNumber: stream.Write(cell.number); break;
        case kDatabaseText: stream.WriteString(cell.text); break;
        case kDatabaseRaw:
            stream.Write(uint32_t(cell.raw.size()));
            stream.WriteBytes(cell.raw.data(), cell.raw.size());
            break;
    }
}

void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table)
{
    stream.Write(uint16_t(table.columns.size()));
    for (const DatabaseColumn& column : table.columns)
    {
        stream.WriteString(column.name);
        stream.Write(uint8_t(column.type));
    }
    stream.Write(uint32_t(table.rows.size()));
    for (const DatabaseRow& row : table.rows)
    {
        stream.Write(row.rowID);
        for (size_t i = 0; i < table.columns.size(); ++i)
        {
            // A row may hold fewer cells than the table has columns: one present cell under three
            // columns gives a 1 bit and its value, then two 0 bits.
            const bool present = i < row.cells.size() && row.cells[i].present;
            stream.Write(present);
            if (present)
                WriteDatabaseValue(stream, table.columns[i].type, row.cells[i]);
        }
    }
}

// After a false return the table may hold what was read up to the failure.
bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table)
{
    table = DatabaseTable();
    uint16_t columns = 0;
    if (!stream.Read(columns) || columns > kMaxDatabaseColumns)
        return false;
    table.columns.resize(columns);
    for (DatabaseColumn& column : table.columns)
    {
        uint8_t type = 0;
        if (!stream.ReadString(column.name) || !stream.Read(type) || type > kDatabaseRaw)
            return false;
        column.type = DatabaseCellType(type);
    }
    uint32_t rows = 0;
    // Each row takes its ID's 32 bits and a bit per column at least.
    if (!stream.Read(rows) || rows > stream.GetNumberOfUnreadBits() / (32 + columns))
        return false;
    // The check above ties this allocation to the message's size: with 2 columns and 100 bits
    // unread, at most 100 / 34 = 2 rows pass.
    table.rows.resize(rows);
    for (DatabaseRow& row : table.rows)
    {
        if (!stream.Read(row.rowID))
            return false;
        row.cells.resize(columns);
        for (uint16_t i = 0; i < columns; ++i)
        {
            bool present = false;
            if (!stream.Read(present) || (present && !ReadValue(stream, table.columns[i].type, row.cells[i])))
                return false;
        }
    }
    return true;
}

bool LightweightDatabaseClient::QueryTable(PeerInterface& peer, const core::string& table, const SystemAddress& server)
{
    BitStream request;
    WriteHeader(request, kQueryTable, table, true);
    // No column names, filters or row IDs: every row, whole.
    for (int i = 0; i < 3; ++i)
        request.Write(uint8_t(0));
    return SendRequest(peer, request, server);
}

bool LightweightDatabaseClient::UpdateRow(PeerInterface& peer, const core::string& table, const uint32_t* rowID, const std::vector<DatabaseCellUpdate>& cells,
    const SystemAddress& server)
{
    BitStream request;
    WriteHeader(request, kUpdateRow, table, true);
    request.Write(kUpdateMode);
    // The bit tells the server whether a row ID follows; a null rowID writes a 0 bit and goes
    // straight on to the cell count.
    request.Write(rowID != nullptr);
    if (rowID != nullptr)
        request.Write(*rowID);
    request.Write(uint8_t(cells.size()));
    for (const DatabaseCellUpdate& cell : cells)
    {
        request.WriteString(cell.column);
        request.Write(uint8_t(cell.type));
        WriteDatabaseValue(request, cell.type, cell.value);
    }
    return SendRequest(peer, request, server);
}

bool LightweightDatabaseClient::RemoveRow(PeerInterface& peer, const core::string& table, uint32_t rowID, const SystemAddress& server)
{
    BitStream request;
    WriteHeader(request, kRemoveRow, table, false);
    request.Write(rowID);
    return SendRequest(peer, request, server);
}
