#pragma once
// What every GUI drawing shares, made on first use and kept for the life of
// the process: the clip texture "TarvoGUIClip" (published as the global
// "_GUIClipTexture"), the blit, clip and clip-text materials of the three
// hidden GUI shaders, the default font, the default skin and the font a
// script sets for styles without one. Cached instance ids are resolved again
// at every use, so an unloaded font or skin is loaded again on the next ask.
#include <cstdint>

class Material;
class MonoBehaviour;
class Object;
class Texture2D;
namespace TextRendering { class Font; }

enum
{
    kGUIClipTextureSide = 16
};

// 16 x 16 alpha, point-filtered, clamped: texels with x and y in 1..14 are
// 255, the ring is 0. Null while textures cannot be made.
Texture2D* GetGUIClipTexture();
// Null while the shader is not known to the script mapper.
Material* GetGUIBlitMaterial();
Material* GetGUIClipMaterial();
Material* GetGUIClipTextMaterial();

// The built-in "Arial.ttf"; null after logging "Couldn't load default font
// or font material!" when there is none.
TextRendering::Font* GetDefaultFont();
// The built-in script resource "GameSkin/GameSkin.guiskin", or null.
Object* GetDefaultSkin();
// 0 clears it: styles without a font take the default font again.
void SetStyleDefaultFont(TextRendering::Font* font);
// The style default font, or null when none is set or it is gone.
TextRendering::Font* GetStyleDefaultFont();
// Null for 0; the mapped object, or the one the persistent manager loads,
// when it is a font.
TextRendering::Font* ResolveFont(int32_t instanceID);
