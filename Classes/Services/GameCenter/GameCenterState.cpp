/*
 * Owns the single GameCenterState and answers questions about the local player through it.
 * GetGameCenterState settles support once, by looking up the local-player class, and the queries
 * test that flag before they touch GKLocalPlayer. Pictures and placeholders are both built by
 * NewTexture and handed out as script wrappers; the local player's one is held by the state's
 * strong handle until it is replaced or the state is forgotten.
 */
#include "Classes/Services/GameCenter/GameCenterState.h"

#include "Classes/Services/GameCenter/GameKitLoading.h"
#include "Runtime/Graphics/Texture2D/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    constexpr int32_t kPlaceholderSize = 76;
    // 32-bit ARGB.
    constexpr int32_t kARGB32 = 5;

    // Returned as a reference to the pointer, so that creating and forgetting the state both
    // change the same slot.
    GameCenterState*& StateSlot()
    {
        static GameCenterState* s_State = nullptr;
        return s_State;
    }

    const GKLocalPlayer* AuthenticatedPlayer(const GameCenterState& state)
    {
        if (!state.supported || !GKLocalPlayer::LocalPlayer().IsAuthenticated())
            return nullptr;
        return &GKLocalPlayer::LocalPlayer();
    }

    core::string TextOrEmpty(const char* text) { return text != nullptr ? core::string(text) : core::string(); }

    // A new texture of the size, one image, no mip maps; null when the size
    // is refused.
    Texture2D* NewTexture(int32_t width, int32_t height)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture == nullptr)
            return nullptr;
        // The order matters: defaults first, then the pixel storage, and waking last, so a texture
        // whose size is refused is destroyed without ever having been awakened.
        texture->Reset();
        if (!texture->InitTexture(width, height, kARGB32, 0, 1, -1, nullptr))
        {
            DestroyOneObject(texture);
            return nullptr;
        }
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return texture;
    }
}

GameCenterState& GetGameCenterState()
{
    GameCenterState*& state = StateSlot();
    if (state == nullptr)
    {
        state = new GameCenterState();
        // Decided only here. If the framework is installed or removed later, the flag stays as it
        // is until ForgetGameCenterState clears the slot.
        state->supported = GetGameKitClass(kGameKitLocalPlayer) != nullptr;
    }
    return *state;
}

void ForgetGameCenterState()
{
    GameCenterState*& state = StateSlot();
    // The strong handle is released before its owner is deleted. With the slot null and the load
    // forgotten, the next GetGameCenterState looks for the framework again.
    if (state != nullptr)
        state->localPlayerImage.Release();
    delete state;
    state = nullptr;
    ForgetGameKitLoad();
}

bool IsLocalPlayerAuthenticated(const GameCenterState& state) { return AuthenticatedPlayer(state) != nullptr; }

core::string GetLocalPlayerAlias(const GameCenterState& state)
{
    return state.supported ? TextOrEmpty(GKLocalPlayer::LocalPlayer().GetAlias()) : core::string();
}

core::string GetLocalPlayerID(const GameCenterState& state)
{
    return state.supported ? TextOrEmpty(GKLocalPlayer::LocalPlayer().GetPlayerID()) : core::string();
}

bool IsLocalPlayerUnderage(const GameCenterState& state) { return state.supported && GKLocalPlayer::LocalPlayer().IsUnderage(); }

ScriptingObjectPtr GetLocalPlayerImage(GameCenterState& state)
{
    ScriptingObjectPtr image = state.localPlayerImage.GetTarget();
    // Both conditions count: a picture stored during an earlier sign-in is not returned once the
    // player is no longer authenticated, but replaced by a placeholder. In that state each call
    // makes another placeholder and drops the previous one.
    if (IsLocalPlayerAuthenticated(state) && image != nullptr)
        return image;
    image = CreatePlaceholderUserImage();
    SetLocalPlayerImage(state, image);
    return image;
}

void SetLocalPlayerImage(GameCenterState& state, ScriptingObjectPtr texture)
{
    state.localPlayerImage.Release();
    state.localPlayerImage.AcquireStrong(texture);
}

ScriptingObjectPtr CreatePlaceholderUserImage()
{
    Texture2D* texture = NewTexture(kPlaceholderSize, kPlaceholderSize);
    return texture != nullptr ? Scripting::GetScriptingWrapper(texture) : nullptr;
}

ScriptingObjectPtr TextureFromImage(const GKImage& image)
{
    Texture2D* texture = NewTexture(image.width, image.height);
    if (texture == nullptr)
        return nullptr;
    // Without PNG bytes the texture is still returned, at the picture's size but with no image
    // loaded into it.
    if (!image.png.empty())
        LoadImageIntoTexture(*texture, image.png.data(), image.png.size(), false, false);
    return Scripting::GetScriptingWrapper(texture);
}

ScriptingObjectPtr TextureForPhoto(const GKImage* photo)
{
    return photo != nullptr ? TextureFromImage(*photo) : CreatePlaceholderUserImage();
}
