/*
 * Describes the minimap's script classes to the runtime: their names, fields, field flags and
 * methods. RegisterMinimap is the single entry; it passes one ScriptRegistration and the game's
 * namespace text to four helpers, and each of them adds its classes by chaining calls on what
 * r.Class returns. Two flag sets sort the fields into settings that are stored and state that is
 * worked out while the game runs. No minimap logic runs here, so a member added to one of the
 * classes is known to the metadata only once the matching helper has a line for it.
 */
#include "Scripts/Game/Minimap/MinimapRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Game/Minimap/MinimapFog.h"
#include "Scripts/Game/Minimap/MinimapFrame.h"
#include "Scripts/Game/Minimap/MinimapMarker.h"
#include "Scripts/Game/Minimap/MinimapSource.h"
#include "Scripts/Game/Minimap/MinimapTexture.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/RawImage.h"

namespace TarvoGame
{
    namespace
    {
        // For values that are chosen from outside, such as colours, sizes, sprites and switches,
        // which the methods read but could not work out again. Moving a field from this set to the
        // next one would lose its stored value, since that set carries kFieldNotSerialized.
        constexpr uint32_t kMapSetting = kFieldPublic;
        // Run-time state with no serialized form.
        constexpr uint32_t kMapState = kFieldPrivate | kFieldNotSerialized;

        // Registers the classes on the path from tiles to picture: MinimapSource creates a
        // MinimapTexture, gives it the view's MinimapSettings and takes a sprite from it. The
        // flags follow that split: MinimapSettings holds only settings, MinimapTexture only state,
        // and MinimapSource a single setting.
        void RegisterPicture(ScriptRegistration& r, const char* ns)
        {
            // The one class here marked Serializable(). It is a plain ScriptObject, not a
            // component, and MinimapView holds it in textureSettings, itself a setting, so its
            // values need a serialized form of their own. The fields stand in the same order as in
            // the header, which calls that the serialized order; keep the two lists in step.
            // PaletteColor has no entry, as it is called from C++ by MinimapTexture::Generate.
            r.Class<MinimapSettings>(ns, "MinimapSettings")
                .Serializable()
                .TARVO_FIELD(MinimapSettings, backgroundColor, kMapSetting)
                .TARVO_FIELD(MinimapSettings, solidColor, kMapSetting)
                .TARVO_FIELD(MinimapSettings, palette, kMapSetting)
                .TARVO_FIELD(MinimapSettings, pixelsPerUnit, kMapSetting)
                .TARVO_FIELD(MinimapSettings, border, kMapSetting)
                .TARVO_METHOD(MinimapSettings, get_BackgroundColor)
                .TARVO_METHOD(MinimapSettings, set_BackgroundColor)
                .TARVO_METHOD(MinimapSettings, get_SolidColor)
                .TARVO_METHOD(MinimapSettings, set_SolidColor)
                .TARVO_METHOD(MinimapSettings, get_Palette)
                .TARVO_METHOD(MinimapSettings, set_Palette)
                .TARVO_METHOD(MinimapSettings, get_PixelsPerUnit)
                .TARVO_METHOD(MinimapSettings, set_PixelsPerUnit)
                .TARVO_METHOD(MinimapSettings, get_Border)
                .TARVO_METHOD(MinimapSettings, set_Border);
            // Even settings counts as state here, because the object serves a single build: Ctor
            // gives it the tile system, set_Settings the view's settings, Generate fills in the
            // bounds and the texture, and get_Sprite adds the sprite on request. None of it is
            // worth storing, since a new build starts from a new object. MeasureBounds is private
            // and has no entry; it runs inside Generate, after settings is known to be there.
            r.Class<MinimapTexture>(ns, "MinimapTexture")
                .TARVO_FIELD(MinimapTexture, tileSystem, kMapState)
                .TARVO_FIELD(MinimapTexture, generated, kMapState)
                .TARVO_FIELD(MinimapTexture, texture, kMapState)
                .TARVO_FIELD(MinimapTexture, sprite, kMapState)
                .TARVO_FIELD(MinimapTexture, settings, kMapState)
                .TARVO_FIELD(MinimapTexture, minIndex, kMapState)
                .TARVO_FIELD(MinimapTexture, maxIndex, kMapState)
                .TARVO_FIELD(MinimapTexture, worldMin, kMapState)
                .TARVO_FIELD(MinimapTexture, worldMax, kMapState)
                .TARVO_FIELD(MinimapTexture, tileRows, kMapState)
                .TARVO_FIELD(MinimapTexture, tileColumns, kMapState)
                .TARVO_FIELD(MinimapTexture, paddedRows, kMapState)
                .TARVO_FIELD(MinimapTexture, paddedColumns, kMapState)
                .TARVO_METHOD(MinimapTexture, Generate)
                .TARVO_METHOD(MinimapTexture, get_Texture)
                .TARVO_METHOD(MinimapTexture, get_Sprite)
                .TARVO_METHOD(MinimapTexture, set_Settings)
                .TARVO_METHOD(MinimapTexture, get_MinIndex)
                .TARVO_METHOD(MinimapTexture, set_MinIndex)
                .TARVO_METHOD(MinimapTexture, get_MaxIndex)
                .TARVO_METHOD(MinimapTexture, set_MaxIndex)
                .TARVO_METHOD(MinimapTexture, get_WorldMin)
                .TARVO_METHOD(MinimapTexture, set_WorldMin)
                .TARVO_METHOD(MinimapTexture, get_WorldMax)
                .TARVO_METHOD(MinimapTexture, set_WorldMax);
            // Start has no line of its own. MessageMethods() appears on each class in these
            // helpers except the two plain ScriptObject ones, the settings and the picture.
            // NextPowerOfTwo is overloaded, so its bare address does not name one function; each
            // static_cast picks an overload by its signature. Both are static, hence plain
            // function pointer types, and both go in under the same name, to be told apart by
            // parameter type.
            r.Class<MinimapSource>(ns, "MinimapSource")
                .TARVO_FIELD(MinimapSource, buildOnStart, kMapSetting)
                .MessageMethods()
                .TARVO_METHOD(MinimapSource, Build)
                .TARVO_METHOD(MinimapSource, get_BuildOnStart)
                .TARVO_METHOD(MinimapSource, set_BuildOnStart)
                .Method<static_cast<float (*)(float)>(&MinimapSource::NextPowerOfTwo)>("NextPowerOfTwo")
                .Method<static_cast<TarvoEngine::Vector2 (*)(TarvoEngine::Vector2)>(&MinimapSource::NextPowerOfTwo)>("NextPowerOfTwo");
        }

