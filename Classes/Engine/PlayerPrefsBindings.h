#pragma once
// The native side of the script PlayerPrefs' internal calls, over the
// player preferences. Registered by the start-up registration lists.
void RegisterPlayerPrefsBindings();
