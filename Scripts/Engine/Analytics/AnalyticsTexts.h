#pragma once
// The fixed texts of the analytics script classes.

namespace TarvoEngine::AnalyticsTexts
{
    // Sent in place of a parameter whose value is null.
    constexpr const char* kNullValue = "null";
    constexpr const char* kEmptyEventName = "The custom event's name must not be null or empty.";
    // {0} is the value's type name.
    constexpr const char* kUnsupportedValueFormat = "A custom event's parameter cannot be of type {0}.";
}
