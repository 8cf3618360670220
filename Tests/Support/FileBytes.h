#pragma once
// For tests and the test build: a whole file's bytes (empty when it cannot
// be read).
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        unsigned char buffer[65536];
        for (size_t got = 0; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
    }
    return bytes;
}
