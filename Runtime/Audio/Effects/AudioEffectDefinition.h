/*
 * Sets the binary contract between plugins and the bridge: callback signatures, flag bits and two
 * fixed-layout records, with static assertions that stop the build if an asserted offset or size
 * changes. A plugin fills in an AudioEffectDefinition, the registry wraps it, and the kit
 * callbacks later call through its function pointers with the unit's state. The asserted numbers
 * hold only where pointers are 8 bytes wide.
 */
#pragma once
// What an effect is made from: the fixed record native plugins (and the
// engine's own units) describe an effect with. Plugins build these records
// themselves, so every field keeps its offset; a null callback is allowed
// and a non-zero callback result is a failure.
#include <cstddef>
#include <cstdint>

struct AudioEffectState;

typedef int (*AudioEffectCallback)(AudioEffectState* state);
// length counts frames, not samples: the bridge takes a side-chain block to be length times
// inChannels floats.
typedef int (*AudioEffectProcessCallback)(AudioEffectState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels);
typedef int (*AudioEffectSetPositionCallback)(AudioEffectState* state, unsigned int position);
typedef int (*AudioEffectSetFloatParameterCallback)(AudioEffectState* state, int index, float value);
typedef int (*AudioEffectGetFloatParameterCallback)(AudioEffectState* state, int index, float* value, char* valueText);
typedef int (*AudioEffectGetFloatBufferCallback)(AudioEffectState* state, const char* name, float* buffer, int numSamples);

// The fields up to the end of the name take 64 bytes, then come nine pointers of 8 bytes: 64 + 72
// = 136.
constexpr uint32_t kAudioEffectDefinitionSize = 136;
constexpr uint32_t kAudioEffectParameterDefinitionSize = 64;
constexpr int kAudioEffectNameLength = 32;
constexpr int kAudioEffectParameterNameLength = 16;

enum AudioEffectDefinitionFlags : uint64_t
{
    // Carried over into the unit's state flags at creation, where Read checks it before clearing
    // the side-chain buffer.
    kAudioEffectIsSideChainTarget = 1u << 0,
    // Makes Create allocate spatializer data for the unit and CollectSpatializerEffects list the
    // entry.
    kAudioEffectIsSpatializer = 1u << 1,
};

struct AudioEffectParameterDefinition
{
    char name[kAudioEffectParameterNameLength];
    char unit[kAudioEffectParameterNameLength];
    const char* description;
    float min;
    float max;
    float defaultValue;
    float displayScale;
    float displayExponent;
    // Fills bytes 60 to 63, which 8-byte alignment would otherwise leave as padding.
    int32_t reserved;
};

struct AudioEffectDefinition
{
    uint32_t structSize;
    uint32_t parameterStructSize;
    // The plugin's business: the bridge passes them through unread.
    uint32_t apiVersion;
    uint32_t effectVersion;
    uint32_t channels;
    uint32_t numParameters;
    uint64_t flags;
    // The registry's key. Comparison stops at 32 characters, so a name filling the whole array
    // without a terminator is still read within bounds.
    char name[kAudioEffectNameLength];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setPosition;
    AudioEffectParameterDefinition* parameterDefinitions;
    AudioEffectSetFloatParameterCallback setFloatParameter;
    AudioEffectGetFloatParameterCallback getFloatParameter;
    AudioEffectGetFloatBufferCallback getFloatBuffer;
};

static_assert(sizeof(AudioEffectParameterDefinition) == kAudioEffectParameterDefinitionSize, "plugins lay parameter definitions out in 64 bytes");
static_assert(offsetof(AudioEffectParameterDefinition, unit) == 16 && offsetof(AudioEffectParameterDefinition, description) == 32
        && offsetof(AudioEffectParameterDefinition, min) == 40 && offsetof(AudioEffectParameterDefinition, max) == 44
        && offsetof(AudioEffectParameterDefinition, defaultValue) == 48 && offsetof(AudioEffectParameterDefinition, displayScale) == 52
        && offsetof(AudioEffectParameterDefinition, displayExponent) == 56,
    "parameter definition offsets");
static_assert(sizeof(AudioEffectDefinition) == kAudioEffectDefinitionSize, "plugins lay definitions out in 136 bytes");
// The name takes bytes 32 to 63, so create sits at 64 and each later pointer 8 bytes further on,
// up to getFloatBuffer at 128.
static_assert(offsetof(AudioEffectDefinition, numParameters) == 20 && offsetof(AudioEffectDefinition, flags) == 24
        && offsetof(AudioEffectDefinition, name) == 32 && offsetof(AudioEffectDefinition, create) == 64
        && offsetof(AudioEffectDefinition, release) == 72 && offsetof(AudioEffectDefinition, reset) == 80
        && offsetof(AudioEffectDefinition, process) == 88 && offsetof(AudioEffectDefinition, setPosition) == 96
        && offsetof(AudioEffectDefinition, parameterDefinitions) == 104 && offsetof(AudioEffectDefinition, setFloatParameter) == 112
        && offsetof(AudioEffectDefinition, getFloatParameter) == 120 && offsetof(AudioEffectDefinition, getFloatBuffer) == 128,
    "definition offsets");