        // Registers the two classes that have a class-wide Instance. It is exposed through
        // get_Instance and set_Instance and has no field entry, so it belongs to neither flag set.
        void RegisterView(ScriptRegistration& r, const char* ns)
        {
            // The settings are backgroundSprite, backgroundTint, textureSettings and target. The
            // rest is made again at run time: OnEnable finds canvas, BuildChildren makes the
            // images and mapRect, SetMap derives corners, sizes and scales, and Update refreshes
            // scrollOffset. ownsMapSprite in particular must not be stored: a restored true would
            // send ClearMap to mapImage before BuildChildren has made it. For the two background
            // settings the setters matter as well, because they also update the live image, which
            // a write to the field does not.
            r.Class<MinimapView>(ns, "MinimapView")
                .TARVO_FIELD(MinimapView, canvas, kMapState)
                .TARVO_FIELD(MinimapView, backgroundImage, kMapState)
                .TARVO_FIELD(MinimapView, mapImage, kMapState)
                .TARVO_FIELD(MinimapView, mapRect, kMapState)
                .TARVO_FIELD(MinimapView, scrollOffset, kMapState)
                .TARVO_FIELD(MinimapView, ownsMapSprite, kMapState)
                .TARVO_FIELD(MinimapView, backgroundSprite, kMapSetting)
                .TARVO_FIELD(MinimapView, backgroundTint, kMapSetting)
                .TARVO_FIELD(MinimapView, textureSettings, kMapSetting)
                .TARVO_FIELD(MinimapView, target, kMapSetting)
                .TARVO_FIELD(MinimapView, worldCorner0, kMapState)
                .TARVO_FIELD(MinimapView, worldCorner1, kMapState)
                .TARVO_FIELD(MinimapView, inverseScale, kMapState)
                .TARVO_FIELD(MinimapView, viewScale, kMapState)
                .TARVO_FIELD(MinimapView, pixelScale, kMapState)
                .TARVO_FIELD(MinimapView, inversePixelScale, kMapState)
                .TARVO_FIELD(MinimapView, spritePixelSize, kMapState)
                .TARVO_FIELD(MinimapView, innerPixelSize, kMapState)
                .TARVO_FIELD(MinimapView, mapViewSize, kMapState)
                .TARVO_FIELD(MinimapView, worldSize, kMapState)
                .MessageMethods()
                .TARVO_METHOD(MinimapView, get_Instance)
                .TARVO_METHOD(MinimapView, set_Instance)
                .TARVO_METHOD(MinimapView, get_BackgroundSprite)
                .TARVO_METHOD(MinimapView, set_BackgroundSprite)
                .TARVO_METHOD(MinimapView, get_BackgroundTint)
                .TARVO_METHOD(MinimapView, set_BackgroundTint)
                .TARVO_METHOD(MinimapView, get_TextureSettings)
                .TARVO_METHOD(MinimapView, set_TextureSettings)
                .TARVO_METHOD(MinimapView, get_Target)
                .TARVO_METHOD(MinimapView, set_Target)
                .TARVO_METHOD(MinimapView, SetMap)
                .TARVO_METHOD(MinimapView, ClearMap)
                .TARVO_METHOD(MinimapView, RemoveMap)
                .TARVO_METHOD(MinimapView, CreateChild)
                .TARVO_METHOD(MinimapView, WorldToMap)
                .TARVO_METHOD(MinimapView, WorldToView)
                .TARVO_METHOD(MinimapView, WorldToPixel)
                .TARVO_METHOD(MinimapView, ViewToWorld)
                .TARVO_METHOD(MinimapView, PixelToWorld)
                .TARVO_METHOD(MinimapView, PixelToView)
                .TARVO_METHOD(MinimapView, ViewToPixel)
                .TARVO_METHOD(MinimapView, PixelsToView)
                .TARVO_METHOD(MinimapView, ViewToPixels)
                .TARVO_METHOD(MinimapView, AddScroll)
                .TARVO_METHOD(MinimapView, RemoveScroll)
                .TARVO_METHOD(MinimapView, PixelVectorToView)
                .TARVO_METHOD(MinimapView, PixelVectorToWorld)
                .TARVO_METHOD(MinimapView, get_ScrollOffset)
                .TARVO_METHOD(MinimapView, set_ScrollOffset)
                .TARVO_METHOD(MinimapView, get_WorldCorner0)
                .TARVO_METHOD(MinimapView, set_WorldCorner0)
                .TARVO_METHOD(MinimapView, get_WorldCorner1)
                .TARVO_METHOD(MinimapView, set_WorldCorner1)
                .TARVO_METHOD(MinimapView, get_ViewScale)
                .TARVO_METHOD(MinimapView, set_ViewScale)
                .TARVO_METHOD(MinimapView, get_InverseScale)
                .TARVO_METHOD(MinimapView, set_InverseScale)
                .TARVO_METHOD(MinimapView, get_PixelScale)
                .TARVO_METHOD(MinimapView, set_PixelScale)
                .TARVO_METHOD(MinimapView, get_InversePixelScale)
                .TARVO_METHOD(MinimapView, set_InversePixelScale)
                .TARVO_METHOD(MinimapView, get_SpritePixelSize)
                .TARVO_METHOD(MinimapView, get_InnerPixelSize)
                .TARVO_METHOD(MinimapView, get_MapViewSize)
                .TARVO_METHOD(MinimapView, get_WorldSize);
            // Only frameShape is stored. halfWidth, halfHeight and radius have no serialized form
            // and no accessor here, so a loaded frame starts without the values it had before.
            r.Class<MinimapFrame>(ns, "MinimapFrame")
                .TARVO_FIELD(MinimapFrame, halfWidth, kMapState)
                .TARVO_FIELD(MinimapFrame, halfHeight, kMapState)
                .TARVO_FIELD(MinimapFrame, radius, kMapState)
                .TARVO_FIELD(MinimapFrame, frameShape, kMapSetting)
                .MessageMethods()
                .TARVO_METHOD(MinimapFrame, get_Instance)
                .TARVO_METHOD(MinimapFrame, set_Instance)
                .TARVO_METHOD(MinimapFrame, get_FrameShape)
                .TARVO_METHOD(MinimapFrame, set_FrameShape)
                .TARVO_METHOD(MinimapFrame, Clamp)
                .TARVO_METHOD(MinimapFrame, CreateMarkerObject);
        }

