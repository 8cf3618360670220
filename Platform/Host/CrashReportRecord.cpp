/*
 * Holds the single record in a function-local static, constructed on the first call.
 */
#include "Platform/Host/CrashReportRecord.h"

CrashReportRecord& GetCrashReportRecord()
{
    static CrashReportRecord s_Record;
    return s_Record;
}
