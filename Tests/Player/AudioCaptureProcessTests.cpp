// The player's headless sound: the audio kit started from the data's audio
// manager, mixed on the virtual clock and captured ("-capture-audio FILE")
// as a 32-bit float WAV file; with audio disabled in the data, no kit and no
// file.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Runtime/Audio/AudioManager.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/ScriptedTestLevel.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
    // Each test builds a data folder, runs the test build of the player on it as a child process,
    // and judges the run by its exit status, its printed lines and the WAV file beside the data
    // folder. The helpers turn those outputs into values: the file is read whole and its header
    // fields decoded by offset, and the game time is parsed from the closing line. The capture's
    // length is then held against that time, so sound and game clock must agree.
    void DisableAudio(Object& manager)
    {
        if (AudioManager* audio = dynamic_cast<AudioManager*>(&manager))
            audio->m_DisableAudio = true;
    }

    // Assembles a little-endian value byte by byte, so the host's byte order does not matter: 80
    // BB 00 00 gives 0xBB80, 48000. The caller must make sure that at + 3 is inside the vector.
    uint32_t U32(const std::vector<unsigned char>& bytes, size_t at)
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
    }

    // A file that cannot be opened gives an empty vector, which the caller's check for 44 bytes
    // turns into a failure.
    std::vector<unsigned char> ReadFile(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb"))
        {
            unsigned char buffer[65536];
            size_t got = 0;
            // The last read is usually short, so only the bytes it got are appended, not the
            // buffer's stale tail.
            while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                bytes.insert(bytes.end(), buffer, buffer + got);
            std::fclose(file);
        }
        return bytes;
    }

    // The game time of the closing line ("..., game time T s, ...").
    double ClosingGameTime(const std::string& output)
    {
        const std::vector<std::string> closing = LinesStartingWith(output, "Run ended ");
        // With no closing line, or several, the result is -1, which fails the caller's check for
        // more than one second.
        if (closing.size() != 1)
            return -1.0;
        const size_t at = closing[0].find("game time ");
        return at == std::string::npos ? -1.0 : std::atof(closing[0].c_str() + at + 10);
    }

    TEST(AudioCapture, AHeadlessRunMixesTheFramesOfItsGameTimeAndWritesThemAsFloatWav)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(0)));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 90, { "-capture-audio", file });
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(0, run.exitStatus) << run.output;
        const double gameTime = ClosingGameTime(run.output);
        ASSERT_GT(gameTime, 1.0) << run.output;

        const std::vector<unsigned char> wav = ReadFile(file);
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
        EXPECT_EQ(0, std::memcmp(wav.data() + 8, "WAVEfmt ", 8));
        // Two 16-bit fields share this word, the format tag in the low half and the channel count
        // in the high: 0x00020003 is float, stereo.
        EXPECT_EQ(3u, U32(wav, 20) & 0xFFFF) << "32-bit float";
        EXPECT_EQ(2u, U32(wav, 20) >> 16) << "stereo";
        EXPECT_EQ(48000u, U32(wav, 24));
        EXPECT_EQ(32u, U32(wav, 32) >> 16);
        EXPECT_EQ(0, std::memcmp(wav.data() + 36, "data", 4));
        const uint32_t dataBytes = U32(wav, 40);
        EXPECT_EQ(wav.size() - 44, dataBytes);
        // The RIFF size leaves out its own 8-byte chunk header: 44 + data - 8.
        EXPECT_EQ(U32(wav, 4), 36 + dataBytes);
        // Frames for the whole game time, as far as the closing line's
        // three decimals tell it.
        const double frames = double(dataBytes / 8);
        // A frame is two 4-byte samples, so 576000 bytes are 72000 frames or 1.5 s. The tolerance
        // is half of the last printed decimal.
        EXPECT_LE(std::fabs(frames / 48000.0 - gameTime), 0.0005) << frames << " frames for " << gameTime << " s";
        // Nothing plays yet: every sample is silence.
        for (size_t i = 44; i < wav.size(); ++i)
            ASSERT_EQ(0, wav[i]) << "byte " << i;
    }

    TEST(AudioCapture, WithAudioDisabledInTheDataNoKitRunsAndNoFileIsWritten)
    {
        PlayerBundle bundle;
        ScriptedBuild build;
        build.scenes.push_back(MakeScriptedTestLevel(0));
        build.configureManager = &DisableAudio;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
        const std::string file = bundle.DataFolder() + "/../run.wav";
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 10, { "-capture-audio", file });
        ASSERT_FALSE(run.timedOut) << run.output;
        // Asking for a capture while audio is disabled is no error: the run still ends with status
        // 0.
        EXPECT_EQ(0, run.exitStatus) << run.output;
        struct stat status;
        EXPECT_NE(0, stat(file.c_str(), &status)) << "the file opens once a kit runs";
    }

    TEST(AudioCapture, TheOptionWithoutAFileIsAUsageError)
    {
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(0)));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 3, { "-capture-audio" });
        EXPECT_EQ(2, run.exitStatus) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("The option -capture-audio needs the file to write the run's sound into: -capture-audio FILE.")) << run.output;
    }
}