        // Neither class in this group has an Instance entry as the view and the frame do, so
        // nothing in their metadata assumes that there is just one.
        void RegisterMarkers(ScriptRegistration& r, const char* ns)
        {
            // The first three fields are state and the six from iconSprite to fadeLength are
            // settings. Each setting has both a getter and a setter below, while the state fields
            // have neither. A new setting therefore takes three lines: the field with kMapSetting
            // and its two accessors.
            r.Class<MinimapMarker>(ns, "MinimapMarker")
                .TARVO_FIELD(MinimapMarker, icon, kMapState)
                .TARVO_FIELD(MinimapMarker, iconTransform, kMapState)
                .TARVO_FIELD(MinimapMarker, onEdgeFrame, kMapState)
                .TARVO_FIELD(MinimapMarker, iconSprite, kMapSetting)
                .TARVO_FIELD(MinimapMarker, iconColor, kMapSetting)
                .TARVO_FIELD(MinimapMarker, useEdgeFrame, kMapSetting)
                .TARVO_FIELD(MinimapMarker, fadeWithDistance, kMapSetting)
                .TARVO_FIELD(MinimapMarker, fadeStart, kMapSetting)
                .TARVO_FIELD(MinimapMarker, fadeLength, kMapSetting)
                .MessageMethods()
                .TARVO_METHOD(MinimapMarker, get_IconSprite)
                .TARVO_METHOD(MinimapMarker, set_IconSprite)
                .TARVO_METHOD(MinimapMarker, get_IconColor)
                .TARVO_METHOD(MinimapMarker, set_IconColor)
                .TARVO_METHOD(MinimapMarker, get_UseEdgeFrame)
                .TARVO_METHOD(MinimapMarker, set_UseEdgeFrame)
                .TARVO_METHOD(MinimapMarker, get_FadeWithDistance)
                .TARVO_METHOD(MinimapMarker, set_FadeWithDistance)
                .TARVO_METHOD(MinimapMarker, get_FadeStart)
                .TARVO_METHOD(MinimapMarker, set_FadeStart)
                .TARVO_METHOD(MinimapMarker, get_FadeLength)
                .TARVO_METHOD(MinimapMarker, set_FadeLength)
                .TARVO_METHOD(MinimapMarker, UpdateFade);
            // Lists no field and no method by name. A field added to this class needs a line here,
            // with one of the two flag sets, before the metadata knows of it.
            r.Class<MinimapTargetSetter>(ns, "MinimapTargetSetter").MessageMethods();
        }

