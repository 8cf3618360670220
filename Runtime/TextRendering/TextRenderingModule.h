#pragma once
// The text-rendering library's registrations, for the program's
// registration lists.

// Font, TextMesh and GUIText (before the UI classes).
void RegisterTextRenderingClasses();
// The module's initialise and cleanup: the text-rendering interface, the
// per-frame collection of idle text layouts, their release after every
// scene load and before the device goes, and the font textures' rebuild
// after a context loss.
void RegisterTextRenderingModule();
// The internal calls of the script Font.
void RegisterFontBindings();
// The internal calls of the script TextGenerator.
void RegisterTextGeneratorBindings();
// The internal calls of the script TextMesh.
void RegisterTextMeshBindings();
// The three internal calls of the script GUIText.
void RegisterGUITextBindings();
