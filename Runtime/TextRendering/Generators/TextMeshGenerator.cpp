/*
 * Turns a text and its settings into a mesh and keeps the result in a process-wide list, so that
 * equal requests share one generator. Get normalizes the request, searches the list and, on a
 * miss, builds a generator whose Generate runs the layout and hands it to BuildMesh. Each hit
 * stamps the current frame, and CollectUnused deletes by that stamp, while ClearAll drops
 * everything at once. Fonts are held by instance ID rather than by pointer, so a generator can
 * outlive its font. The list and the vertex format are unguarded statics, which ties all of this
 * to one thread.
 */
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Layout/TextLayout.h"

namespace TextRendering
{
    namespace
    {
        // Position, colour and the first texture coordinate.
        const uint32_t kTextMeshChannelMask = 13;
        // The comparison with this is strict: a generator last used in frame 10 survives a
        // collection in frame 15 and goes in frame 16.
        const int32_t kIdleFramesKept = 5;
        // The largest vertex count a text mesh takes.
        const uint32_t kMaxTextMeshVertices = 65532;
        const uint32_t kTextMeshHideFlags = 61;
        // Short texts keep the first triangle list on the stack.
        const size_t kStackIndexBytes = 2000;

        // Created on first use by Generators(). ClearAll empties the list but keeps it allocated.
        dynamic_array<TextMeshGenerator*>* s_Generators = nullptr;
        MeshVertexFormat* s_VertexFormat = nullptr;
        int32_t s_DefaultFont = 0;

        dynamic_array<TextMeshGenerator*>& Generators()
        {
            if (s_Generators == nullptr)
                s_Generators = NewWithLabel<dynamic_array<TextMeshGenerator*> >(kMemUtility, kMemUtility);
            return *s_Generators;
        }

        // Without a time manager each stamp is 0, so no generator made and collected in that state
        // ages.
        int32_t GeneratorFrameCount()
        {
            const TimeManager* time = GetTimeManager();
            return time != nullptr ? time->GetFrameCount() : 0;
        }

        bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
        {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }
    }

    Font* GetDefaultTextFont()
    {
        // The ID is resolved again on each call, so a font destroyed meanwhile comes back null and
        // is looked up anew. A failed lookup stores 0 and is retried by the next call.
        Font* font = static_cast<Font*>(PPtr<Font>(s_DefaultFont));
        if (font == nullptr)
        {
            font = GetBuiltinDefaultFont();
            s_DefaultFont = font != nullptr ? font->GetInstanceID() : 0;
        }
        return font;
    }

    TextMeshRequest MakeTextMeshRequest(const UTF16String& text, int32_t anchor, int32_t alignment, bool richText, bool pixelCorrect, ColorRGBA32 color,
        int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelScale, int32_t fontStyle)
    {
        TextMeshRequest request;
        // Only the pointer is taken, so the request is valid no longer than the string's buffer.
        request.text = text.GetText();
        request.length = text.GetLength();
        request.anchor = anchor;
        request.alignment = alignment;
        request.richText = richText;
        request.pixelCorrect = pixelCorrect;
        request.color = color;
        request.fontSize = fontSize;
        request.wrapWidth = wrapWidth;
        request.tabSize = tabSize;
        request.lineSpacing = lineSpacing;
        request.pixelScale = pixelScale;
        request.fontStyle = fontStyle;
        return request;
    }

