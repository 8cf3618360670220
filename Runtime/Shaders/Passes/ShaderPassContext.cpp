/*
 * Copies draw contexts and keeps the single process-wide one behind a file-local pointer. Nothing
 * here locks, so creating and destroying it must not overlap with its use.
 */
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
ShaderPassContext* s_GlobalContext = nullptr;
}

void ShaderPassContext::CopyFrom(const ShaderPassContext& source)
{
    firstWord = source.firstWord;
    keywords = source.keywords;
    globalProperties.CopyFrom(source.globalProperties);
    bindStencilStateObject = source.bindStencilStateObject;
    jobifiedRendering = source.jobifiedRendering;
}

void ShaderPassContext::CreateGlobal()
{
    // A second call keeps the existing context and its property values.
    if (s_GlobalContext == nullptr)
        s_GlobalContext = NewWithLabel<ShaderPassContext>(kMemShader);
}

void ShaderPassContext::DestroyGlobal()
{
    DeleteWithLabel(s_GlobalContext, kMemShader);
    // Cleared so that the getters return null and a later CreateGlobal makes a new context.
    s_GlobalContext = nullptr;
}

ShaderPassContext* ShaderPassContext::GetGlobal()
{
    return s_GlobalContext;
}

ShaderPropertySheet* GetGlobalShaderPropertySheet()
{
    return s_GlobalContext != nullptr ? &s_GlobalContext->globalProperties : nullptr;
}
