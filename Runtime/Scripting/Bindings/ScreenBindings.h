#pragma once
// The native side of the script Screen: the screen manager's size, density
// and resolution requests.

// Registers them; the start-up registration lists call it.
void RegisterScreenBindings();
