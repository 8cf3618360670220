#pragma once
// The lock between collections (exclusive side) and access scopes of other
// threads (shared side).
#include "Runtime/Core/Threads/ReadWriteLock.h"

namespace ScriptSafepoint
{
    ReadWriteLock& Lock();
}
