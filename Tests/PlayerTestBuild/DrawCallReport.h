#pragma once
// "-report-draw-calls" of the player's test build: after each frame's
// rendering, "draw calls F N" with the device's draw calls of frame F, and
// "canvas draw calls F NAME N" for every canvas with the draw calls of its
// last batch build (its nested canvases' not counted).
namespace DrawCallReport
{
    void Report(int frame);
}
