#pragma once
// The game's script classes in "TarvoGame.dll", above the kits'. The
// registration lists of the program and the test start-ups call it; game
// code never includes it.
#include <cstdint>

// Registers the game's level classes; returns the number of refusals.
int32_t RegisterGameLevelClasses();
// Registers the game's actor classes and fills the level's neighbour slots
// they answer; returns the number of refusals.
int32_t RegisterGameActorClasses();
// Registers the front end's and the HUD's classes and fills the level's
// neighbour slots they answer; returns the number of refusals.
int32_t RegisterGameFrontEndClasses();
