#pragma once
// For the per-thread words that every script call or Ref access reads and
// writes (frame depth, shadow-stack top, the access flag and stack bounds).
//
// Local-exec: the word's offset from the thread pointer is a link-time
// constant, so an access is one instruction and takes no register for the
// offset. Valid because the tree builds no shared or loadable library of its
// own: every library is static and every program an executable that links
// them, so each such word lives in the executable's own thread-local block.
// A shared library holding one of these words would fail to link.
#define TARVO_EXECUTABLE_THREAD_LOCAL __thread __attribute__((tls_model("local-exec")))