    TextMeshGenerator::TextMeshGenerator(const TextMeshRequest& request, int32_t font)
        : m_Font(font)
        , m_Anchor(request.anchor == kAnyTextAnchor ? 0 : request.anchor)
        , m_PixelCorrect(request.pixelCorrect)
        , m_WrapWidth(request.wrapWidth)
        , m_Alignment(request.alignment)
        , m_LineSpacing(request.lineSpacing)
        , m_TabSize(request.tabSize)
        , m_RichText(request.richText)
        , m_FontSize(request.fontSize)
        , m_PixelScale(request.pixelScale)
        , m_FontStyle(request.fontStyle)
        , m_Color(request.color)
        , m_Text(nullptr, kMemUTF16String)
        , m_Cursors(kMemUTF16String)
    {
        // The request's units belong to the caller and may be gone after Get returns, while
        // Matches compares against m_Text for as long as the generator lives.
        UTF16String borrowed(nullptr);
        borrowed.BorrowUnits(request.text, request.length);
        m_Text.Assign(borrowed);
    }

    TextMeshGenerator::~TextMeshGenerator()
    {
        // The generator owns its mesh; anyone still holding the pointer from GetMesh loses it
        // here.
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
    }

    // Floats are compared exactly, so the slightest difference in a setting makes another
    // generator. The request must already be normalized by Get, since the stored values are.
    bool TextMeshGenerator::Matches(const TextMeshRequest& request, int32_t font) const
    {
        if (m_Font != font)
            return false;
        // A request for any anchor skips the alignment too, so it can return a generator aligned
        // differently from what it asked for.
        if (request.anchor != kAnyTextAnchor && (m_Anchor != request.anchor || m_Alignment != request.alignment))
            return false;
        if (m_WrapWidth != request.wrapWidth || m_TabSize != request.tabSize || m_LineSpacing != request.lineSpacing)
            return false;
        if (m_FontSize != request.fontSize || m_PixelScale != request.pixelScale || m_FontStyle != request.fontStyle)
            return false;
        if (m_RichText != request.richText || m_PixelCorrect != request.pixelCorrect || !SameColor(m_Color, request.color))
            return false;
        // The length test comes first, so memcmp never reads past the shorter text, and an empty
        // text may come with a null pointer.
        return m_Text.GetLength() == request.length
            && (request.length == 0 || memcmp(m_Text.GetText(), request.text, size_t(request.length) * sizeof(uint16_t)) == 0);
    }

    TextMeshGenerator* TextMeshGenerator::Get(const TextMeshRequest& asked, FontImpl* impl)
    {
        // The default font can be missing too. The font ID is then 0 and the text is still laid
        // out, with a null font.
        Font* font = impl != nullptr ? &impl->GetOwner() : GetDefaultTextFont();
        const bool dynamic = font != nullptr && font->GetImpl().IsDynamic();
        // Everything below works on a normalized copy, so that requests with the same outcome
        // compare equal. The original is kept for the warning.
        TextMeshRequest request = asked;
        request.length = std::max(request.length, 0);
        // A font that is not dynamic cannot change size or style, so both are zeroed and a request
        // for size 30 shares the generator of one for size 0. Dynamic sizes are capped, so all
        // sizes above the limit share one as well.
        if (!dynamic)
            request.fontSize = request.fontStyle = 0;
        else
            request.fontSize = std::min(request.fontSize, kMaxFontSize);
        // Anchors run row by row in threes, so the remainder is the column: anchor 5 gives
        // alignment 5 % 3 = 2. An anchor outside 0 to 8 has no column and leaves the alignment as
        // it is.
        if (request.anchor >= 0 && request.anchor <= 8 && request.alignment == kAlignmentFromAnchor)
            request.alignment = request.anchor % 3;

        const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;
        const int32_t frame = GeneratorFrameCount();
        for (TextMeshGenerator* generator : Generators())
        {
            if (generator->Matches(request, fontID))
            {
                // Stamping on a hit is what keeps a text that is asked for regularly from being
                // collected.
                generator->m_LastUsed = frame;
                return generator;
            }
        }

        // This tests the caller's values because those in request are already zeroed. Standing
        // after the search, it warns once per new generator and not on each hit.
        if (font != nullptr && !dynamic && (asked.fontStyle != 0 || asked.fontSize != 0))
            WarningString("Font size and style overrides are only supported for dynamic fonts.");
        TextMeshGenerator* generator = NewWithLabel<TextMeshGenerator>(kMemUtility, request, fontID);
        if (generator == nullptr)
            return nullptr;
        // The generator joins the list only when its mesh and cursors are built, so a search
        // cannot find a half-made one.
        generator->Generate();
        generator->m_LastUsed = frame;
        Generators().push_back(generator);
        return generator;
    }

