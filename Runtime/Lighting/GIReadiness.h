#pragma once
// Whether the real-time global illumination's lighting is ready: the GI
// module decides; without one lighting counts as ready.
bool IsGILightingReady();
