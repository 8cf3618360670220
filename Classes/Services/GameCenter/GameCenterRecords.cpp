#include "Classes/Services/GameCenter/GameCenterRecords.h"

#include <cmath>

namespace
{
    // 1970-01-01 00:00 to 2001-01-01 00:00.
    constexpr double kReferenceDateSince1970 = 978307200.0;
}

void GcScoreData::SetValue(int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    m_Value[0] = static_cast<int32_t>(static_cast<uint32_t>(bits));
    m_Value[1] = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
}

int32_t GameCenterDateSeconds(double secondsSinceReferenceDate)
{
    const double seconds = std::trunc(secondsSinceReferenceDate + kReferenceDateSince1970);
    if (!(seconds > double(INT32_MIN)))
        return INT32_MIN;
    if (!(seconds < double(INT32_MAX)))
        return INT32_MAX;
    return static_cast<int32_t>(seconds);
}
