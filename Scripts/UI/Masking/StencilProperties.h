#pragma once
// The material properties through which the UI shaders take their stencil
// and colour-write state, the alpha-clip switch and its keyword. The data
// builder's "UI/Default" shader declares exactly these names, so a material
// of that shader can be made into a stencil variant.

namespace StencilProperties
{
    constexpr const char* kStencilRef = "_StencilRef";
    constexpr const char* kStencilPass = "_StencilPass";
    constexpr const char* kStencilCompare = "_StencilCompare";
    constexpr const char* kStencilReadMask = "_StencilReadMask";
    constexpr const char* kStencilWriteMask = "_StencilWriteMask";
    constexpr const char* kColorWriteMask = "_ColorWriteMask";
    // 1 discards what draws fully transparent, so a mask writes the stencil
    // only where its graphic shows.
    constexpr const char* kAlphaClip = "_UIAlphaClip";
    constexpr const char* kAlphaClipKeyword = "TARVO_UI_ALPHA_CLIP";
}
