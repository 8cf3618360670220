#pragma once
// Test helpers for layout: a fixed font of size 20 (ascent 16, descent -4,
// line spacing 24) whose letters and digits advance by 10 and whose space
// advances by 5, and UTF-16 texts from ASCII.
#include <string>
#include <vector>
#include "Runtime/TextRendering/FontTestSupport.h"

struct LayoutTestFont
{
    LayoutTestFont()
    {
        TextRendering::FontImpl& impl = font.Impl();
        font->m_FontSize = 20;
        font->m_LineSpacing = 24.0f;
        impl.m_Ascent = 16.0f;
        impl.m_Descent = -4.0f;
        impl.m_CharacterPadding = 1;
        for (uint32_t code = 32; code < 127; ++code)
        {
            TextRendering::CharacterInfo info;
            info.index = code;
            info.advance = code == ' ' ? 5.0f : 10.0f;
            info.vert = Rectf(0.0f, 16.0f, info.advance, -20.0f);
            info.uv = Rectf(float(code) / 128.0f, 0.0f, 1.0f / 128.0f, 1.0f);
            impl.m_CharacterRects.push_back(info);
        }
        impl.BuildCharacterLookup();
    }
    TextRendering::Font* operator->() const { return font.font; }
    TextRendering::Font* get() const { return font.font; }
    ScopedFont font;
};

inline std::vector<uint16_t> Utf16(const std::string& ascii)
{
    return std::vector<uint16_t>(ascii.begin(), ascii.end());
}
