#pragma once
// The player's start-up, pause and shutdown behind the shell's seam, and the
// program that runs the shell over it.
class IPlayerEntry;

IPlayerEntry& GetTarvoPlayerEntry();

// Installs the entry, then runs the shell's program entry with the
// application controller; answers the exit status. The registration lists
// must be in place.
int RunTarvoPlayer(int argc, char** argv, IPlayerEntry& entry);
