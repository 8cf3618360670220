#pragma once
// The lightweight database the master server keeps (one table per game
// type, one row per host) as its client sees it: the cells of a row update
// and the table of a query reply, and the client plug-in that sends the
// requests. Every request starts with three protocol version bytes (but
// the row removal) and the table name; no password follows (a 0 bit).
//
// A cell: the column name (string), its type (uint8: 0 number, 1 text, 2
// raw bytes), then a number as a float64, a text as a string, or raw bytes
// as a uint32 count (at most kMaxRawBytes) and the bytes.
// A table: uint16 column count (at most kMaxColumns), each column's name
// and type; uint32 row count; each row a uint32 row ID, then for each
// column a bit set when the cell has a value, and the value as above.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/PeerPlugin.h"

enum DatabaseCellType : uint8_t
{
    kDatabaseNumber = 0,
    kDatabaseText = 1,
    kDatabaseRaw = 2
};

struct DatabaseCell
{
    bool present = false;
    double number = 0.0;
    core::string text;
    dynamic_array<uint8_t> raw{ kMemNetwork };
};

// A row update's cell: its column, type and value.
struct DatabaseCellUpdate
{
    core::string column;
    DatabaseCellType type = kDatabaseNumber;
    DatabaseCell value;
};

struct DatabaseColumn
{
    core::string name;
    DatabaseCellType type = kDatabaseNumber;
};

struct DatabaseRow
{
    uint32_t rowID = 0;
    // One per column, in column order.
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;
};

constexpr uint32_t kMaxDatabaseRawBytes = 4096;
constexpr uint16_t kMaxDatabaseColumns = 64;

void WriteDatabaseValue(BitStream& stream, DatabaseCellType type, const DatabaseCell& cell);
void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table);
// False for a table that does not parse: an unknown cell type, counts past
// their limits or the bits left.
bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table);

class LightweightDatabaseClient : public PeerPlugin
{
public:
    static constexpr uint8_t kVersion[3] = { 2, 0, 0 };
    // The longest table name a request carries.
    static constexpr size_t kMaxTableName = 32;

    // 75: every row of the table.
    bool QueryTable(PeerInterface& peer, const core::string& table, const SystemAddress& server);
    // 76: the cells of the row (a new row without a row ID).
    bool UpdateRow(PeerInterface& peer, const core::string& table, const uint32_t* rowID, const std::vector<DatabaseCellUpdate>& cells,
        const SystemAddress& server);
    // 77.
    bool RemoveRow(PeerInterface& peer, const core::string& table, uint32_t rowID, const SystemAddress& server);
    // The replies (78, 79, 80) are the game's.
    bool OnReceive(PeerInterface&, PeerPacket&) override { return false; }
};
