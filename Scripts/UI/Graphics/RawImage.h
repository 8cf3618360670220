#pragma once
// "TarvoUI.RawImage": a whole texture, or a rectangle of it in texture
// coordinates, stretched over the rect as one quad.
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/Masking/ClippableGraphic.h"

namespace TarvoUI
{
    class RawImage : public ClippableGraphic
    {
        TARVO_CLASS_NAMED(RawImage, ClippableGraphic, "RawImage", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        Ref<TarvoEngine::Texture> get_texture() { return m_Texture; }
        void set_texture(const Ref<TarvoEngine::Texture>& value);
        TarvoEngine::Rect get_uvRect() const { return m_UVRect; }
        void set_uvRect(TarvoEngine::Rect value);

        // The texture, else the material's, else white.
        Ref<TarvoEngine::Texture> get_mainTexture() override;
        void SetNativeSize() override;
        void OnPopulateMesh(const Ref<VertexHelper>& vh) override;
        using Graphic::OnPopulateMesh;

        Ref<TarvoEngine::Texture> m_Texture;
        TarvoEngine::Rect m_UVRect = TarvoEngine::Rect(0, 0, 1, 1);
    };
}
