#pragma once
// Interned shader property names. Every shader property, global shader
// parameter and builtin parameter is compared and stored as one 32-bit id:
//   -1                       no name ("<noninit>")
//   top bits 00              index into the process-wide name list; 0 is ""
//   top bits 01 / 10 / 11    builtin vector / matrix / texture i (low 30 bits)
// The name table is process-wide, grows when something new is named, is
// never pruned and is shared by all threads.
#include <cstdint>

namespace Varnith
{
struct FastPropertyName
{
    enum : uint32_t
    {
        kKindMask = 0xC0000000u,
        kBuiltinVectorBits = 0x40000000u,
        kBuiltinMatrixBits = 0x80000000u,
        kBuiltinTextureBits = 0xC0000000u,
        kIndexMask = 0x3FFFFFFFu
    };

    constexpr FastPropertyName() : index(-1) {}
    constexpr explicit FastPropertyName(int32_t id) : index(id) {}

    // Interns the name and stores its id here. Before the table exists (static
    // initialisers) the slot and the name pointer are queued instead, and the
    // slot receives its id when the engine starts: the name must stay valid
    // until then (static names are literals). Later the text is copied.
    void Init(const char* name);

    // The text of the id; never null, valid until shut-down. A builtin id reads
    // back the fixed array's name, never an alias.
    const char* GetName() const;

    // zlib's CRC-32 of the name's bytes, masked to 28 bits (callers keep flags
    // in the top four).
    static uint32_t HashName(const char* name);

    // -1, then the id of an interned name of that hash (the last in strcmp
    // order when several share it). Walks the whole table: set-up use only.
    void FindByHash(uint32_t hash);

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }

    int32_t index;
};

// A local slot set to -1, interned, returned.
int32_t MakeFastPropertyName(const char* name);
}

// Engine start and shut-down of the name table (init callbacks of order 0).
// Start builds the builtin parameter tables, the name map and list, interns
// "" as id 0, then every queued name in queue order. Shut-down frees the
// texts, the table, then the builtin tables.
void InitFastPropertyNames(void* userData = nullptr);
void CleanupFastPropertyNames(void* userData = nullptr);
