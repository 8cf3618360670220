#pragma once
// The text-rendering library's registrations, for the program's
// registration lists.

// Font (before the UI classes).
void RegisterTextRenderingClasses();
// The internal calls of the script Font.
void RegisterFontBindings();
