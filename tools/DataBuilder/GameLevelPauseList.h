#pragma once
// The pause menu's options page shows the level's results as a scroll view
// of the UI toolkit: a sliced panel holding a masked viewport over the
// content (a vertical layout group sized to its lines by a content size
// fitter, one text line per result) and a vertical scrollbar shown only
// when the lines overflow, which then narrows the viewport. The list
// scrolls by drag and by its bar, springs back at its ends and glides after
// a fling. The lines hold the builder's texts. Tools and tests only.
#include <cstdint>
#include "tools/DataBuilder/ScriptedData.h"

class Sprite;

extern const char kGamePauseListName[];
extern const char kGamePauseListViewportName[];
extern const char kGamePauseListContentName[];
extern const char kGamePauseListScrollbarName[];
// The results' lines, top to bottom.
extern const char* const kGamePauseListLines[];
extern const int32_t kGamePauseListLineCount;

// Under the options page, shown beside it to its left; builtinFont and
// panelSprite as for the menu.
void AddGameLevelPauseList(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite);
