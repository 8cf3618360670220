/*
 * Holds one recursive mutex, made on first use, for as long as a BuildingLock lives, nested locks
 * included.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/GenericCorlibClass.h"

#include <mutex>

namespace
{
    std::recursive_mutex& BuildingMutex()
    {
        static std::recursive_mutex s_Mutex;
        return s_Mutex;
    }
}

namespace CorlibGenerics
{
    BuildingLock::BuildingLock() { BuildingMutex().lock(); }
    BuildingLock::~BuildingLock() { BuildingMutex().unlock(); }
}
