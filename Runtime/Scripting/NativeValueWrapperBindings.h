#pragma once
// The internal calls that give the script wrappers of curves, gradients and
// rect offsets their native values ("Init") and free them ("Cleanup").
void RegisterNativeValueWrapperBindings();
