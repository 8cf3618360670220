#include "Runtime/Audio/mixer/InternalUnits.h"
#include <cstring>

namespace
{
    AudioEffectParameterDefinition DuckParameter(const char* name, const char* unit, const char* description, float min, float max, float defaultValue, float displayScale, float displayExponent)
    {
        AudioEffectParameterDefinition parameter{};
        std::strncpy(parameter.name, name, sizeof(parameter.name) - 1);
        std::strncpy(parameter.unit, unit, sizeof(parameter.unit) - 1);
        parameter.description = description;
        parameter.min = min;
        parameter.max = max;
        parameter.defaultValue = defaultValue;
        parameter.displayScale = displayScale;
        parameter.displayExponent = displayExponent;
        return parameter;
    }

    AudioEffectParameterDefinition s_DuckParameters[kDuckParameterCount] = {
        DuckParameter("Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, 1.0f, 1.0f),
        DuckParameter("Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f),
        DuckParameter("Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f),
        DuckParameter("Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f),
        DuckParameter("Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f),
        DuckParameter("Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f),
        DuckParameter("Sidechain Mix", "%", "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f, 1.0f, 1.0f, 100.0f, 1.0f),
    };

    AudioEffectDefinition Definition(const char* name, uint64_t flags, AudioEffectProcessCallback process)
    {
        AudioEffectDefinition definition{};
        definition.structSize = kAudioEffectDefinitionSize;
        definition.parameterStructSize = kAudioEffectParameterDefinitionSize;
        definition.flags = flags;
        std::strncpy(definition.name, name, sizeof(definition.name) - 1);
        definition.process = process;
        return definition;
    }

    AudioEffectDefinition DuckVolumeDefinition()
    {
        AudioEffectDefinition definition = Definition("Duck Volume", kAudioEffectIsSideChainTarget, InternalUnitCallbacks::ProcessDuckVolume);
        definition.numParameters = kDuckParameterCount;
        definition.parameterDefinitions = s_DuckParameters;
        definition.create = InternalUnitCallbacks::CreateDuckVolume;
        definition.release = InternalUnitCallbacks::ReleaseDuckVolume;
        definition.setFloatParameter = InternalUnitCallbacks::SetDuckVolumeParameter;
        definition.getFloatBuffer = InternalUnitCallbacks::GetDuckVolumeBuffer;
        return definition;
    }
}

const AudioEffectDefinition& GetInternalUnitDefinition(InternalUnit unit)
{
    static const AudioEffectDefinition s_Definitions[] = {
        DuckVolumeDefinition(),
        Definition("Receive", kAudioEffectIsSideChainTarget, InternalUnitCallbacks::ProcessReceive),
        Definition("Send", 0, InternalUnitCallbacks::ProcessSend),
        Definition("EmbeddedFader", 0, InternalUnitCallbacks::ProcessFader),
        Definition("VUFader", 0, InternalUnitCallbacks::ProcessFader),
    };
    return s_Definitions[int(unit)];
}
