// Runs a fuzz entry over saved inputs without libFuzzer: every file named on
// the command line, and every file inside a named folder, in name order. A
// missing folder is skipped (no crash inputs saved yet); a run that replays
// nothing fails, so a lost corpus is noticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
void Replay(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    const std::vector<uint8_t> input((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(input.data(), input.size());
}
}

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path argument(argv[i]);
        std::vector<std::filesystem::path> inputs;
        if (std::filesystem::is_directory(argument))
        {
            for (const auto& entry : std::filesystem::directory_iterator(argument))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    inputs.push_back(entry.path());
            std::sort(inputs.begin(), inputs.end());
        }
        else if (std::filesystem::is_regular_file(argument))
            inputs.push_back(argument);
        for (const std::filesystem::path& input : inputs)
        {
            Replay(input);
            ++replayed;
        }
    }
    printf("Replayed %zu inputs.\n", replayed);
    return replayed != 0 ? 0 : 1;
}
