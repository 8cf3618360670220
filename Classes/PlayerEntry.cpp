/*
 * Holds the installed entry without owning it; the reference getter requires one installed.
 */
#include "Classes/PlayerEntry.h"

static IPlayerEntry* s_Entry = nullptr;

IPlayerEntry* GetPlayerEntryPtr()
{
    return s_Entry;
}

IPlayerEntry& GetPlayerEntry()
{
    return *s_Entry;
}

void SetPlayerEntry(IPlayerEntry* entry)
{
    s_Entry = entry;
}
