#pragma once
// What a control shows: text, tooltip and an image. The script's contents
// are converted into one of two shared records per call: one for the
// control itself, the second for a prefix label drawn beside it.
#include <cstdint>
#include "Runtime/Core/Strings/UTF16String.h"

struct GUIContentData
{
    GUIContentData() : text(nullptr), tooltip(nullptr) {}

    UTF16String text;
    UTF16String tooltip;
    // Texture instance id; 0 is none.
    int32_t image = 0;
};

GUIContentData& GetGUIContentRecord();
GUIContentData& GetGUIPrefixContentRecord();
