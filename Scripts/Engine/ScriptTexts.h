#pragma once
// The fixed texts of the engine's script API, in one place so that what one
// class produces another can recognise.

namespace TarvoEngine::ScriptTexts
{
    constexpr const char* kTarvoExceptionDefaultMessage = "An engine error occurred.";
}
