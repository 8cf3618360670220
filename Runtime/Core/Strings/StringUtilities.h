#pragma once
// Text helpers: formatting, number conversion, comparison, cutting and hex.
// Every returned core::string carries the String label unless stated.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

// printf-style formatting; output beyond 10,239 characters is cut.
core::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As FormatString, the result under the TempAlloc label.
core::string FormatStringTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The short name the engine's own messages are formatted with.
core::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
core::string VFormatString(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));
// Return what vsnprintf returns.
int FormatBuffer(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int VFormatBuffer(char* buffer, int size, const char* format, va_list arguments) __attribute__((format(printf, 3, 0)));

core::string IntToString(int value);
core::string UIntToString(unsigned value);
core::string Int64ToString(int64_t value);
core::string UInt64ToString(uint64_t value);
core::string FloatToString(float value);

// No error reports: malformed text gives what the conversion produces.
long StringToInt(const char* text);
uint64_t StringToUInt64(const char* text);
// Optional sign, digits, optional '.' and fraction digits; no exponent and no
// whitespace skipping. consumed (optional) receives the characters used.
float SimpleStringToFloat(const char* text, int* consumed = nullptr);

// Bytewise: the difference of the first differing unsigned bytes, 0 if equal.
int StrCmp(const char* a, const char* b);
// As StrCmp after folding ASCII 'A'-'Z' to lower case.
int StrICmp(const char* a, const char* b);
// As StrICmp over at most n bytes.
int StrNICmp(const char* a, const char* b, size_t n);
bool StrStartsWith(const char* s, const char* prefix);
bool StrStartsWithCaseInsensitive(const char* s, const char* prefix);
bool StrEndsWith(const char* s, size_t sLength, const char* suffix, size_t suffixLength);
bool StrEndsWithCaseInsensitive(const char* s, size_t sLength, const char* suffix, size_t suffixLength);

// Copy (the source's label) with ASCII upper case lowered.
core::string ToLower(const core::string& s);
core::string ConcatStrings(const char* a, const char* b);
// a + b under the String label, whatever a's label.
core::string Append(const core::string& a, const char* b);
// a (its label), the separator when a and b are both non-empty, then b.
core::string JoinStrings(const core::string& a, const core::string& separator, const core::string& b);
// s without leading and trailing characters from chars (s's label).
core::string Trim(const core::string& s, const core::string& chars);
// Appends the non-empty pieces between separators to out. With maxParts k >= 2
// at most k pieces result, the last holding the unsplit rest; maxParts 1 gives
// the whole text, maxParts <= 0 no limit.
void Split(const core::string& s, char separator, std::vector<core::string>& out, int maxParts = 0);

// Writes 2n lower-case hex digits, high nibble first; no NUL.
void BytesToHexString(const void* data, size_t n, char* out);
// Reads 2n hex digits (either case, unvalidated) into n bytes.
void HexStringToBytes(const char* hex, size_t n, void* out);

// "511 B", "0.5 KB", "0.5 MB", "0.50 GB"; "Unknown" for a negative count.
core::string FormatBytes(int64_t bytes);
