/*
 * Gives the numeric event codes their names, in blocks of numbers by the kind of device or
 * activity they concern. The included header supplies the code type that the enumeration is built
 * on. The message table needs one row for each name, in ascending order, so a new code means an
 * enumerator here and a row at the matching place there.
 */
#pragma once
// One name for each event code. EventMessageTable writes its rows with these
// names; no other place writes a code as a number.
#include "vorlign/core/EventMessageTable.h"

namespace vkevent {

// Unscoped with a fixed underlying type, so a name converts by itself to VK_SYSTEM_ALARM_ID and
// can be passed straight to the message lookups. The values are written out so that adding a name
// never shifts another one.
enum Code : VK_SYSTEM_ALARM_ID {
  // The program itself: sending on the discovery socket, the alarm log.
  SendSocketsNotInitialized = 100001,
  SendNetworkDown = 100002,
  SendBroadcastNotAllowed = 100003,
  SendHostInvalid = 100004,
  SendNotASocket = 100005,
  SendMessageTooLarge = 100006,
  SendAddressNotAvailable = 100007,
  SendNetworkUnreachable = 100008,
  AlarmLogBackedUp = 100009,

  // Any device.
  IpConflict = 200001,
  IpChanged = 200002,
  AlarmsBlocked = 200003,
  AlarmsUnblocked = 200004,
  MenuParameterUnreadable = 200005,
  NoConfigurationFile = 200006,
  Disconnected = 200007,
  Connected = 200008,

  // Firmware download.
  DownloadCanceled = 201001,
  DownloadFailed = 201002,
  DownloadOk = 201003,

  // Discovery.
  NameConflict = 300001,
  DifferentSubnet = 300002,

  // Frames and their cards.
  CardFound = 301001,
  CardOffline = 301002,
  CardOnline = 301003,
  CardReplaced = 301004,
  AutoRestoreStarted = 301005,
  AutoRestoreFinished = 301006,
  FrameDiscovered = 301007,
  NoAutoRestoreFile = 301008,
  AutoRestoreFailed = 301009,

  // Panels.
  PanelDiscovered = 302001,

  // Dorrin.
  DorrinDiscovered = 303001,

  // Palvey.
  PalveyDiscovered = 304001,

  // Redundant pairs, temperature and addresses.
  PrimaryCardDisconnected = 400001,
  RedundantCardDisconnected = 400002,
  ResponseTimeout = 400003,
  OverTemperature = 400004,
  TemperatureOk = 400005,
  // Distinct from SendAddressNotAvailable (100007), which reports a failed send; the two have
  // different texts.
  AddressNotAvailable = 400006,
  PrimaryCardDiscovered = 400007,
  RedundantCardDiscovered = 400008,

  // System controllers.
  SystemControllerDiscovered = 401001,
  ConfigurationDownloaded = 401002,
  ConfigurationUploaded = 401003,

  // Frame controllers and their cards.
  FrameControllerDiscovered = 402001,
  InputCardDiscovered = 402002,
  OutputCardDiscovered = 402003,
  MatrixCardDiscovered = 402004,
  PowerSupplyError = 402005,
  PowerSupplyRecovered = 402006,
  // In the V1 to V4 codes each failure is followed by its recovery, one higher: 402007 and 402008
  // for V1. The matrix fan pair below runs the other way, OK first.
  V1Failed = 402007,
  V1Recovered = 402008,
  V2Failed = 402009,
  V2Recovered = 402010,
  V3Failed = 402011,
  V3Recovered = 402012,
  V4Failed = 402013,
  V4Recovered = 402014,
  MatrixFanOk = 402015,
  MatrixFanFailed = 402016,
  CheckFan = 402017,
  FanOk = 402018,
  SupplyFanError = 402019,
  SupplyFanOk = 402020,
  SyncGood = 402021,
  SyncBad = 402022,
  SyncNone = 402023,
  SfpRemoved = 402024,
  SfpInserted = 402025,
  SfpSignalDetected = 402026,
  SfpNoSignal = 402027,
  SfpOverTemperature = 402028,
  SfpVoltageHigh = 402029,
  SfpVoltageLow = 402030,
  SfpPowerHigh = 402031,
  SfpPowerLow = 402032,
  SfpWrongType = 402033,
  PowerSupplyOverTemperature = 402034,
  PowerSupplyTemperatureNormal = 402035,
  PowerRailFailed = 402036,
  PowerRailRecovered = 402037,
  OutputLockRateChanged = 402038,
  OutputNoAspectChange = 402039,
  BoardDownloadComplete = 402040,

  // Orvik matrices and boards.
  OrvikMatrixDiscovered = 403001,
  OrvikIOCardDiscovered = 403002,
  Vio1Failed = 403003,
  Vio2Failed = 403004,
  Power1V2Failed = 403005,
  Power2V5Failed = 403006,
  Power3V3Failed = 403007,
  Power24VFailed = 403008,
  Link1Down = 403009,
  Link2Down = 403010,
  Link3Down = 403011,
  BoardOverTemperature = 403012,
  BoardSupply1FanError = 403013,
  BoardSupply1FanOk = 403014,
  BoardSupply2FanError = 403015,
  BoardSupply2FanOk = 403016,
  BoardCheckFan1 = 403017,
  BoardFan1Ok = 403018,
  BoardCheckFan2 = 403019,
  BoardFan2Ok = 403020,
  // The Board codes from 403012 to 403026 have texts that take a board number. Vio1Failed and its
  // neighbours above take none, so the two sets cannot be swapped without changing the arguments.
  BoardVio1Failed = 403021,
  BoardVio2Failed = 403022,
  BoardPower1V2Failed = 403023,
  BoardPower2V5Failed = 403024,
  BoardPower3V3Failed = 403025,
  BoardPower24VFailed = 403026,
  OrvikPortConfigError = 403027,
  EnhancedPower1V0Failed = 403028,
  // Its text is the same as that of Power2V5Failed, "Power 2.5V failed.", so only the code tells
  // the two apart.
  EnhancedPower2V5Failed = 403029,
  EnhancedPower3V3Failed = 403030,
  EnhancedSerdes1Failed = 403031,
  EnhancedSerdes2Failed = 403032,
  Link4Down = 403033,

  // Lunet.
  LunetDiscovered = 404001,

  // Drelm.
  DrelmDiscovered = 405001,
};

}  // namespace vkevent
