#pragma once
// The UI module's registrations, for the program's registration lists.

// Canvas, CanvasGroup and CanvasRenderer.
void RegisterUIClasses();
// The module's initialise, per-module and clean-up callbacks; the canvas
// class's own hooks do the module's work.
void RegisterUIModule();
// The internal calls of Canvas, CanvasGroup and CanvasRenderer, then
// RegisterRectTransformUtilityBindings.
void RegisterCanvasBindings();
// The internal calls of RectTransformUtility.
void RegisterRectTransformUtilityBindings();
