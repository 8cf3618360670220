#pragma once
// The game level's sound sources, each routed to the mixer's effects group
// but the music: the listener on the camera; the theme on a music object
// of its own (2D, looping, the music group), which the level manager also
// plays the level's end on, and a music player without a clip, which
// silences the front end's music; the hum at the goal (3D); the weapons' shots
// from a source on the player and on each armed enemy's muzzle (the
// enemies also name the enemy shot as their single and burst shot sounds); the player's hurt
// sound from a source on its hit point; the pooled hit effect, which sounds
// as the pool hands it out; and the item pickup's effect, which sounds
// where it is shown; and the enemies' death blast, which plays the
// explosion near the camera and its quieter copy far from it. The player's
// death sounds as the level's game over, on the music source.
#include <vector>

class AudioClip;
struct GameMixerGroups;
struct ScriptedLevel;

// The object that plays the theme, and the music player that stops the
// music playing on from an earlier scene.
constexpr char kGameMusicName[] = "Music";
constexpr char kGameMusicPlayerName[] = "MusicPlayer";
// The item pickup's effect (a prefab, shown where the item was taken).
constexpr char kGamePickupEffectName[] = "PickupEffect";
constexpr float kGameGoalHumMinDistance = 1.0f;
constexpr float kGameGoalHumMaxDistance = 20.0f;

// The clips by their names in the game's clip table.
void AddGameLevelAudioSources(ScriptedLevel& level, const std::vector<AudioClip*>& clips, const GameMixerGroups& mixer);
