/*
 * Puts the text-rendering classes in the registration lists before starting the engine, because
 * the start is what uses them.
 */
#include "fuzz/font/FontFuzzStartup.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "fuzz/FuzzEngineStartup.h"

void StartEngineWithFontsForFuzzing()
{
    static const RegistrationLists s_Lists = { nullptr, nullptr, &RegisterTextRenderingClasses };
    SetRegistrationLists(&s_Lists);
    StartEngineForFuzzing(nullptr);
}
