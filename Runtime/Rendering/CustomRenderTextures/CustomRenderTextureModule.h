#pragma once
// The custom render textures' module callbacks: the manager lives from the
// module's start to its clean-up, the textures module's frame step reaches
// its update, and a new graphics device resets it.
void RegisterCustomRenderTextureModule();
