// The player's entry. Runs the engine start-up that exists so far.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CommandLine.h"

int main(int argc, char** argv)
{
    SetMainThreadID(GetCurrentThreadID());
    SetupCommandLine(argc, const_cast<const char**>(argv));
    LogString("Tarvo player: engine core started; no data folder is loaded yet.");
    return 0;
}
