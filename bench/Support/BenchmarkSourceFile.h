#pragma once
// The patterned source file that the file-reading benchmarks read back: bytes
// that vary within and across 4 KB blocks, written to a fresh temporary file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Fills `bytes` with `size` patterned bytes and writes them to a new file made
// from `pathTemplate` (mkstemp form); its path goes to `path`.
inline bool WriteBenchmarkSourceFile(uint64_t size, const char* pathTemplate, std::vector<char>& bytes, std::string& path)
{
    bytes.resize(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + (i >> 12));
    std::string name = pathTemplate;
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    path = name;
    const bool written = write(fd, bytes.data(), size) == static_cast<ssize_t>(size);
    close(fd);
    return written;
}
