#pragma once
// Engine version texts such as "2017.1.0b3": major.minor.revision, a release
// letter and a release number, parsed into five numbers and ordered field by
// field.
#include <cstdint>

// The engine's own version, a build setting. It is written into serialized
// files and must never compare lower than "5.0.0a1", the oldest version whose
// data this engine reads.
constexpr const char kEngineVersionString[] = "5.0.0f1";

class EngineVersion
{
public:
    enum ReleaseType : int32_t
    {
        kAlpha = 0,        // "a"
        kBeta = 1,         // "b"
        kFinal = 2,        // "f"
        kPatch = 3,        // "p"
        kExperimental = 4  // "x"
    };

    constexpr EngineVersion() = default;
    constexpr EngineVersion(int32_t major, int32_t minor, int32_t revision, int32_t releaseType, int32_t releaseNumber)
        : m_Major(major), m_Minor(minor), m_Revision(revision), m_ReleaseType(releaseType), m_ReleaseNumber(releaseNumber) {}
    // Parses text, ignoring where the parse stopped.
    explicit EngineVersion(const char* text) { Parse(text); }

    // Parts missing at the end of the text are 0 (release type final). An
    // "x" release letter ends the parse on the letter. Returns the first
    // character not consumed (trailing text is the caller's), or null after
    // logging the error; the fields then hold what was parsed so far.
    // Numbers longer than 32 bits clamp at INT32_MAX.
    const char* Parse(const char* text);

    friend bool operator<(const EngineVersion& a, const EngineVersion& b);

    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    int32_t m_ReleaseType = 0;
    int32_t m_ReleaseNumber = 0;
};

// kEngineVersionString, parsed on the first call.
const EngineVersion& GetEngineVersion();
