#pragma once
// The native side of the script Transform's internal calls: placement,
// parenting, children, change tracking and the space conversions, over the
// engine's Transform. Values cross as pointers to their native twins; a
// null or destroyed receiver raises NullReferenceException.

// Registers them; the start-up registration lists call it.
void RegisterTransformBindings();
