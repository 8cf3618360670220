/*
 * Brings a font into use once its fields are set: cell units become pixels, the lookup is built,
 * and a dynamic font then opens its faces and sets up its atlas.
 */
#include <cstddef>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    void FontImpl::AwakeAfterLoad(int32_t mode)
    {
        Font& font = m_Owner;
        // Data upgraded from a grid font holds cell units: texture pixels
        // from here on.
        if (m_PixelScale < 0.0f)
        {
            const Texture* texture = PPtr<Texture>(font.GetTexture());
            const int32_t width = texture != nullptr ? texture->GetDataWidth() : 0;
            // The sign marks unconverted data, and the positive result keeps a second call from
            // scaling again. For -16 and a width of 256 this gives 0.0625, so a cell becomes 1 /
            // 0.0625 = 16 pixels wide.
            m_PixelScale = texture != nullptr && width > 0 ? -m_PixelScale / float(width) : 1.0f;
            const float scale = m_PixelScale;
            for (CharacterInfo& info : m_CharacterRects)
            {
                info.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
                info.advance /= scale;
            }
            font.m_LineSpacing /= scale;
        }
        // Must follow the conversion, because the lookup holds copies of the entries.
        BuildCharacterLookup();
        if (IsDynamic())
        {
            if (m_FontNames.empty())
            {
                ErrorString("Font does not contain font names!");
                m_FontNames.push_back(core::string("Arial"));
            }
            LoadFacesFromMemory();
            ResetDynamicTexture();
            if (mode == 0 || (mode & 1) != 0)
                InvokeTextureRebuilt();
        }
        if ((mode & 1) == 0)
            RefreshAllTextMeshes();
    }
}
