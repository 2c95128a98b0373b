#pragma once
// The configuration model's log lines, written into the program's log.
#include "corvane/model/ConfigHost.h"

class CConfigModelLog : public IConfigLog {
 public:
  void ConfigLog(const char* line) override;
};
