#pragma once
// The sprite side of instanced sprite draws: what a sprite render node hands
// the instancing code (its render data's identity, rectangle, colour and
// flips, and the device buffers of its mesh), installed while the sprite
// renderer class lives.
#include <cstdint>

struct RenderNode;
struct SpriteDraw;
struct SpriteInstanceValues;

// Main thread, at class initialisation and clean-up.
void InstallSpriteDrawSource();
void RemoveSpriteDrawSource();

// False when the node is no sprite node.
bool GetSpriteNodeInstanceValues(const RenderNode& node, SpriteInstanceValues& values);
// The index buffer, streams (with device defaults for the wanted channels
// the mesh lacks), declaration, sub-mesh and format of the node's mesh;
// false when it has nothing to draw. The buffers stay valid until the next
// call on the same thread.
bool GetSpriteNodeDraw(const RenderNode& node, uint32_t wantedChannels, SpriteDraw& draw);
