#pragma once
// Font (class 128): turns characters into textured quads for text. A fixed
// font lists its glyphs, laid out ahead of time, as character entries; a
// dynamic font (m_ConvertCase -2) carries a font file's bytes and renders
// glyphs into its own texture on demand. The fields beyond the four here
// live in its FontImpl.
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/TextRendering/FontImpl.h"

class Material;
class Texture;

namespace TextRendering
{
    class Font : public NamedObject
    {
    public:
        Font(MemoryLabel label, ObjectCreationMode mode);
        ~Font() override;

        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // Line spacing 0.1, tracking 1, start offset 0, case 0.
        void Reset() override;
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        // Version 5; the FontImpl's fields inline after the font's own.
        DECLARE_OBJECT_SERIALIZE()

        // FreeType, the fallback name list and the "width" → "advance"
        // rename of stored character entries; and their release.
        static void InitializeClass();
        static void CleanupClass();

        // m_Texture when it is live, else the default material's
        // "_MainTex", else 0.
        int32_t GetTexture() const;
        int32_t GetDefaultMaterial() const { return m_DefaultMaterial.GetInstanceID(); }
        float GetAscent() const { return m_Impl->m_Ascent; }

        FontImpl& GetImpl() { return *m_Impl; }
        const FontImpl& GetImpl() const { return *m_Impl; }

        float m_LineSpacing;
        int32_t m_FontSize;
        PPtr<Material> m_DefaultMaterial;
        PPtr<Texture> m_Texture;

    private:
        template<class TransferFunction>
        void TransferCharacterRects(TransferFunction& transfer);
        template<class TransferFunction>
        void TransferFontSize(TransferFunction& transfer);
        // Stored version 3 or less: a grid of equal cells becomes entries.
        void ReadGridFont(SafeReader& reader);

        FontImpl* m_Impl;
    };

    // The built-in resource "Arial.ttf", the last resort of glyph
    // searches; null when the resources lack it.
    Font* GetBuiltinDefaultFont();

    // Resets the atlas of every live font, then RefreshAllTextMeshes.
    void RebuildAllFontTextures();
    // Clears the text layout cache, whose texture coordinates are stale,
    // and rebuilds every text mesh.
    void RefreshAllTextMeshes();
}

void RegisterFontClass();
