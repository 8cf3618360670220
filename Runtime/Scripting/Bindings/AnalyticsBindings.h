#pragma once
// The native side of the custom analytics events' internal calls while this
// player has no analytics manager: a handler gets no analytics object, so
// every send answers 1 (not initialised) and nothing leaves the process; a
// custom event is still built (its name and its parameters' keys), so its
// adds answer as the event would.

// Registers them; the start-up registration lists call it.
void RegisterAnalyticsBindings();
