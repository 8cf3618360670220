#pragma once
// Enters every script field's former names (FormerlySerializedAs) into the
// engine's field rename table under its class name, so that the safe
// reader finds data stored under an old name. Runs on the main thread
// before any load: the table is read without locks afterwards.
void RegisterScriptFieldRenames();
