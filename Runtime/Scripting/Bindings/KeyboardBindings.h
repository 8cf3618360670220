#pragma once
// The native side of the script on-screen keyboard: the engine record each
// script keyboard owns, and the host's shared keyboard controller behind it.

// Registers them; the start-up registration lists call it.
void RegisterKeyboardBindings();
