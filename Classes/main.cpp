// The player program: the shell over the player's start-up and shutdown,
// with the script bridge and the engine's and the game's script images.
#include <cstdio>
#include "Classes/StartupTimes.h"
#include "Classes/TarvoPlayerEntry.h"
#include "Platform/CrashReport/CrashCapture.h"
#include "Platform/Host/UserFolders.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
// The script images join when the classes register: the shell has started
// the script runtime by then.
void RegisterLibraryClassesAndScriptImages()
{
    RegisterLibraryClasses();
    if (RegisterScriptImages() != 0)
        printf("a script image refused some of its classes\n");
    MarkStartupPhaseEnd(kStartupClasses);
}
}

int main(int argc, char** argv)
{
    // Before anything else, so a crash anywhere leaves its report.
    InstallCrashCapture(GetCachesPath());
    // Every library's classes, modules and internal calls are named before
    // the engine starts.
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryClassesAndScriptImages };
    SetRegistrationLists(&s_Lists);
    InstallScriptingBridge();
    // A window where there is a display; "-headless" or "-window" choose.
    SetDefaultHostBackEnd(HostBackEndForEnvironment());
    return RunTarvoPlayer(argc, argv, GetTarvoPlayerEntry());
}
