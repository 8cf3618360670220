// The player program: the shell over the player's start-up and shutdown.
#include "Classes/TarvoPlayerEntry.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Registration/RegistrationLists.h"

int main(int argc, char** argv)
{
    // Every library's classes, modules and internal calls are named before
    // the engine starts.
    InstallRegistrationLists();
    // A window where there is a display; "-headless" or "-window" choose.
    SetDefaultHostBackEnd(HostBackEndForEnvironment());
    return RunTarvoPlayer(argc, argv, GetTarvoPlayerEntry());
}
