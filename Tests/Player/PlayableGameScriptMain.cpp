// TarvoPlayableGameScript <script file>: writes the whole game's input
// script with the statistics visit (PlayableGameScript.h) and prints the
// test build's arguments for it, then one "file frame" line per
// screenshot. For tools/screenshots.sh.
#include <cstdio>
#include <string>
#include "Tests/Player/PlayableGameScript.h"

int main(int argc, char** argv)
{
    using namespace PlayableGameScript;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <script file>\n", argv[0]);
        return 2;
    }
    FILE* file = std::fopen(argv[1], "w");
    const std::string script = InputScriptWithStatistics();
    if (file == nullptr || std::fputs(script.c_str(), file) < 0 || std::fclose(file) != 0)
    {
        std::fprintf(stderr, "The script could not be written to %s.\n", argv[1]);
        return 1;
    }
    std::printf("-frames %d -random-seed %s\n", kScreenshotsLastFrame, kSeed);
    for (const NamedFrame& shot : kScreenshots)
        std::printf("%s %d\n", shot.file, shot.frame);
    return 0;
}
