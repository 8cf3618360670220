#pragma once
// The popup probe's logged screen rectangles, read back from the player's
// output.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"

// A screen rectangle in pixels from the bottom left.
struct PopupRect
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// The popup probe's rectangles logged for the frame; false when a line of
// the frame does not read.
inline bool ReadPopupRects(const std::string& output, int frame, std::vector<PopupRect>& rects)
{
    for (const std::string& line : LinesStartingWith(output, "popup " + std::to_string(frame) + " rect "))
    {
        if (line == "none")
            continue;
        char texts[4][16] = {};
        if (sscanf(line.c_str(), "%15s %15s %15s %15s", texts[0], texts[1], texts[2], texts[3]) != 4)
            return false;
        float values[4] = {};
        for (int32_t k = 0; k < 4; ++k)
        {
            char* end = nullptr;
            const uint32_t bits = uint32_t(strtoul(texts[k], &end, 16));
            if (strlen(texts[k]) != 8 || *end != '\0')
                return false;
            values[k] = std::bit_cast<float>(bits);
        }
        rects.push_back({ values[0], values[1], values[2], values[3] });
    }
    return true;
}

