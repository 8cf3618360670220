#pragma once
// The web-request module: its start-up (libcurl's process-wide set-up, the
// transport's reports given to the shell, the coroutine wait for a yielded
// WWW, the player loop's web-request step) and cleanup (running
// script-driven transfers aborted, the bundle streams still listed
// released).
void RegisterNetworkModule();
void NetworkModuleInitialize();
void NetworkModuleCleanup();
// The game networking's classes: the network manager.
void RegisterNetworkClasses();
