#pragma once
// Named codes of the events the program raises about devices and alarms; each
// has its row in EventMessageTable (checked there).
#include "vorlign/core/EventMessageTable.h"

namespace vkevent {

enum Code : VK_SYSTEM_ALARM_ID {
  IpConflict = 200001,                  // "IP conflict detected [%s]."
  IpChanged = 200002,                   // "Device IP changed from [%s] to [%s]."
  AlarmsBlocked = 200003,               // "Alarms blocked."
  AlarmsUnblocked = 200004,             // "Alarms un-blocked."
  MenuParameterUnreadable = 200005,     // "Can not read [%s] in menu [%s]."
  NoConfigurationFile = 200006,         // "No configuration file [%s]."
  Disconnected = 200007,                // "%s Disconnected."
  Connected = 200008,                   // "%s connected."
  FrameDiscovered = 301007,             // "Discovered new frame."
  PanelDiscovered = 302001,             // "Discovered new panel."
  DorrinDiscovered = 303001,            // "Discovered new Dorrin."
  PalveyDiscovered = 304001,            // "Discovered new Palvey."
  SystemControllerDiscovered = 401001,  // "Discovered new system controller."
  FrameControllerDiscovered = 402001,   // "Discovered new frame controller."
  InputCardDiscovered = 402002,         // "Discovered new input card."
  OutputCardDiscovered = 402003,        // "Discovered new output card."
  MatrixCardDiscovered = 402004,        // "Discovered new matrix card."
  OrvikMatrixDiscovered = 403001,       // "Discovered new Orvik matrix."
  OrvikIOCardDiscovered = 403002,       // "Discovered new Orvik I/O Card."
  LunetDiscovered = 404001,             // "Discovered new Lunet."
  BoardDownloadComplete = 402040,       // "Download complete - [%s] board %s."
  DrelmDiscovered = 405001,             // "Discovered new Drelm."
};

}  // namespace vkevent