    void TextMeshGenerator::Generate()
    {
        Font* font = static_cast<Font*>(PPtr<Font>(m_Font));
        // The mesh holds no more than the cut, however long the text.
        const int32_t length = m_Text.GetLength();
        dynamic_array<UI::UIVertex> vertices(kMemTempAlloc);
        // Four vertices per character plus four spare: "ab" gets 4 * 2 + 4 = 12. The contents
        // start uninitialized, so only the vertices counted by the layout may be read afterwards.
        vertices.resize_uninitialized(4 * size_t(std::min(length, kMaxLayoutCharacters)) + 4);

        TextLayoutSettings settings;
        settings.text = m_Text.GetText();
        settings.length = length;
        settings.font = font;
        settings.color = m_Color;
        settings.fontSize = m_FontSize;
        settings.wrapWidth = m_WrapWidth;
        // The height is left unlimited, so no line is dropped for lack of room.
        settings.maxHeight = FLT_MAX;
        settings.richText = m_RichText;
        settings.fontStyle = m_FontStyle;
        settings.lineSpacing = m_LineSpacing;
        settings.pixelScale = m_PixelScale;
        settings.alignment = m_Alignment;
        // The fraction is cut off here, while Matches compares the whole float: tab sizes 4.0 and
        // 4.5 lay out alike but are cached apart.
        settings.tabSize = int32_t(m_TabSize);
        settings.flags = m_PixelCorrect ? kLayoutPixelRounding : 0u;
        TextLayout layout(settings, vertices);
        // A short text's first triangle list lives on the stack: Prepare
        // then finds room enough for it.
        uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t)];
        dynamic_array<uint16_t>& firstList = layout.GetIndices(0);
        // The array has room for 1000 indices. It is uninitialized, so the list is cleared at once
        // to keep the storage but none of the values. The list points into this stack frame, which
        // is why the mesh has to be built before Generate returns.
        firstList.assign_external(stackIndices, stackIndices + kStackIndexBytes / sizeof(uint16_t));
        firstList.clear();
        layout.Prepare();
        int32_t errors = 0;
        layout.Run(errors);
        // Must be set before BuildMesh, which derives the mesh bounds from it.
        m_TextRect = layout.GetExtents();

        m_LineHeight = 0.0f;
        if (font != nullptr)
        {
            m_LineHeight = font->m_LineSpacing;
            // Scales the font's spacing to the requested size: a spacing of 20 at font size 16
            // becomes 40 at size 32. A zero on either side leaves it unscaled and also avoids
            // dividing by zero.
            if (m_FontSize != 0 && font->m_FontSize != 0)
                m_LineHeight = m_LineHeight * float(std::min(m_FontSize, kMaxFontSize)) / float(font->m_FontSize);
            if (m_PixelCorrect)
                m_LineHeight = std::floor(m_LineHeight + 0.5f);
        }
        BuildMesh(layout, vertices.data());
    }

    // Copies the finished layout into the mesh. If the mesh cannot be created, the cursors stay
    // empty too, and the cursor queries have a fallback for that.
    void TextMeshGenerator::BuildMesh(const TextLayout& layout, const UI::UIVertex* vertices)
    {
        if (m_Mesh == nullptr)
        {
            m_Mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            if (m_Mesh == nullptr)
                return;
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            m_Mesh->SetHideFlags(kTextMeshHideFlags);
        }
        else
            m_Mesh->Clear(true);

        // 65532 is 4 * 16383, the largest number of whole quads whose vertices a 16-bit index can
        // still reach.
        const uint32_t count = std::min(uint32_t(layout.GetVertexCount()), kMaxTextMeshVertices);
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        dynamic_array<Vector2f> uvs(kMemTempAlloc);
        positions.resize_uninitialized(count);
        colors.resize_uninitialized(count);
        uvs.resize_uninitialized(count);
        // The layout writes whole vertices, while the mesh takes each channel as an array of its
        // own.
        for (uint32_t i = 0; i < count; ++i)
        {
            positions[i] = vertices[i].position;
            colors[i] = vertices[i].color;
            uvs[i] = vertices[i].uv0;
        }
        m_Mesh->SetVertices(positions.data(), count);
        // Colours follow the device's byte order through the mesh's flag.
        m_Mesh->SetColors32(colors.data(), count);
        m_Mesh->SetUVs(0, &uvs.data()->x, 2, count);
        // Set ahead of the loop so that each submesh number passed to SetIndices exists. Empty
        // lists are skipped, which leaves their submesh without triangles.
        m_Mesh->SetSubMeshCount(uint32_t(layout.GetSubMeshCount()), false);
        for (int32_t subMesh = 0; subMesh < layout.GetSubMeshCount(); ++subMesh)
        {
            const dynamic_array<uint16_t>& indices = layout.GetIndices(subMesh);
            if (!indices.empty())
                m_Mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(subMesh), kPrimitiveTriangles, false);
        }
        AABB bounds;
        // An AABB is stored as centre and half size: a text rectangle of 20 by 20 at the origin
        // gives centre (10, 10) and extent (10, 10). Text is flat, so z stays 0.
        bounds.m_Center = Vector3f(m_TextRect.x + m_TextRect.width / 2.0f, m_TextRect.y + m_TextRect.height / 2.0f, 0.0f);
        bounds.m_Extent = Vector3f(m_TextRect.width / 2.0f, m_TextRect.height / 2.0f, 0.0f);
        m_Mesh->SetLocalAABB(bounds);
        m_Cursors = layout.GetCursorPositions();
    }

    // Deletes stale generators and closes the gaps in one pass, keeping the order of the rest.
    // Pointers to deleted generators held elsewhere dangle from here on.
    void TextMeshGenerator::CollectUnused()
    {
        if (s_Generators == nullptr)
            return;
        const int32_t frame = GeneratorFrameCount();
        dynamic_array<TextMeshGenerator*>& generators = *s_Generators;
        size_t kept = 0;
        for (size_t i = 0; i < generators.size(); ++i)
        {
            TextMeshGenerator* generator = generators[i];
            if (frame - generator->m_LastUsed > kIdleFramesKept)
                DeleteWithLabel(generator, kMemUtility);
            else
                generators[kept++] = generator;
        }
        generators.resize_uninitialized(kept);
    }

    void TextMeshGenerator::ClearAll()
    {
        if (s_Generators == nullptr)
            return;
        dynamic_array<TextMeshGenerator*>& generators = *s_Generators;
        while (!generators.empty())
        {
            // Taken off the list before it is deleted, so the list holds no dead pointer while the
            // destructor destroys the mesh.
            TextMeshGenerator* last = generators.back();
            generators.pop_back();
            DeleteWithLabel(last, kMemUtility);
        }
    }

    size_t TextMeshGenerator::GetCachedCount()
    {
        // Reads the pointer directly so that asking for the count does not create the list.
        return s_Generators != nullptr ? s_Generators->size() : 0;
    }

    // Has to run before GetVertexFormat is of use, which returns null until then.
    void TextMeshGenerator::InitializeVertexFormat()
    {
        ChannelLayout layout = {};
        BuildInterleavedChannelLayout(kTextMeshChannelMask, kDefaultChannelFormats, layout);
        s_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
    }

    MeshVertexFormat* TextMeshGenerator::GetVertexFormat()
    {
        return s_VertexFormat;
    }
}
