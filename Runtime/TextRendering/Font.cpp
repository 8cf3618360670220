/*
 * Connects a font object to its FontImpl and to the engine's class registry, and runs the passes
 * that refresh text after atlases change. Construction, reset and loading set the font's own
 * fields and hand the rest to the FontImpl, which the font owns and deletes.
 * RebuildAllFontTextures empties the atlases first and updates text meshes last, so the meshes
 * request their glyphs from atlases already reset.
 */
#include "Runtime/TextRendering/Font.h"

#include "Platform/Fonts/SystemFonts.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"

namespace TextRendering
{
    // m_Impl is the last member declared, so the other fields are initialised by the time FontImpl
    // receives a reference to this font.
    Font::Font(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode), m_LineSpacing(0.1f), m_FontSize(0), m_Impl(NewWithLabel<FontImpl>(label, *this, label))
    {
    }

    Font::~Font()
    {
        DeleteWithLabel(m_Impl, GetMemoryLabel());
    }

    const TypeRecord* Font::GetTypeRecord() const { return GetStaticTypeRecord(); }
    const TypeRecord* Font::GetStaticTypeRecord() { return &TypeRecords::Font; }

    // Font size, material and texture keep their values here.
    void Font::Reset()
    {
        NamedObject::Reset();
        m_LineSpacing = 0.1f;
        m_Impl->m_Tracking = 1.0f;
        m_Impl->m_AsciiStartOffset = 0;
        m_Impl->m_ConvertCase = 0;
    }

    void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        NamedObject::AwakeAfterLoad(mode);
        m_Impl->AwakeAfterLoad(int32_t(mode));
    }

    int32_t Font::GetTexture() const
    {
        // The pointer converts to null when its object is not live, which leads on to the
        // material.
        if (Texture* texture = m_Texture)
            return texture->GetInstanceID();
        Material* material = m_DefaultMaterial;
        if (material == nullptr)
            return 0;
        static const int32_t s_MainTex = Varnith::MakeFastPropertyName("_MainTex");
        Object* texture = material->GetTexture(s_MainTex);
        return texture != nullptr ? texture->GetInstanceID() : 0;
    }

    void Font::InitializeClass()
    {
        CreateFallbackFontNameList();
        InitializeFreeType();
        TextMeshGenerator::InitializeVertexFormat();
        RegisterFieldRename("CharacterInfo", "width", "advance");
    }

    void Font::CleanupClass()
    {
        CleanupFreeType();
        DestroySystemFontCaches();
        DestroyFallbackFontNameList();
        ReleaseSystemFontConfiguration();
    }

    void RebuildAllFontTextures()
    {
        dynamic_array<Object*> fonts(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Font, fonts, false);
        for (Object* font : fonts)
            static_cast<Font*>(font)->GetImpl().ResetDynamicTexture();
        RefreshAllTextMeshes();
    }

    // The layout cache is cleared before the loop; otherwise UpdateMesh could be handed a layout
    // made for the old atlas. RequestCharacters also calls this after a rebuild, and the meshes
    // may request glyphs again from inside it.
    void RefreshAllTextMeshes()
    {
        // The texture coordinates of every cached layout are stale.
        TextMeshGenerator::ClearAll();
        dynamic_array<Object*> meshes(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::TextMesh, meshes, false);
        for (Object* mesh : meshes)
            static_cast<TextMesh*>(mesh)->UpdateMesh();
    }
}

void RegisterFontClass()
{
    SetClassFactory(TypeRecords::Font, &ObjectFactoryOf<TextRendering::Font>, sizeof(TextRendering::Font));
    SetClassHooks(TypeRecords::Font, &TextRendering::Font::InitializeClass, nullptr, &TextRendering::Font::CleanupClass);
}
