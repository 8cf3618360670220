#pragma once
// The Game Center service state and the local player's queries: whether
// the service is usable (the framework has its local-player class) and the
// local player's picture as an engine texture, kept by a strong handle.
// Pictures become 2D textures from their PNG bytes on the main thread.
#include "Platform/GameKit/GKLocalPlayer.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

// The size players' photos are asked for.
constexpr int32_t kSmallPhotoSize = 0;

struct GameCenterState
{
    bool supported = false;
    // A Texture2D script object; none until a picture or a placeholder.
    ScriptingObjectHandle localPlayerImage;
};

// Made on first use, loading the framework.
GameCenterState& GetGameCenterState();
// Forgets the state and the framework's load (tests).
void ForgetGameCenterState();

// Neutral answers without the service: false, "" and a placeholder.
bool IsLocalPlayerAuthenticated(const GameCenterState& state);
core::string GetLocalPlayerAlias(const GameCenterState& state);
core::string GetLocalPlayerID(const GameCenterState& state);
bool IsLocalPlayerUnderage(const GameCenterState& state);
// The picture while authenticated and set; otherwise a new placeholder,
// which is kept.
ScriptingObjectPtr GetLocalPlayerImage(GameCenterState& state);
// Stores the texture as the local player's picture.
void SetLocalPlayerImage(GameCenterState& state, ScriptingObjectPtr texture);

// A new 76 x 76 ARGB32 texture without mip maps, each call.
ScriptingObjectPtr CreatePlaceholderUserImage();
// A texture of the picture's size holding its PNG bytes.
ScriptingObjectPtr TextureFromImage(const GKImage& image);
// The photo's texture, or a placeholder when no photo came (its request
// failed).
ScriptingObjectPtr TextureForPhoto(const GKImage* photo);
