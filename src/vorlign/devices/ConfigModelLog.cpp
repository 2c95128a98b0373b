/*
 * Passes each model log line on as an event, percent signs kept literal.
 */
#include "vorlign/devices/ConfigModelLog.h"

#include "vorlign/core/LogFile.h"

void CConfigModelLog::ConfigLog(const char* line) { CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", line); }
