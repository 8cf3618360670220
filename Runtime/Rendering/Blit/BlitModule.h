#pragma once
// The blits' module callbacks: at engine clean-up the cached blit materials
// are forgotten.
void RegisterBlitModule();
