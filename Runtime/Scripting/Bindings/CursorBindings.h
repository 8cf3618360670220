#pragma once
// The native side of the script Cursor's internal calls, over the screen
// manager.

// Registers them; the start-up registration lists call it.
void RegisterCursorBindings();
