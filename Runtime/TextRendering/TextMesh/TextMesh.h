#pragma once
// TextMesh (class 102): text in the 3D world. Keeps a Mesh of its own,
// filled from the cached layout of its text scaled to world units (y up),
// and hands it to the MeshRenderer on its GameObject, which draws it with
// the font's material by default. Every changed setting rebuilds the mesh.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Mesh;
class MeshRenderer;

namespace TextRendering
{
    class Font;

    class TextMesh : public Tarvo::Component
    {
    public:
        TextMesh(MemoryLabel label, ObjectCreationMode mode);
        ~TextMesh() override;

        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // Offset z 0, anchor and alignment 0, sizes and spacing 1, tab 4.
        void Reset() override;
        void CleanupBeforeDestroy() override;
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        // Version 3.
        DECLARE_OBJECT_SERIALIZE()

        static void InitializeClass();

        // m_Font, or the default font when it gives nothing.
        Font* GetFont() const;
        Mesh* GetMesh();
        // Gives the renderer the mesh and, when its first material is
        // missing, the font's material.
        void ApplyToMeshRenderer();
        void UpdateMesh();

        const core::string& GetText() const { return m_Text; }
        void SetText(const core::string& text);
        int32_t GetFontID() const { return m_Font.GetInstanceID(); }
        void SetFont(int32_t font);
        int32_t GetFontSize() const { return m_FontSize; }
        void SetFontSize(int32_t size);
        int32_t GetFontStyle() const { return m_FontStyle; }
        void SetFontStyle(int32_t style);
        float GetOffsetZ() const { return m_OffsetZ; }
        void SetOffsetZ(float offset);
        int16_t GetAlignment() const { return m_Alignment; }
        void SetAlignment(int16_t alignment);
        int16_t GetAnchor() const { return m_Anchor; }
        void SetAnchor(int16_t anchor);
        float GetCharacterSize() const { return m_CharacterSize; }
        void SetCharacterSize(float size);
        float GetLineSpacing() const { return m_LineSpacing; }
        void SetLineSpacing(float spacing);
        float GetTabSize() const { return m_TabSize; }
        void SetTabSize(float size);
        bool GetRichText() const { return m_RichText; }
        void SetRichText(bool richText);
        ColorRGBA32 GetColor() const { return m_Color; }
        void SetColor(ColorRGBA32 color);

    private:
        // Stores a changed value and rebuilds.
        template<class T>
        void Change(T& field, const T& value);
        MeshRenderer* FindRenderer() const;

        core::string m_Text;
        float m_OffsetZ = 0.0f;
        float m_CharacterSize = 1.0f;
        float m_LineSpacing = 1.0f;
        int16_t m_Anchor = 0;
        int16_t m_Alignment = 0;
        float m_TabSize = 4.0f;
        int32_t m_FontSize = 0;
        int32_t m_FontStyle = 0;
        bool m_RichText = true;
        PPtr<Font> m_Font;
        ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
        Mesh* m_Mesh = nullptr;
    };
}

void RegisterTextMeshClass();
