#pragma once
// Test helpers: a font made as a new object is (woken once its fields are
// set) and a holder that destroys it, the test font folder and built-in
// resources holding one font.
#include <string>
#include <vector>
#include "Platform/Fonts/FontsTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/TextRendering/Font.h"

struct ScopedFont
{
    ScopedFont() : font(static_cast<TextRendering::Font*>(Object::Produce(&TypeRecords::Font, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        font->Reset();
    }
    ~ScopedFont() { DestroySingleObject(font); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    TextRendering::Font* operator->() const { return font; }
    TextRendering::Font& operator*() const { return *font; }
    TextRendering::FontImpl& Impl() const { return font->GetImpl(); }
    TextRendering::Font* font;
};

// A dynamic font over the bytes (names as given), woken.
inline void MakeDynamicFont(TextRendering::Font& font, const std::vector<char>& bytes, std::vector<const char*> names, int32_t size = 16)
{
    TextRendering::FontImpl& impl = font.GetImpl();
    impl.m_ConvertCase = TextRendering::kDynamicFontCase;
    font.m_FontSize = size;
    impl.m_FontData.resize_uninitialized(bytes.size());
    std::copy(bytes.begin(), bytes.end(), impl.m_FontData.begin());
    for (const char* name : names)
        impl.m_FontNames.push_back(core::string(name));
    font.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// The test font folder for the installed-font lookups; the process's record
// of installed fonts is forgotten on both ends, since it names the folder's
// files.
class ScopedTextRenderingFonts
{
public:
    ScopedTextRenderingFonts() { TextRendering::DestroySystemFontCaches(); }
    ~ScopedTextRenderingFonts() { TextRendering::DestroySystemFontCaches(); }

private:
    ScopedTestFontFolder m_Folder;
};

// Built-in resources holding only the given font as "Arial.ttf", installed
// while the guard lives.
class ScopedBuiltinFont : public IBuiltinResourceManager
{
public:
    explicit ScopedBuiltinFont(TextRendering::Font* font) : m_Font(font), m_Previous(GetBuiltinResourceManager()) { SetBuiltinResourceManager(this); }
    ~ScopedBuiltinFont() override { SetBuiltinResourceManager(m_Previous); }
    Object* GetResource(const TypeRecord* type, const char* name) override
    {
        return type == &TypeRecords::Font && std::string(name) == "Arial.ttf" ? m_Font : nullptr;
    }

private:
    TextRendering::Font* m_Font;
    IBuiltinResourceManager* m_Previous;
};
