// Writes the movie container target's seeds into the folder given: small
// MP4 and MOV clips of the kinds the tests decode.
#include <cstdio>
#include <string>
#include "Tests/Support/VideoFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    VideoFixtureSpec mp4;
    mp4.width = 32;
    mp4.height = 16;
    mp4.frames = 6;
    // Copied after the size and frame count are set, so the other clips share them and change only
    // what differs.
    VideoFixtureSpec prores = mp4;
    prores.container = "mov";
    prores.videoCodec = "prores_ks";
    prores.audioChannels = 0;
    VideoFixtureSpec surround = mp4;
    surround.audioChannels = 6;
    const struct
    {
        const char* name;
        // A reference, so the specs above must outlive this table.
        const VideoFixtureSpec& spec;
    } seeds[] = {{"mpeg4-stereo.mp4", mp4}, {"prores4444.mov", prores}, {"mpeg4-six-channels.mp4", surround}};
    for (const auto& seed : seeds)
    {
        std::string error;
        const std::string bytes = MakeVideoFixture(seed.spec, error);
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        // Empty bytes mean the fixture could not be made: no file is created, and the message
        // below takes its text from error instead of "could not write". The first failure ends the
        // run with 1, leaving earlier seeds in place.
        FILE* file = bytes.empty() ? nullptr : fopen(path.c_str(), "wb");
        if (file == nullptr || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fclose(file) != 0)
        {
            fprintf(stderr, "%s: %s\n", seed.name, bytes.empty() ? error.c_str() : "could not write");
            return 1;
        }
    }
    return 0;
}
