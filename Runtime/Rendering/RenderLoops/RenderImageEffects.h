#pragma once
// The image-effect steps of a camera's render: the opaque chain between the
// opaque and the transparent objects, the final chain after the loop.
struct RenderLoop;

// Runs one chain between its camera events; the chain's result becomes the
// camera's current render target, set up again for drawing.
void RenderImageEffects(RenderLoop& loop, bool opaque);
