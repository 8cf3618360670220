#pragma once
// The native side of the script Screen: the screen manager's size, density
// and resolution requests; and the script Display's pointer position
// relative to a display (one display: always "as it is").

// Registers them; the start-up registration lists call it.
void RegisterScreenBindings();
