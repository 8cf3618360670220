/*
 * Hands out the one process-wide table, created empty on first use.
 */
#include "Runtime/Plugins/StaticNativePluginTable.h"

StaticNativePluginTable& GetStaticNativePluginTable()
{
    static StaticNativePluginTable s_Table;
    return s_Table;
}
