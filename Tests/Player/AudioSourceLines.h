#pragma once
// The test build's lines of the sources playing in a frame, "audio source
// NAME distance D clock C frame F clip CLIP" (AudioSourceProbe.h), read back.
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"

// A source's line of the probe: "audio source NAME distance D clock C
// frame F clip CLIP".
struct PlayingLine
{
    std::string source;
    size_t clock = 0;
    int frame = 0;
    std::string clip;
};

inline std::vector<PlayingLine> PlayingLines(const std::string& output)
{
    std::vector<PlayingLine> lines;
    for (const std::string& line : LinesStartingWith(output, "audio source "))
    {
        const size_t distance = line.find(" distance ");
        const size_t clip = line.find(" clip ");
        PlayingLine parsed;
        double ignored = 0.0;
        if (distance == std::string::npos || clip == std::string::npos ||
            std::sscanf(line.c_str() + distance, " distance %lf clock %zu frame %d", &ignored, &parsed.clock, &parsed.frame) != 3)
            continue;
        parsed.source = line.substr(0, distance);
        parsed.clip = line.substr(clip + 6);
        lines.push_back(parsed);
    }
    return lines;
}

// The lines at which a source starts playing its clip: the first of each
// run of consecutive frames.
inline std::vector<PlayingLine> Onsets(const std::vector<PlayingLine>& lines)
{
    std::map<std::string, int> previous;
    std::vector<PlayingLine> onsets;
    for (const PlayingLine& line : lines)
    {
        const auto found = previous.find(line.source + "/" + line.clip);
        if (found == previous.end() || found->second + 1 != line.frame)
            onsets.push_back(line);
        previous[line.source + "/" + line.clip] = line.frame;
    }
    return onsets;
}
