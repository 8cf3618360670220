#pragma once
// Replaying a command buffer's stream at one point of a render.
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"

class RenderNodeQueue;
struct ShaderPassContext;

// Runs the buffer's records in order against the device and the pass
// context. The device state the records may change is saved first and put
// back after, unless `keepDeviceState`. `activeTempRTs` (null: the buffer's
// own list) is where temporaries are looked up and added; `queue` (may be
// null) is the render's node queue the draws take their nodes from. An empty stream
// touches nothing. An unknown kind or a record that fails its check logs
// once and stops the buffer, with the state restored.
void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& context, RenderNodeQueue* queue,
                          bool keepDeviceState, CommandBufferTempRTs* activeTempRTs);
