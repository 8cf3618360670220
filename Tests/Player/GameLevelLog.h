#pragma once
// Reading a child player's log: lines by their start, and the float
// positions the level probe writes as bit patterns.
#include <bit>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The lines of the output that start with the prefix, without it.
inline std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

inline size_t CountLinesStartingWith(const std::string& output, const std::string& prefix) { return LinesStartingWith(output, prefix).size(); }

inline bool HasLineStartingWith(const std::string& output, const std::string& prefix) { return CountLinesStartingWith(output, prefix) != 0; }

// Nothing but the engine registry's tolerated entries is reported.
inline bool OnlyToleratedErrors(const std::string& output)
{
    return CountLinesStartingWith(output, "logged error: ") == CountLinesStartingWith(output, "logged error: Unable to find ");
}

// "XXXXXXXX YYYYYYYY ZZZZZZZZ": the three floats of a probe's position;
// empty for anything else ("none").
inline std::vector<float> ProbedPosition(const std::string& bits)
{
    std::istringstream stream(bits);
    std::vector<float> position;
    for (std::string word; stream >> word;)
    {
        uint32_t value = 0;
        const std::from_chars_result end = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (end.ec != std::errc() || end.ptr != word.data() + word.size() || word.size() != 8)
            return {};
        position.push_back(std::bit_cast<float>(value));
    }
    return position;
}