        void RegisterFog(ScriptRegistration& r, const char* ns)
        {
            // The nine fields down to brushObject are state and the five from revealLayerName on
            // are settings, each with its getter and setter. initialized has to share the flags of
            // the objects beside it: stored as true, it would let a loaded object pass for set up
            // while canvas, fogCamera and the others, which have no serialized form, were empty
            // again.
            r.Class<MinimapFog>(ns, "MinimapFog")
                .TARVO_FIELD(MinimapFog, initialized, kMapState)
                .TARVO_FIELD(MinimapFog, canvas, kMapState)
                .TARVO_FIELD(MinimapFog, overlayRect, kMapState)
                .TARVO_FIELD(MinimapFog, overlayImage, kMapState)
                .TARVO_FIELD(MinimapFog, fogMaterial, kMapState)
                .TARVO_FIELD(MinimapFog, fogCamera, kMapState)
                .TARVO_FIELD(MinimapFog, fogTexture, kMapState)
                .TARVO_FIELD(MinimapFog, brushMaterial, kMapState)
                .TARVO_FIELD(MinimapFog, brushObject, kMapState)
                .TARVO_FIELD(MinimapFog, revealLayerName, kMapSetting)
                .TARVO_FIELD(MinimapFog, fogColor, kMapSetting)
                .TARVO_FIELD(MinimapFog, revealColor, kMapSetting)
                .TARVO_FIELD(MinimapFog, brushTexture, kMapSetting)
                .TARVO_FIELD(MinimapFog, brushSize, kMapSetting)
                .MessageMethods()
                .TARVO_METHOD(MinimapFog, Initialize)
                .TARVO_METHOD(MinimapFog, RefreshTexture)
                .TARVO_METHOD(MinimapFog, UpdateCamera)
                .TARVO_METHOD(MinimapFog, UpdateBrush)
                .TARVO_METHOD(MinimapFog, Fill)
                .TARVO_METHOD(MinimapFog, RevealAll)
                .TARVO_METHOD(MinimapFog, get_RevealLayerName)
                .TARVO_METHOD(MinimapFog, set_RevealLayerName)
                .TARVO_METHOD(MinimapFog, get_FogColor)
                .TARVO_METHOD(MinimapFog, set_FogColor)
                .TARVO_METHOD(MinimapFog, get_RevealColor)
                .TARVO_METHOD(MinimapFog, set_RevealColor)
                .TARVO_METHOD(MinimapFog, get_BrushTexture)
                .TARVO_METHOD(MinimapFog, set_BrushTexture)
                .TARVO_METHOD(MinimapFog, get_BrushSize)
                .TARVO_METHOD(MinimapFog, set_BrushSize);
        }
    }

    // The four helpers cover eight classes, each named in exactly one of them, so one call
    // registers each class once. A second call on the same registration would hand it the same
    // names again.
    void RegisterMinimap(ScriptRegistration& r)
    {
        // The same constant that the class headers give to TARVO_CLASS_NAMED. The name a class
        // declares and the name it is registered under have to agree, so both take it from one
        // place.
        const char* ns = GameTexts::kGameNamespace;
        // The helpers share only r and ns, and none uses a result of another, so a further group
        // can be added as one more call.
        RegisterPicture(r, ns);
        RegisterView(r, ns);
        RegisterMarkers(r, ns);
        RegisterFog(r, ns);
    }
}
