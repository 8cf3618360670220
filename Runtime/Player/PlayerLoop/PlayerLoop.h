#pragma once
// One frame of the engine: the filled slots of PlayerLoopCallbacks in the
// fixed frame order, in three phases: the frame steps, the fixed steps once
// per fixed step the time manager grants, then the rest of the frame. The
// loop tests no gate; each step tests its own. Main thread only.

void PlayerLoop();

// The shell's per-frame entry: stores render-without-screen as the batch-mode
// flag and its negation as the rendering-this-frame flag, then runs the loop.
void PlayerLoopFrame(bool renderWithoutScreen);

// The frame's flags; read inline, as many steps test them every frame.
extern bool g_GameWorldRunningThisFrame;
extern bool g_RenderingThisFrame;

// The game world's running state, copied at the start of the current frame.
inline bool IsGameWorldRunningThisFrame() { return g_GameWorldRunningThisFrame; }
inline bool IsRenderingThisFrame() { return g_RenderingThisFrame; }
void SetRenderingThisFrame(bool rendering);
