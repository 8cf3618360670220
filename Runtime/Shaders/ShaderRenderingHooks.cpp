/*
 * Holds the single hook table and hands out a mutable reference to it.
 */
#include "Runtime/Shaders/ShaderRenderingHooks.h"

namespace
{
ShaderRenderingHooks s_ShaderRenderingHooks;
}

ShaderRenderingHooks& GetShaderRenderingHooks()
{
    return s_ShaderRenderingHooks;
}
