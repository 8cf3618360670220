/*
 * Builds the outline from eight child objects that Start makes once and LateUpdate restyles and
 * moves on each call. Offsets are worked out on screen: the text's position is projected to
 * pixels, shifted, then projected back to the world, so the outline keeps its pixel width at any
 * distance. The copies are found again as the transform's children, not through a stored list, so
 * Start has to run first and each child of this object needs a text mesh and a renderer.
 */
#include "Scripts/Game/FrontEnd/Title/TextOutline.h"

#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    const float TextOutline::kDirections[kCopies][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 } };

    namespace
    {
        void CopySortingLayer(const Ref<Renderer>& from, const Ref<Renderer>& to)
        {
            to->set_sortingLayerID(from->get_sortingLayerID());
            to->set_sortingLayerName(from->get_sortingLayerName());
        }

        void CopyText(const Ref<TextMesh>& from, const Ref<TextMesh>& to)
        {
            to->set_text(from->get_text());
            to->set_alignment(from->get_alignment());
            to->set_anchor(from->get_anchor());
            to->set_characterSize(from->get_characterSize());
            to->set_font(from->get_font());
            to->set_fontSize(from->get_fontSize());
            to->set_fontStyle(from->get_fontStyle());
            to->set_richText(from->get_richText());
            to->set_tabSize(from->get_tabSize());
            to->set_lineSpacing(from->get_lineSpacing());
            to->set_offsetZ(from->get_offsetZ());
        }
    }

    // Opaque black to begin with; only red, green and blue last, since LateUpdate overwrites the
    // alpha.
    void TextOutline::Ctor() { outlineColour = Color(0.0f, 0.0f, 0.0f, 1.0f); }

    void TextOutline::Start()
    {
        text = GetComponent<TextMesh>();
        textRenderer = GetComponent<Renderer>();
        for (int32_t i = 0; i < kCopies; ++i)
        {
            Ref<GameObject> copy = New<GameObject>(String::NewFromUTF8(GameTexts::kTextOutlineCopyName));
            copy->AddComponent<TextMesh>();
            copy->get_transform()->SetParent(get_transform());
            // Set after parenting, so that a local scale of one gives the copy exactly the text's
            // scale.
            copy->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
            // No renderer is added here: the one fetched is expected to come with the text mesh.
            Ref<Renderer> renderer = copy->GetComponent<Renderer>();
            renderer->set_material(New<Material>(textRenderer->get_material()));
            renderer->set_shadowCastingMode(Rendering::ShadowCastingMode::Off);
            renderer->set_receiveShadows(false);
            CopySortingLayer(textRenderer, renderer);
        }
    }

    void TextOutline::LateUpdate()
    {
        Ref<Camera> camera = Camera::get_main();
        const Vector3 screen = camera->WorldToScreenPoint(get_transform()->get_position());
        const float alpha = text->get_color().a;
        outlineColour.a = alpha * alpha;
        // Strictly greater, and one side is enough: 1024 x 1024 is not large, 600 x 1025 is.
        const bool large = Screen::get_width() > largeScreenThreshold || Screen::get_height() > largeScreenThreshold;
        const float length = doubleOnLargeScreens && large ? 2.0f * outlineSize : outlineSize;
        Ref<Transform> own = get_transform();
        const int32_t children = own->get_childCount();
        for (int32_t i = 0; i < children; ++i)
        {
            Ref<Transform> child = own->GetChild(i);
            Ref<TextMesh> copy = child->GetComponent<TextMesh>();
            copy->set_color(outlineColour);
            CopyText(text, copy);
            const float* direction = kDirections[i % kCopies];
            // Directions are not normalised: with a length of 4, a side copy moves 4 pixels and a
            // corner copy 4 on both axes, about 5.7 in all.
            child->set_position(camera->ScreenToWorldPoint(Vector3(screen.x + direction[0] * length, screen.y + direction[1] * length, screen.z + kDepth)));
            CopySortingLayer(textRenderer, child->GetComponent<Renderer>());
        }
    }
}
