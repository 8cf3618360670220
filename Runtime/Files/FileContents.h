#pragma once
// Whole-file reads and writes through the engine file system. Paths are made
// absolute first.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// Reads the whole file into text with one read of the size the handler
// reports. A size the file system cannot tell, a failed open or a short read
// leaves text empty and answers false.
bool ReadTextFile(core::string& text, const core::string& path);
// Replaces the file with length bytes of data; true when all were written
// and the file closed.
bool WriteBytesToFile(const void* data, uint64_t length, const core::string& path);
// Reads length bytes at position into buffer; true only when all of them
// were read.
bool ReadFromFile(const core::string& path, void* buffer, uint64_t position, uint64_t length);
