/*
 * Keeps one process-wide pointer without copying the bridge, which must therefore outlive its use.
 */
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"

namespace
{
const ContextBridgeGLES* s_Bridge = nullptr;
}

const ContextBridgeGLES* GetContextBridgeGLES()
{
    return s_Bridge;
}

void SetContextBridgeGLES(const ContextBridgeGLES* bridge)
{
    s_Bridge = bridge;
}
