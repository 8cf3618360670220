#pragma once
// The start of the serialized-file fuzz entry and its seed writer: the
// engine as the fuzz tools start it, with the graphics module and the
// texture classes, so stored textures are produced and read as well.
void StartEngineWithTexturesForFuzzing();
