#include "Platform/Host/InputSource.h"

static IInputSource* s_InputSource = nullptr;

IInputSource* GetInputSource() { return s_InputSource; }
void SetInputSource(IInputSource* source) { s_InputSource = source; }
