/*
 * Builds the geometry of a text in the world and passes it to a MeshRenderer on the same
 * GameObject. The setters store a changed value and call UpdateMesh, which asks TextMeshGenerator
 * for a layout and copies it, transformed, into the component's own mesh. ApplyToMeshRenderer does
 * the connecting part: it assigns that mesh and fills an unresolved first material. Loading runs
 * both steps, while adding a component runs the connecting step alone. The mesh is created on
 * first use and destroyed in CleanupBeforeDestroy.
 */
#include "Runtime/TextRendering/TextMesh/TextMesh.h"

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

namespace TextRendering
{
    namespace
    {
        const uint32_t kTextMeshOwnMeshHideFlags = 61;

        // Tries the connection again after a component was added; without a renderer it has no
        // effect. The cast relies on the callback being registered for TextMesh only, in
        // InitializeClass.
        void TextMeshDidAddComponent(Object* receiver, int32_t, const MessageData&)
        {
            static_cast<TextMesh*>(receiver)->ApplyToMeshRenderer();
        }
    }

    TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode)
        : Tarvo::Component(label, mode)
        , m_Text(kMemString)
    {
    }

    TextMesh::~TextMesh() = default;

    const TypeRecord* TextMesh::GetTypeRecord() const
    {
        return GetStaticTypeRecord();
    }

    const TypeRecord* TextMesh::GetStaticTypeRecord()
    {
        return &TypeRecords::TextMesh;
    }

    // Sets the layout numbers only: text, font, font size, style, colour and the rich-text switch
    // keep their values. The mesh is not rebuilt here.
    void TextMesh::Reset()
    {
        Tarvo::Component::Reset();
        m_OffsetZ = 0.0f;
        m_Alignment = 0;
        m_Anchor = 0;
        m_CharacterSize = 1.0f;
        m_LineSpacing = 1.0f;
        m_TabSize = 4.0f;
    }

    void TextMesh::CleanupBeforeDestroy()
    {
        Tarvo::Component::CleanupBeforeDestroy();
        // The component owns this mesh, and the destructor does not release it, so it has to go
        // here. Clearing the pointer prevents a second destruction.
        if (m_Mesh != nullptr)
        {
            DestroySingleObject(m_Mesh);
            m_Mesh = nullptr;
        }
    }

    void TextMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        Tarvo::Component::AwakeAfterLoad(mode);
        GameObject* gameObject = GetGameObject();
        // An inactive object gets neither mesh nor renderer set up at load.
        if (gameObject == nullptr || !gameObject->IsActive())
            return;
        ApplyToMeshRenderer();
        UpdateMesh();
    }

    Font* TextMesh::GetFont() const
    {
        // The reference may resolve to nothing, which selects the default font. Callers still test
        // the result for null.
        Font* font = m_Font;
        return font != nullptr ? font : GetDefaultTextFont();
    }

    // Creates the mesh on the first call and returns the same one afterwards. If creation fails it
    // returns null, and the next call tries again.
    Mesh* TextMesh::GetMesh()
    {
        if (m_Mesh == nullptr)
        {
            m_Mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            if (m_Mesh == nullptr)
                return nullptr;
            // A freshly produced object goes through Reset and AwakeAfterLoad before it is used,
            // as nothing is loaded into it.
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            m_Mesh->SetHideFlags(kTextMeshOwnMeshHideFlags);
        }
        return m_Mesh;
    }

    MeshRenderer* TextMesh::FindRenderer() const
    {
        GameObject* gameObject = GetGameObject();
        return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord())) : nullptr;
    }

    void TextMesh::ApplyToMeshRenderer()
    {
        GameObject* gameObject = GetGameObject();
        // The renderer is looked up before GetMesh, so this path creates no mesh when there is
        // nothing to draw it.
        MeshRenderer* renderer = gameObject != nullptr && gameObject->IsActive() ? FindRenderer() : nullptr;
        Mesh* mesh = renderer != nullptr ? GetMesh() : nullptr;
        if (mesh == nullptr)
            return;
        renderer->SetSharedMesh(mesh->GetInstanceID());
        const Font* font = GetFont();
        // Replaces the material only if slot 0 exists and resolves to nothing, so a material
        // chosen by the user stays.
        if (font != nullptr && renderer->GetMaterialCount() >= 1 && static_cast<Material*>(PPtr<Material>(renderer->GetMaterial(0))) == nullptr)
            renderer->SetMaterial(PPtr<Material>(font->GetDefaultMaterial()), 0);
    }

    // Does not ask whether the GameObject is active, so a setter rebuilds the mesh of an inactive
    // one too. A missing font is passed on as null.
    void TextMesh::UpdateMesh()
    {
        Mesh* mesh = GetMesh();
        Font* font = GetFont();
        if (mesh == nullptr)
            return;
        UTF16String text(m_Text.c_str());
        // Character size and z offset are absent from the request: they act through the matrix
        // below and leave the layout itself unchanged.
        const TextMeshRequest request = MakeTextMeshRequest(text, m_Anchor, m_Alignment, m_RichText, false, m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing,
            1.0f, m_FontStyle);
        const TextMeshGenerator* generator = TextMeshGenerator::Get(request, font != nullptr ? &font->GetImpl() : nullptr);
        const Mesh* laidOut = generator != nullptr ? generator->GetMesh() : nullptr;
        // Without a layout the mesh keeps its earlier geometry.
        if (laidOut == nullptr)
            return;

        const float w = generator->GetTextRect().width;
        const float h = generator->GetTextRect().height;
        Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -w, 2.0f * h));
        // Shifts by half the text width for alignment 1 and by the full width for 2, still in
        // layout units. With w = 10 that is 5 or 10; other values add nothing.
        if (m_Alignment == 1)
            offset.x += w / 2.0f;
        else if (m_Alignment == 2)
            offset.x += w;
        // One factor from layout units to world units: a pixel scale of 0.5 and a character size
        // of 2 give 1.
        const float s = (font != nullptr ? font->GetImpl().m_PixelScale : 1.0f) * m_CharacterSize;
        Matrix4x4f translate;
        // The x and y offsets are multiplied by s here because the translation is applied after
        // the scale. The z offset is used as it stands.
        translate.SetTranslate(Vector3f(offset.x * s, offset.y * s, m_OffsetZ));
        Matrix4x4f scale;
        // The negative y turns the layout's downward axis up. With s = 0.5, offset (4, 6) and z
        // offset 1, the point (10, 20, 0) lands at (5 + 2, -10 + 3, 1) = (7, -7, 1).
        scale.SetScale(Vector3f(s, -s, s));
        Matrix4x4f matrix;
        MultiplyMatrices4x4(translate, scale, matrix);
        // The laid-out mesh belongs to the generator, so it is only read, and the transformed copy
        // goes into the component's own mesh.
        mesh->CopyTransformed(*laidOut, matrix);
        AABB bounds;
        // The bounds go through the same matrix as the vertices, so the two agree.
        TransformAABB(laidOut->GetLocalAABB(), matrix, bounds);
        mesh->SetLocalAABB(bounds);
        // Connects the mesh here as well, since ApplyToMeshRenderer may have returned early. The
        // material is left alone.
        if (MeshRenderer* renderer = FindRenderer())
            renderer->SetSharedMesh(mesh->GetInstanceID());
    }

    // An equal value returns early, which saves a layout and a mesh copy. Values are stored as
    // given, with no range check.
    template<class T>
    void TextMesh::Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        UpdateMesh();
    }

    void TextMesh::SetText(const core::string& text) { Change(m_Text, text); }
    void TextMesh::SetFontSize(int32_t size) { Change(m_FontSize, size); }
    void TextMesh::SetFontStyle(int32_t style) { Change(m_FontStyle, style); }
    void TextMesh::SetOffsetZ(float offset) { Change(m_OffsetZ, offset); }
    void TextMesh::SetAlignment(int16_t alignment) { Change(m_Alignment, alignment); }
    void TextMesh::SetAnchor(int16_t anchor) { Change(m_Anchor, anchor); }
    void TextMesh::SetCharacterSize(float size) { Change(m_CharacterSize, size); }
    void TextMesh::SetLineSpacing(float spacing) { Change(m_LineSpacing, spacing); }
    void TextMesh::SetTabSize(float size) { Change(m_TabSize, size); }
    void TextMesh::SetRichText(bool richText) { Change(m_RichText, richText); }
    void TextMesh::SetColor(ColorRGBA32 color) { Change(m_Color, color); }

    // Compares instance IDs, so the font need not be resolved. An ID of 0 makes GetFont fall back
    // to the default font.
    void TextMesh::SetFont(int32_t font)
    {
        if (m_Font.GetInstanceID() == font)
            return;
        m_Font = PPtr<Font>(font);
        UpdateMesh();
    }

    // The names and their order define the serialized form, so a change here affects stored data.
    // The mesh is left out because AwakeAfterLoad can build it again from these fields.
    template<class TransferFunction>
    void TextMesh::Transfer(TransferFunction& transfer)
    {
        Tarvo::Component::Transfer(transfer);
        transfer.SetVersion(3);
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_OffsetZ, "m_OffsetZ");
        transfer.Transfer(m_CharacterSize, "m_CharacterSize");
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_Anchor, "m_Anchor");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_TabSize, "m_TabSize");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_RichText, "m_RichText");
        // The single byte of the bool would leave the next field unaligned. The two 16-bit fields
        // above need no such step, as together they fill 4 bytes.
        transfer.Align();
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_Color, "m_Color");
    }

    IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

    void TextMesh::InitializeClass()
    {
        GetMessageHandler().RegisterMessageCallback(TypeRecords::TextMesh, EngineMessages::OnDidAddComponent, &TextMeshDidAddComponent, nullptr);
    }
}

// Supplies the factory, the instance size and the class hook. InitializeClass is handed over as a
// function here, not called.
void RegisterTextMeshClass()
{
    SetClassFactory(TypeRecords::TextMesh, &ObjectFactoryOf<TextRendering::TextMesh>, sizeof(TextRendering::TextMesh));
    SetClassHooks(TypeRecords::TextMesh, &TextRendering::TextMesh::InitializeClass, nullptr, nullptr);
}
