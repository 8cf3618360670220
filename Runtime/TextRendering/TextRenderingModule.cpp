/*
 * Connects fonts and cached text generators to the rest of the engine through one interface object
 * and a set of callbacks. Registration only hands function pointers to the module registry; the
 * object is created, published and hooked to the player loop, scene loading and the graphics
 * device when the registry runs the initialiser. Calls through the interface are forwarded to the
 * generators or the font's implementation, so the object keeps no state. Cleanup withdraws it and
 * empties the generator cache.
 */
#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/GUIText/GUIText.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"

namespace TextRendering
{
    namespace
    {
        class TextRenderingModule final : public ITextRendering
        {
        public:
            TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText, bool pixelCorrect,
                ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelScale, int32_t fontStyle) override
            {
                const TextMeshRequest request = MakeTextMeshRequest(text, anchor, alignment, richText, pixelCorrect, color, fontSize, wrapWidth, tabSize,
                    lineSpacing, pixelScale, fontStyle);
                // A null font is passed on as null instead of being dereferenced. The idle
                // collection and ClearAll release generators, so a caller should not keep the
                // returned pointer past either.
                return TextMeshGenerator::Get(request, font != nullptr ? &font->GetImpl() : nullptr);
            }

            Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) override
            {
                return generator.GetCursorPosition(rect, index);
            }

            int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) override
            {
                return generator.GetCursorIndex(rect, point);
            }

            void FlushTextGenerators() override { TextMeshGenerator::ClearAll(); }

            int32_t GetCharacterIndexAtOffset(Font& font, const UTF16String& text, int32_t size, int32_t style, float width) override
            {
                // Takes the font by reference, so unlike GetTextMeshGenerator it cannot be called
                // without one.
                return font.GetImpl().GetCharacterIndexAtWidth(text.GetText(), text.GetLength(), size, style, width);
            }
        };

        // Null outside the time between initialise and cleanup; kept here so that cleanup can
        // delete the object.
        TextRenderingModule* s_Module = nullptr;

        void InitializeTextRenderingModule()
        {
            // The label has to match the one cleanup passes to DeleteWithLabel.
            s_Module = NewWithLabel<TextRenderingModule>(kMemFont);
            SetITextRendering(s_Module);
            // A single function slot: the assignment replaces whatever it held, while the hooks
            // below are registered beside others.
            GetPlayerLoopCallbacks().collectTextRenderingCaches = &TextMeshGenerator::CollectUnused;
            GetGlobalCallbacks().didLoadScene.Register(&TextMeshGenerator::ClearAll);
            // The font textures come back after a context loss; the cached
            // meshes go before their device.
            GfxDeviceResourceCallbacks& device = GetGfxDeviceResourceCallbacks();
            device.rebuild.Register(&RebuildAllFontTextures);
            device.release.Register(&TextMeshGenerator::ClearAll);
        }

        void CleanupTextRenderingModule()
        {
            DeleteWithLabel(s_Module, kMemFont);
            s_Module = nullptr;
            SetITextRendering(nullptr);
            TextMeshGenerator::ClearAll();
        }

        // Fills this module's place in the registry's per-module callbacks, where it has no work
        // to do.
        void TextRenderingModuleNoStep() {}
    }
}

void RegisterTextRenderingClasses()
{
    RegisterFontClass();
    RegisterTextMeshClass();
    RegisterGUITextClass();
}

void RegisterTextRenderingModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&TextRendering::InitializeTextRenderingModule);
    registry.perModule.Register(&TextRendering::TextRenderingModuleNoStep);
    registry.cleanup.Register(&TextRendering::CleanupTextRenderingModule);
}
