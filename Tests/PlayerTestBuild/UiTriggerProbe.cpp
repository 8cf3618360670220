/*
 * Logs a clock line in every update and a line for each trigger call, both stamped with frame
 * count and unscaled time, so a trigger can be placed between clock lines.
 */
#include "Tests/PlayerTestBuild/UiTriggerProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    // The middle part brings its own leading space, so an empty one leaves no double space.
    std::string FrameAndTime(const char* word, const std::string& middle)
    {
        return std::string(word) + " " + std::to_string(TarvoEngine::Time::get_frameCount()) + middle + " " + Number(TarvoEngine::Time::get_unscaledTime());
    }
}

void UiTriggerProbe::Update() { LogLine(FrameAndTime("clock", "")); }

void UiTriggerProbe::LogKind(int32_t kind) { LogLine(FrameAndTime("trigger", " " + std::to_string(kind))); }

void RegisterUiTriggerProbe(ScriptRegistration& r)
{
    r.Class<UiTriggerProbe>(kNamespace, "UiTriggerProbe").MessageMethods().TARVO_METHOD(UiTriggerProbe, LogKind);
}
}
