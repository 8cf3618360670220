#pragma once
// Composite formatting, invariant culture: literal text with items
// "{index[,alignment][:format]}"; "{{" and "}}" stand for braces. A positive
// alignment pads on the left, a negative one on the right. Primitives and
// enums take the item's format (NumberFormatting.h; enums "G", "D", "X");
// other values print their ToString and ignore it; null prints nothing.
// Malformed text raises FormatException "Input string was not in a correct
// format.", an index past the arguments FormatException "Index (zero based)
// must be greater than or equal to zero and less than the size of the
// argument list."
#include "Platform/ScriptRuntime/Corlib/Text/TextBuffer.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

// Null format or arguments raise ArgumentNullException ("format", "args").
void AppendCompositeFormat(TextBuffer& out, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
// One value as an item with this format text prints it.
void AppendFormattedValue(TextBuffer& out, const Ref<ScriptObject>& value, const uint16_t* format, size_t formatLength);
