#pragma once
// The actors' animators: four frames of the builder's own drawing per kind
// of actor (idle, two walk frames, the shot pose, each a disc of its own
// colour), compiled clips per pose that set the body's sprite, and per
// actor a controller over the game's parameters: Idle and Walk follow
// "Moving", "Shoot" and "Throw" take the Shot pose from any state, which
// returns to Idle once played. An enemy's Idle blends two idle clips over
// "RandomSpeed", which also scales its speed, and carries a
// RandomAnimatorFloat that picks the value each time the state is entered.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AnimatorController;
struct AuthoredClip;
class Object;
class SampleObjects;
class Sprite;

enum GameActorFrame : int32_t
{
    kGameActorFrameIdle,
    kGameActorFrameWalkA,
    kGameActorFrameWalkB,
    kGameActorFrameShot,
    kGameActorFrameCount
};

// The frames' names and the RGBA bytes of their discs, per kind.
extern const char* const kGamePlayerFrameNames[kGameActorFrameCount];
extern const uint8_t kGamePlayerFrameColors[kGameActorFrameCount][4];
extern const char* const kGameEnemyFrameNames[kGameActorFrameCount];
extern const uint8_t kGameEnemyFrameColors[kGameActorFrameCount][4];
// How long each walk frame shows, and the shot pose.
constexpr float kGameActorWalkFrameSeconds = 0.15f;
constexpr float kGameActorShotSeconds = 0.3f;
// The range RandomAnimatorFloat picks an enemy's idle speed from.
constexpr float kGameEnemyIdleSpeedMin = 0.8f;
constexpr float kGameEnemyIdleSpeedMax = 1.2f;
// The clips of an actor: idle, walk, shot, and for an enemy a second idle.
constexpr size_t kGamePlayerPoseClipCount = 3;
constexpr size_t kGameEnemyPoseClipCount = 4;

struct GameActorAnimator
{
    // Clips, the behaviour and the controller, in a fixed order.
    std::vector<Object*> assets;
    AnimatorController* controller = nullptr;
};

// A clip that shows the frames at their times on the body's renderer.
AuthoredClip FrameClip(const char* name, const char* bodyPath, std::vector<std::pair<float, Sprite*> > frames, bool loop);

// Draws the frames with makeSprite (a disc of the colour, its texture kept
// by the caller); false when one cannot be made.
bool MakeGameActorFrames(const std::function<Sprite*(const char* name, const uint8_t (&colour)[4])>& makeSprite,
    const char* const (&names)[kGameActorFrameCount], const uint8_t (&colours)[kGameActorFrameCount][4], Sprite* (&frames)[kGameActorFrameCount]);

// The actor's clips on its body (GameActorBodyName) and its controller,
// with the enemy's random idle when asked; false, logged, when one cannot
// be made.
bool MakeGameActorAnimator(SampleObjects& objects, const char* actor, Sprite* const (&frames)[kGameActorFrameCount], bool randomIdle,
    GameActorAnimator& made);

// The clips compiled and a controller "<name>" of one layer that plays the
// first of them in the state, looping; false, logged, when one cannot be
// made.
bool MakeLoopingAnimator(SampleObjects& objects, const std::vector<AuthoredClip>& descriptions, const std::string& name, const char* state,
    GameActorAnimator& made);

// The goal's animator: it waits until "Complete", then swells the goal's
// pivot to kGameGoalCompleteScale over kGameGoalCompleteSeconds and holds.
constexpr float kGameGoalCompleteScale = 2.0f;
constexpr float kGameGoalCompleteSeconds = 0.5f;
constexpr size_t kGameGoalPoseClipCount = 2;
bool MakeGameGoalAnimator(SampleObjects& objects, GameActorAnimator& made);
// The HUD banner's animator: the same on its own object at
// "LevelComplete", to kGameBannerCompleteScale.
constexpr float kGameBannerCompleteScale = 1.4f;
constexpr float kGameBannerCompleteSeconds = 0.4f;
constexpr size_t kGameBannerPoseClipCount = 2;
bool MakeGameBannerAnimator(SampleObjects& objects, GameActorAnimator& made);
// The HUD's animator, which the level manager triggers: "GameOver" drops
// the hearts by kGameHudLostDrop, "LevelWon" swells the collected items'
// column (the hearts hide once the level is won) to kGameHudWonScale, each
// over kGameHudAnimationSeconds.
constexpr float kGameHudLostDrop = 1.0f;
constexpr float kGameHudWonScale = 1.5f;
constexpr float kGameHudAnimationSeconds = 0.5f;
constexpr size_t kGameHudPoseClipCount = 3;
bool MakeGameHudAnimator(SampleObjects& objects, GameActorAnimator& made);

// Sets up an Animator component to run the controller in the culling mode.
std::function<bool(Object& component)> GameAnimatorSetUp(const AnimatorController* controller, int32_t cullingMode);
