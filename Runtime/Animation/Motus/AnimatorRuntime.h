#pragma once
// Start-up and shutdown of the animator runtime's process-wide tables: the
// built-in binding names and the binding name table (whose CRC-32 table the
// compiler builds). Part of the animation module's initialisation, on the
// main thread before any animator binds.
namespace motus
{
void InitializeAnimatorRuntime();
void CleanupAnimatorRuntime();
}
