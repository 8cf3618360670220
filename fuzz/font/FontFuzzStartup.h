#pragma once
// The engine with the text-rendering classes registered (FreeType set up by
// the Font class), for the font fuzz entry and its seed writer.
void StartEngineWithFontsForFuzzing();
