#pragma once
// The native side of the script Application's, SystemInfo's and
// QualitySettings' internal calls, one registration per class.

// Register them; the start-up registration lists call them.
void RegisterApplicationBindings();
void RegisterSystemInfoBindings();
void RegisterQualitySettingsBindings();
