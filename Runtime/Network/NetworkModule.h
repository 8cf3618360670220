#pragma once
// The web-request module: its start-up (libcurl's process-wide set-up, the
// transport's reports given to the shell, the player-loop step) and cleanup.
void RegisterNetworkModule();
void NetworkModuleInitialize();
void NetworkModuleCleanup();
