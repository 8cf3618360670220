#pragma once
// The jobs that sort a cull's visible nodes into the notification lists:
// after the scene culling fence, one job per scene part cuts its visible
// nodes into batch jobs of at least 500, which keep the nodes whose
// GameObject handles "OnWillRenderObject" or whose renderer type has
// visible-renderer callbacks; then a combine job (the only writer of the
// lists) waits for every batch and appends them to the results' lists.
class CullResults;

// The fence goes to results.visibleListFence; the type table is read from
// the global callbacks now, on the calling thread.
void ScheduleVisibleRendererLists(CullResults& results);
