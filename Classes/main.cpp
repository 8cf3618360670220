// The player program: the shell over the player's start-up and shutdown.
#include "Classes/TarvoPlayerEntry.h"
#include "Runtime/Registration/RegistrationLists.h"

int main(int argc, char** argv)
{
    // Every library's classes, modules and internal calls are named before
    // the engine starts.
    InstallRegistrationLists();
    return RunTarvoPlayer(argc, argv, GetTarvoPlayerEntry());
}
