/*
 * Holds the installed input source and keyboard controller as two independent raw pointers;
 * setting one never deletes the old one, so whoever installs an object keeps ownership.
 */
#include "Platform/Host/InputSource.h"

#include "Platform/Host/HeadlessInputSource.h"

static IInputSource* s_InputSource = nullptr;
static IKeyboardController* s_HostKeyboard = nullptr;

IKeyboardController* GetHostKeyboardController() { return s_HostKeyboard; }
void SetHostKeyboardController(IKeyboardController* keyboard) { s_HostKeyboard = keyboard; }

IInputSource* GetInputSource() { return s_InputSource; }
void SetInputSource(IInputSource* source) { s_InputSource = source; }

IInputSource& GetInputSourceOrHeadless()
{
    // Built on first use and kept until exit, so the reference stays valid.
    static HeadlessInputSource s_Headless(nullptr);
    return s_InputSource != nullptr ? *s_InputSource : s_Headless;
}
