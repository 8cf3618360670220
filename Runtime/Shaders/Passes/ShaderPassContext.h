#pragma once
// What a draw hands to a pass: the enabled keywords, the global shader
// property values and two switches. One global context exists while the
// graphics device runs; callers copy it and add their keywords.
#include <cstdint>
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

struct ShaderPassContext
{
    int32_t firstWord = 0;
    ShaderKeywordSet keywords;
    ShaderPropertySheet globalProperties{ kMemShader };
    // Bind the pass's stencil state object with the reference; otherwise only
    // the reference is set.
    bool bindStencilStateObject = true;
    // Passes are applied from render jobs: unsupported variants cannot be
    // removed on the spot.
    bool jobifiedRendering = false;

    // A snapshot: the first word, the keywords, the property values and the
    // two switches.
    void CopyFrom(const ShaderPassContext& source);

    // The process-wide context, from graphics start to its shut-down; null
    // outside that span.
    static void CreateGlobal();
    static void DestroyGlobal();
    static ShaderPassContext* GetGlobal();
};

// The global context's property sheet, or null while there is none.
ShaderPropertySheet* GetGlobalShaderPropertySheet();
