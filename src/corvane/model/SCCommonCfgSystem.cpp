// System parameters: the one record the editors replace as a whole.
#include "corvane/model/SCCommonCfg.h"

namespace {

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

}  // namespace

// Bounds are inclusive at both ends, so a protocol of 7 passes and 8 fails.
int CSCCommonCfg::Config_IsValidSerialPortInfo(p2_com_serial_port_info* port) {
  if (!port) return 0;
  return InRange(port->protocol, 0, 7) && InRange(port->checksum, 0, 3) && InRange(port->terminator, 0, 3) &&
                 InRange(port->portType, 0, 2) && InRange(port->baudRate, 0, 2) && InRange(port->stopBits, 0, 2) &&
                 InRange(port->flowControl, 0, 3)
             ? 1
             : 0;
}

// Everything is checked before the copy, so a refused record leaves the stored parameters and the
// modified flag untouched. One bad serial port refuses the whole record.
int CSCCommonCfg::Config_Set_SysParamData(p2_com_system_parms_data* params) {
  if (!params) return 0;
  if (params->chopRate < 1 || params->chopRate > 255) return 0;
  if (params->krlDelay < 5 || params->krlDelay > 100) return 0;
  for (auto& port : params->serialPorts)
    if (!Config_IsValidSerialPortInfo(&port)) return 0;
  if (params->behavior > 1) return 0;
  // The caller may pass the stored record itself, edited in place; the copy is then skipped but
  // the change is still flagged.
  if (params != &db_.sysParams) db_.sysParams = *params;
  SetModified(1);
  return 1;
}
