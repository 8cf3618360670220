#pragma once
// The test build's full-screen movie: "-play-movie FILE" starts one after
// the first frame, through the player view controller or, with "-no-avkit"
// (that framework switched off), through the older movie player; with
// "-cancel-on-touch" a touch ends it. The playback goes into its class's
// current-movie slot before it starts. It reports "movie started KIND after
// frame F at T" (KIND "avkit" or "media player") and, at the first frame
// after it ended, "movie finished before frame F at T" (host seconds,
// %.3f). The engine runs no frame meanwhile, but the display keeps its
// pace: every sixtieth of a second then counts as a frame of the input
// script's touch lines, so a scripted touch can end the movie.

// Reads the three options; false (having said why) when -play-movie has
// no file.
bool ReadMovieOptions(int argc, char** argv);
// The touch lines' frame number while paused: feeds that frame's fingers.
typedef void (*FeedTouchFrame)(int frame);
// After the first frame; nothing without the option.
void StartMovie(int frame, FeedTouchFrame feed);
// Frames the touch lines counted while the movie played.
int MovieTouchFrames();
// At each frame: reports the end once.
void ReportMovieEnd(int frame);
