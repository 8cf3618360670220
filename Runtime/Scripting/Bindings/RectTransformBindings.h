#pragma once
// The native side of the script RectTransform's internal calls over the
// engine's RectTransform; a null or destroyed receiver raises
// NullReferenceException.

// Registers them; the start-up registration lists call it.
void RegisterRectTransformBindings();
