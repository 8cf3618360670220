/*
 * Describes the menu's script classes to the script runtime: the namespace and name of each class,
 * its fields with their access flags, and methods listed by name. RegisterMenuScreens is the way
 * in and hands the registration and the namespace to three helpers, one for each group of
 * components. Two flag constants split the fields into settings and run-time state. The class
 * names are given as strings and repeat those of the C++ classes, so a rename has to be made in
 * both places.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Menus/FrontEndPoolDemo.h"
#include "Scripts/Game/FrontEnd/Menus/LevelSelectButton.h"
#include "Scripts/Game/FrontEnd/Menus/MenuStartComponents.h"
#include "Scripts/Game/FrontEnd/Menus/SpriteSwapButton.h"
#include "Scripts/Game/FrontEnd/Menus/TextureButtons.h"
#include "Scripts/UI/Core/Graphic.h"

namespace TarvoGame
{
    namespace
    {
        // For values given to a component from outside, before it starts.
        constexpr uint32_t kMenuSetting = kFieldPublic;
        // For values a component fills in itself; they are not serialized, so they are not saved
        // with a scene.
        constexpr uint32_t kMenuRunTime = kFieldPrivate | kFieldNotSerialized;

        // Registers the start-up components and the pool demo.
        void RegisterMenuStart(ScriptRegistration& r, const char* ns)
        {
            // SaveSelection is not left to MessageMethods but listed by its own name. The static
            // highestLevel has no entry.
            r.Class<PreferenceBootstrap>(ns, "PreferenceBootstrap")
                .TARVO_FIELD(PreferenceBootstrap, difficulty, kMenuRunTime)
                .TARVO_FIELD(PreferenceBootstrap, selectedCharacter, kMenuRunTime)
                .MessageMethods()
                .TARVO_METHOD(PreferenceBootstrap, SaveSelection);
            // Only the default is a setting; difficulty is run-time state and starts anew with
            // each instance.
            r.Class<DifficultyDefault>(ns, "DifficultyDefault")
                .TARVO_FIELD(DifficultyDefault, defaultDifficulty, kMenuSetting)
                .TARVO_FIELD(DifficultyDefault, difficulty, kMenuRunTime)
                .MessageMethods();
            r.Class<ShowCursor>(ns, "ShowCursor").MessageMethods();
            // The marker object and its behaviour are assigned from outside, while the selected
            // character and the roster object are run-time state.
            r.Class<SkillPointsIndicator>(ns, "SkillPointsIndicator")
                .TARVO_FIELD(SkillPointsIndicator, selectedCharacter, kMenuRunTime)
                .TARVO_FIELD(SkillPointsIndicator, rosterObject, kMenuRunTime)
                .TARVO_FIELD(SkillPointsIndicator, marker, kMenuSetting)
                .TARVO_FIELD(SkillPointsIndicator, markerBehaviour, kMenuSetting)
                .MessageMethods();
            // Takes its own namespace constant instead of ns, the one its TARVO_CLASS_NAMED line
            // also uses. The two effect references are run-time state because CycleParticles fills
            // them. The coroutine methods are listed by name, while Start is left to
            // MessageMethods.
            r.Class<FrontEnd::PoolDemo>(FrontEnd::kFrontEndNamespace, "PoolDemo")
                .TARVO_FIELD(FrontEnd::PoolDemo, rowPoolName, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, rowPrefab, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, rowCount, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, stepDelay, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, particlePoolName, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, particlePrefab, kMenuSetting)
                .TARVO_FIELD(FrontEnd::PoolDemo, firstParticles, kMenuRunTime)
                .TARVO_FIELD(FrontEnd::PoolDemo, secondParticles, kMenuRunTime)
                .MessageMethods()
                .TARVO_METHOD(FrontEnd::PoolDemo, SpawnRow)
                .TARVO_METHOD(FrontEnd::PoolDemo, DespawnRow)
                .TARVO_METHOD(FrontEnd::PoolDemo, CycleParticles);
        }

        void RegisterLevelSelect(ScriptRegistration& r, const char* ns)
        {
            // All instance fields are settings, even progress, prerequisiteCount and the
            // prerequisite progresses that Start works out. A value saved in prerequisiteCount is
            // where Start begins to count, so it has to be 0 for the count to match the filled
            // slots. The private EnableBehaviours and the static highestLevel have no entry.
            r.Class<LevelSelectButton>(ns, "LevelSelectButton")
                .TARVO_FIELD(LevelSelectButton, noHighlight, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, levelNumber, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, progress, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, lockByHighestLevel, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, requiredLevel, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, usePrerequisites, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisite1, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisite2, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisite3, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisiteCount, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisiteProgress1, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisiteProgress2, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, prerequisiteProgress3, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, lockedAlpha, kMenuSetting)
                .TARVO_FIELD(LevelSelectButton, extraGraphic, kMenuSetting)
                .MessageMethods()
                .TARVO_METHOD(LevelSelectButton, CheckLock)
                .TARVO_METHOD(LevelSelectButton, Lock)
                .TARVO_METHOD(LevelSelectButton, Unlock);
        }

        void RegisterTextureButtons(ScriptRegistration& r, const char* ns)
        {
            // The colours, the message and its receiver are settings; the screen rectangle is
            // run-time state and is not saved.
            r.Class<TextureButton>(ns, "TextureButton")
                .TARVO_FIELD(TextureButton, normalColor, kMenuSetting)
                .TARVO_FIELD(TextureButton, hoverColor, kMenuSetting)
                .TARVO_FIELD(TextureButton, message, kMenuSetting)
                .TARVO_FIELD(TextureButton, receiver, kMenuSetting)
                .TARVO_FIELD(TextureButton, screenRect, kMenuRunTime)
                .MessageMethods();
            // isOn is a setting, so a toggle can be set up to begin on or off, whereas hovered and
            // childText are run-time state. Refresh is listed by name beside the message methods.
            r.Class<TextureToggle>(ns, "TextureToggle")
                .TARVO_FIELD(TextureToggle, normalTexture, kMenuSetting)
                .TARVO_FIELD(TextureToggle, hoverTexture, kMenuSetting)
                .TARVO_FIELD(TextureToggle, onColor, kMenuSetting)
                .TARVO_FIELD(TextureToggle, offColor, kMenuSetting)
                .TARVO_FIELD(TextureToggle, isOn, kMenuSetting)
                .TARVO_FIELD(TextureToggle, message, kMenuSetting)
                .TARVO_FIELD(TextureToggle, receiver, kMenuSetting)
                .TARVO_FIELD(TextureToggle, screenRect, kMenuRunTime)
                .TARVO_FIELD(TextureToggle, hovered, kMenuRunTime)
                .TARVO_FIELD(TextureToggle, childText, kMenuRunTime)
                .MessageMethods()
                .TARVO_METHOD(TextureToggle, Refresh);
            // normalSprite is run-time state: the button takes it from its Image, so the normal
            // look is set up on the Image and not here.
            r.Class<SpriteSwapButton>(ns, "SpriteSwapButton").TARVO_FIELD(SpriteSwapButton, normalSprite, kMenuRunTime).MessageMethods();
        }
    }

    // The helpers sit in an unnamed namespace, so other files can reach these registrations only
    // through this function.
    void RegisterMenuScreens(ScriptRegistration& r, const char* ns)
    {
        RegisterMenuStart(r, ns);
        RegisterLevelSelect(r, ns);
        RegisterTextureButtons(r, ns);
    }
}
