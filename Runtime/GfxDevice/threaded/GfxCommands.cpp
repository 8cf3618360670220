/*
 * Expands GFX_COMMANDS into one static read-only table and exposes it two ways: whole with its
 * length, or by a linear scan that returns a pointer into it.
 */
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include <iterator>

namespace
{
const GfxCommandInfo kCommandTable[] = {
#define GFX_COMMAND_INFO(id, name, publish, record, size) { id, #name, publish, size },
    GFX_COMMANDS(GFX_COMMAND_INFO)
#undef GFX_COMMAND_INFO
};
}

const GfxCommandInfo* GetGfxCommandTable(int32_t& count)
{
    count = (int32_t)std::size(kCommandTable);
    return kCommandTable;
}

const GfxCommandInfo* FindGfxCommand(int32_t id)
{
    for (const GfxCommandInfo& info : kCommandTable)
        if (info.id == id)
            return &info;
    return nullptr;
}
