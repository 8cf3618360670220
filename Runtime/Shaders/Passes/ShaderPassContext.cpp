#include "Runtime/Shaders/Passes/ShaderPassContext.h"

void ShaderPassContext::CopyFrom(const ShaderPassContext& source)
{
    firstWord = source.firstWord;
    keywords = source.keywords;
    globalProperties.CopyFrom(source.globalProperties);
    bindStencilStateObject = source.bindStencilStateObject;
    jobifiedRendering = source.jobifiedRendering;
}
