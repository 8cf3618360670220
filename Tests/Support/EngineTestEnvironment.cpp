#include "Tests/Support/EngineTestEnvironment.h"
#include "Runtime/Core/Threads/CurrentThread.h"

void StartEngineForTests()
{
    SetMainThreadID(GetCurrentThreadID());
}
