#pragma once
// The on-screen keyboard takes no emoji: typed or pasted text containing one
// is refused whole. Text is walked by composed character sequences (a code
// point with the combining marks that follow it).
#include <cstdint>
#include <vector>

typedef std::vector<uint32_t> CodePoints;

// Decodes UTF-8 leniently: an ill-formed byte becomes U+FFFD.
CodePoints DecodeUTF8(const char* text);
void AppendUTF8(uint32_t codePoint, std::vector<char>& output);

bool ContainsEmoji(const CodePoints& text);
