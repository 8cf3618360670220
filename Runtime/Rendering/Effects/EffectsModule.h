#pragma once
// The camera effects' start-up registration: the cube-filter materials are
// forgotten at engine clean-up.
void RegisterEffectsModule();
