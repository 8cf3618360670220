#pragma once
// The native side of the script LayerMask's internal call: layer names to
// indices through the tag manager.

// Registers it; the start-up registration lists call it.
void RegisterLayerMaskBindings();
