#pragma once
// The script pass state: the shader whose pass a script activated last and
// that pass's vertex channel mask (-1 after a failed activation, or when
// the shader is reloaded or destroyed). Scripts' pass activation writes it;
// immediate drawing reads it. Installed into the shader code while the
// camera module runs, so shader reloads can invalidate it.
struct ImmediatePassRecord;

ImmediatePassRecord& GetScriptPassState();
// Empties the record and hands it to the shader code; Remove takes it back.
void InstallScriptPassState();
void RemoveScriptPassState();
