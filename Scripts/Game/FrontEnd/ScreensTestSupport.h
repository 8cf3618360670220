/*
 * SetUp and TearDown clear the shared state around a test, and DestroyAll does the same between
 * the cases of a table inside one test. The element helpers all go through UiObject, which makes
 * the canvas on first use and keeps it in m_Canvas. That reference is static, so it has to be
 * cleared whenever the objects behind it go away.
 */
#pragma once
// The progression, statistics and menu screens' tests: the front end's
// fixture with real UI elements (texts, images and buttons under one
// overlay canvas) and the event system under its fixed name. The screens'
// class-wide state is reset around every case.
#include <string>
#include <vector>
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"
#include "Scripts/Game/FrontEnd/Menus/LevelSelectButton.h"
#include "Scripts/Game/FrontEnd/Menus/MenuStartComponents.h"
#include "Scripts/Game/FrontEnd/Statistics/CharacterStatusPanel.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace FrontEndTests
{
    class ScreensTest : public FrontEndTest
    {
    protected:
        // The base fixture is set up first here and torn down last in TearDown, so this class's
        // references are cleared while the base is still in place.
        void SetUp() override
        {
            FrontEndTest::SetUp();
            m_Canvas = Ref<TE::GameObject>();
            ResetScreenStatics();
        }

        void TearDown() override
        {
            ResetScreenStatics();
            m_Canvas = Ref<TE::GameObject>();
            FrontEndTest::TearDown();
        }

        // These statics outlive the objects of a test. A panel left in Instance or a level left in
        // either highestLevel would carry over into the next case.
        static void ResetScreenStatics()
        {
            CharacterStatusPanel::Instance = Ref<CharacterStatusPanel>();
            PreferenceBootstrap::highestLevel = 0;
            LevelSelectButton::highestLevel = 0;
        }

        // Frames of 0.02 s.
        void Frames(int32_t count) { RunFor(0.02 * count); }

        // Destroys every object made so far, for the next case of a table.
        void DestroyAll()
        {
            // Goes from the newest object to the oldest. The roots are looked up in memory first,
            // so one that the test has already destroyed is skipped.
            for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
                if (Object* root = FindObjectInMemory(*it))
                    DestroyObjectImmediate(root);
            m_Roots.clear();
            // With the reference cleared, the next UiObject call builds a new canvas instead of
            // parenting to the destroyed one.
            m_Canvas = Ref<TE::GameObject>();
            ResetFrontEndStatics();
            ResetScreenStatics();
        }

        // An element under the test's overlay canvas, made with it.
        Ref<TE::GameObject> UiObject(const char* name, const Ref<TE::GameObject>& parent = Ref<TE::GameObject>())
        {
            // Tests that make no UI element get no canvas; the first element makes it and later
            // ones share it.
            if (!m_Canvas)
            {
                m_Canvas = MakeGameObject("Canvas");
                m_Canvas->AddComponent<TE::RectTransform>();
                m_Canvas->AddComponent<TE::Canvas>();
            }
            Ref<TE::GameObject> object = MakeGameObject(name);
            Ref<TE::RectTransform> rect = object->AddComponent<TE::RectTransform>();
            object->AddComponent<TE::CanvasRenderer>();
            // Without a given parent the element goes directly under the canvas. The false keeps
            // its local placement relative to the new parent instead of its world position.
            rect->SetParent((parent ? parent : m_Canvas.Get())->get_transform(), false);
            return object;
        }

        Ref<TarvoUI::Text> UiText(const char* name, const Ref<TE::GameObject>& parent = Ref<TE::GameObject>())
        {
            return UiObject(name, parent)->AddComponent<TarvoUI::Text>();
        }
        Ref<TarvoUI::Image> UiImage(const char* name, const Ref<TE::GameObject>& parent = Ref<TE::GameObject>())
        {
            return UiObject(name, parent)->AddComponent<TarvoUI::Image>();
        }
        // An object with an image and a button; components added to it
        // before it is given back find the button.
        Ref<TarvoUI::Button> UiButton(const char* name)
        {
            Ref<TE::GameObject> object = UiObject(name);
            object->AddComponent<TarvoUI::Image>();
            return object->AddComponent<TarvoUI::Button>();
        }
        Ref<TarvoUI::EventSystem> MakeEventSystem() { return MakeComponent<TarvoUI::EventSystem>(GameTexts::kEventSystemObjectName); }

        static std::string TextOf(const Ref<TarvoUI::Text>& text) { return Utf8(text->get_text()); }
        // The holder's object must have an Image, since the component found is used without a
        // check.
        static std::string SpriteOf(const Ref<TE::Component>& holder) { return SpriteName(holder->GetComponent<TarvoUI::Image>()->get_sprite()); }
        static bool Active(const Ref<TE::GameObject>& object) { return object->get_activeSelf(); }

        Ref<Array<Ref<TE::GameObject>>> Objects(const char* prefix, int32_t count)
        {
            Ref<Array<Ref<TE::GameObject>>> objects = Array<Ref<TE::GameObject>>::New(count);
            // The names count from 0: the prefix "Slot" with a count of 3 gives Slot0, Slot1 and
            // Slot2.
            for (int32_t i = 0; i < count; ++i)
                objects->Set(i, MakeGameObject((std::string(prefix) + std::to_string(i)).c_str()));
            return objects;
        }

        static int32_t CountActive(const Ref<Array<Ref<TE::GameObject>>>& objects)
        {
            int32_t active = 0;
            // Adds 1 for each object whose own active flag is set. The parents are not looked at,
            // so an active child of an inactive parent still counts.
            for (int32_t i = 0; i < objects->GetLength(); ++i)
                active += (*objects)[i]->get_activeSelf();
            return active;
        }

        // Flattens each recorded event to one line, so a test can compare the whole list at once.
        // An event "open" with the parameters "a" and "b" becomes "open a b".
        static std::vector<std::string> Events()
        {
            std::vector<std::string> sent;
            for (const AnalyticsTests::RecordedEvent& event : AnalyticsTests::Recorded().sent)
            {
                std::string line = event.name;
                for (const std::string& parameter : event.parameters)
                    line += " " + parameter;
                sent.push_back(line);
            }
            return sent;
        }

        static inline StaticRef<TE::GameObject> m_Canvas;
    };
}
