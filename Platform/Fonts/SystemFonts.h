#pragma once
// Installed fonts: finds the file of a font family in a wished style.
//
// Matching runs through fontconfig. A matcher always answers with some
// font, so a match is accepted only when the asked family is among the
// matched font's families (compared as fontconfig compares them, without
// regard to case); any other answer is no match. The environment variable
// TARVO_FONT_DIRS (folders separated by ':') replaces the system's font
// folders and configuration, so tests see only the fonts they ship.
// Main thread only.
#include "Runtime/Core/Strings/CoreString.h"

struct SystemFontInfo
{
    core::string fontName;     // full name, e.g. "Liberation Sans Bold"
    core::string familyName;   // the matched family as asked
    core::string styleName;    // e.g. "Bold Italic"
    core::string path;
    bool bold = false;
    bool italic = false;
};

// The installed font of the family nearest to the wished weight and slant;
// every field empty and both flags false when the family is not installed
// or the name is not valid UTF-8.
SystemFontInfo LookupSystemFont(const char* family, bool bold, bool italic);

// Drops the loaded font configuration; the next lookup loads it again
// (reading TARVO_FONT_DIRS anew).
void ReleaseSystemFontConfiguration();
