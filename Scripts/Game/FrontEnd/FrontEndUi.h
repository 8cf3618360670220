#pragma once
// The front end's one seam to the UI toolkit, whose classes arrive in
// parts: a table of function slots for exactly what the menus, buttons and
// HUD ask of them. An empty slot skips its step. The elements arrive as the
// components they are (a text element, or a component whose object carries
// the image or graphic) until their classes exist.
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Math/Color.h"

class String;

namespace TarvoEngine
{
    class Component;
    class GameObject;
    class Sprite;
}

namespace TarvoGame
{
    struct FrontEndUi
    {
        // A text element's text, read and set.
        Ref<String> (*getText)(const Ref<TarvoEngine::Component>& text) = nullptr;
        void (*setText)(const Ref<TarvoEngine::Component>& text, const Ref<String>& value) = nullptr;
        // The sprite of the image on the component's object.
        void (*setImageSprite)(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite) = nullptr;
        // The colour of the graphic on the component's object.
        void (*setColour)(const Ref<TarvoEngine::Component>& graphic, TarvoEngine::Color colour) = nullptr;
        // Adds a parameterless click listener to the Button of the object.
        void (*addClickListener)(const Ref<TarvoEngine::GameObject>& buttonObject, const Ref<TarvoEngine::Events::TarvoAction<>>& listener) = nullptr;
        // Makes selected the selected object of the event system on the
        // event-system object (null when none of its name exists).
        void (*setSelected)(const Ref<TarvoEngine::GameObject>& eventSystemObject, const Ref<TarvoEngine::GameObject>& selected) = nullptr;
    };

    // The process's one table.
    FrontEndUi& GetFrontEndUi();
    // Fills the slots the UI toolkit serves: getText and setText (Text.text),
    // setSelected (the event system's selection), setImageSprite
    // (Image.sprite) and setColour (Graphic.color).
    void FillFrontEndUiToolkit();

    // The slots' calls, each skipped while its slot is empty; a read through
    // an empty slot gives null.
    namespace Ui
    {
        Ref<String> GetText(const Ref<TarvoEngine::Component>& text);
        void SetText(const Ref<TarvoEngine::Component>& text, const Ref<String>& value);
        void SetImageSprite(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite);
        void SetColour(const Ref<TarvoEngine::Component>& graphic, TarvoEngine::Color colour);
        void AddClickListener(const Ref<TarvoEngine::GameObject>& buttonObject, const Ref<TarvoEngine::Events::TarvoAction<>>& listener);
        void SetSelected(const Ref<TarvoEngine::GameObject>& eventSystemObject, const Ref<TarvoEngine::GameObject>& selected);
    }
}
