#pragma once
// The argument check of bindings that take a playable handle.
struct PlayableHandle;

// True for a live handle, and for a null one when nullAllowed; otherwise
// raises into the calling script (and does not return): ArgumentException
// for a handle never created (version 0), ArgumentNullException for a null
// one, InvalidOperationException for one whose object was deleted.
bool CheckPlayableHandle(const PlayableHandle& handle, bool nullAllowed);
