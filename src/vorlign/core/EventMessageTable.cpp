/*
 * Maps an event code to two texts: a printf-style format for building the message, and a
 * description in which words stand where the values go. Both getters go through the same index
 * search and turn a missing code into an empty view, so callers check for empty before using the
 * result. The rows are constant and checked at compile time for order, duplicates and both end
 * points. A caller must supply arguments that fit the format of the code it asks for, since
 * nothing here ties the two together.
 */
#include "vorlign/core/EventMessageTable.h"

#include "vorlign/core/EventCodes.h"

namespace {

// Compares each row with the one before it. Because every step must go strictly up, this also
// proves that no code occurs twice anywhere in the table, not just among neighbours. It is
// constexpr so that the static_assert below can run it during the build, at no cost when the
// program runs.
template <size_t N>
constexpr bool CodesAscendAndUnique(const std::array<EVENT_MESSAGE_ITEM, N>& table) {
  // Starts at 1 because each step looks back at row i - 1. A table of one row has nothing to
  // compare and passes.
  for (size_t i = 1; i < N; ++i) {
    // The test is >= and not >, so equal codes fail as well as falling ones: 200001 followed by
    // 200001 is refused, as is 200002 followed by 200001.
    if (table[i - 1].code >= table[i].code) return false;
  }
  return true;
}

}  // namespace

// Texts exactly as stored; the description names what goes in each placeholder.
constexpr std::array<EVENT_MESSAGE_ITEM, 120> EventMessageTable = {{
    {vkevent::SendSocketsNotInitialized, "SendTo Error[%s],Desp[Windows sockets have not been initialized.]",
     "SendTo Error[IP Address],Desp[Windows sockets have not been initialized.]"},
    {vkevent::SendNetworkDown, "SendTo Error[%s],Desp[The network subsystem has failed.]",
     "SendTo Error[IP Address],Desp[The network subsystem has failed.]"},
    {vkevent::SendBroadcastNotAllowed,
     "SendTo Error[%s],Desp[The requested address is a broadcast address, but the appropriate flag is not set.]",
     "SendTo Error[IP Address],Desp[The requested address is a broadcast address, but the appropriate flag is not "
     "set.]"},
    {vkevent::SendHostInvalid, "SendTo Error[%s],Desp[The host address is invalid.]",
     "SendTo Error[IP Address],Desp[The host address is invalid.]"},
    {vkevent::SendNotASocket, "SendTo Error[%s],Desp[The descriptor is a file, not a socket.]",
     "SendTo Error[IP Address],Desp[The descriptor is a file, not a socket.]"},
    {vkevent::SendMessageTooLarge, "SendTo Error[%s],Desp[The message is larger than what allowed for UDP.]",
     "SendTo Error[IP Address],Desp[The message is larger than what allowed for UDP.]"},
    {vkevent::SendAddressNotAvailable,
     "SendTo Error[%s],Desp[The specified address is not available from the local machine.]",
     "SendTo Error[IP Address],Desp[The specified address is not available from the local machine.]"},
    {vkevent::SendNetworkUnreachable,
     "SendTo Error[%s],Desp[The network cannot be reached from this host at this time.]",
     "SendTo Error[IP Address],Desp[The network cannot be reached from this host at this time.]"},
    {vkevent::AlarmLogBackedUp, "Backup alarm log file[%s]", "Backup alarm log file[File Path]"},
    {vkevent::IpConflict, "IP conflict detected [%s].", "IP conflict detected [IP Address]."},
    {vkevent::IpChanged, "Device IP changed from [%s] to [%s].",
     "Device IP changed from [IP Address] to [IP Address]."},
    {vkevent::AlarmsBlocked, "Alarms blocked.", "Alarms blocked."},
    {vkevent::AlarmsUnblocked, "Alarms un-blocked.", "Alarms un-blocked."},
    {vkevent::MenuParameterUnreadable, "Can not read [%s] in menu [%s].",
     "Can not read [Parameter name] in menu [Menu name]."},
    {vkevent::NoConfigurationFile, "No configuration file [%s].", "No configuration file [File name]."},
    {vkevent::Disconnected, "%s Disconnected.", "[Device name] disconnected."},
    {vkevent::Connected, "%s connected.", "[Device name] connected."},
    {vkevent::DownloadCanceled, "Download canceled.", "Download canceled."},
    {vkevent::DownloadFailed, "Download failed.", "Download failed."},
    {vkevent::DownloadOk, "Download OK.", "Download OK."},
    {vkevent::NameConflict, "Name conflict detected, name [%s].", "Name conflict detected, name [name]."},
    {vkevent::DifferentSubnet, "Found device from a different subnet [%s].",
     "Found device from a different subnet [subnet string]."},
    {vkevent::CardFound, "New card is found.", "New card is found."},
    {vkevent::CardOffline, "Card offline.", "Card offline."},
    {vkevent::CardOnline, "Card online.", "Card online."},
    {vkevent::CardReplaced, "Card [%s-%d] has been replaced by Card[%s-%d].",
     "Card [card name-slot number] has been replaced by Card[card name-slot number]."},
    {vkevent::AutoRestoreStarted, "Card auto-restore started.", "Card auto-restore started."},
    {vkevent::AutoRestoreFinished, "Card auto-restore Finished.", "Card auto-restore Finished."},
    {vkevent::FrameDiscovered, "Discovered new frame.", "Discovered new frame."},
    {vkevent::NoAutoRestoreFile, "No auto-restore configuration file [%s-%s].",
     "No auto-restore configuration file [Card Type]."},
    {vkevent::AutoRestoreFailed, "Auto-restore failed. Saved card [%s], new card [%s_%s].",
     "Auto-restore failed. Saved card [Old Card Type], new card [New Card Type]."},
    {vkevent::PanelDiscovered, "Discovered new panel.", "Discovered new panel."},
    {vkevent::DorrinDiscovered, "Discovered new Dorrin.", "Discovered new Dorrin."},
    {vkevent::PalveyDiscovered, "Discovered new Palvey.", "Discovered new Palvey."},
    {vkevent::PrimaryCardDisconnected, "Primary card disconnected.", "Primary card disconnected."},
    {vkevent::RedundantCardDisconnected, "Redundant card disconnected.", "Redundant card disconnected."},
    {vkevent::ResponseTimeout, "Device response timeout.", "Device response timeout."},
    {vkevent::OverTemperature, "Over temperature.", "Over temperature."},
    {vkevent::TemperatureOk, "Temperature is OK.", "Temperature is OK."},
    {vkevent::AddressNotAvailable, "IP address[%s] is not available in the local machine.",
     "IP address[IP Address] is not available in the local machine."},
    {vkevent::PrimaryCardDiscovered, "Primary card discovered.", "Primary card discovered."},
    {vkevent::RedundantCardDiscovered, "Redundant card discovered.", "Redundant card discovered."},
    {vkevent::SystemControllerDiscovered, "Discovered new system controller.", "Discovered new system controller."},
    {vkevent::ConfigurationDownloaded, "Finished downloading configuration.", "Finished downloading configuration."},
    {vkevent::ConfigurationUploaded, "Finished uploading configuration.", "Finished uploading configuration."},
    {vkevent::FrameControllerDiscovered, "Discovered new frame controller.", "Discovered new frame controller."},
    {vkevent::InputCardDiscovered, "Discovered new input card.", "Discovered new input card."},
    {vkevent::OutputCardDiscovered, "Discovered new output card.", "Discovered new output card."},
    {vkevent::MatrixCardDiscovered, "Discovered new matrix card.", "Discovered new matrix card."},
    {vkevent::PowerSupplyError, "Power supply error.", "Power supply error."},
    {vkevent::PowerSupplyRecovered, "Power supply recovered.", "Power supply recovered."},
    {vkevent::V1Failed, "V1 failed", "V1 failed"},
    {vkevent::V1Recovered, "V1 recovered", "V1 recovered"},
    {vkevent::V2Failed, "V2 failed", "V2 failed"},
    {vkevent::V2Recovered, "V2 recovered", "V2 recovered"},
    {vkevent::V3Failed, "V3 failed", "V3 failed"},
    {vkevent::V3Recovered, "V3 recovered", "V3 recovered"},
    {vkevent::V4Failed, "V4 failed", "V4 failed"},
    {vkevent::V4Recovered, "V4 recovered", "V4 recovered"},
    {vkevent::MatrixFanOk, "Matrix fan OK", "Matrix fan OK"},
    {vkevent::MatrixFanFailed, "Matrix fan failed", "Matrix fan failed"},
    {vkevent::CheckFan, "Check fan %d status.", "Check fan status."},
    {vkevent::FanOk, "Fan %d status: OK", "Fan status: OK"},
    {vkevent::SupplyFanError, "%s reporting fan %d error.", "Power Supply ID reporting fan ID error."},
    {vkevent::SupplyFanOk, "%s reporting fan %d status - OK", "Power Supply ID reporting fan ID status - OK"},
    {vkevent::SyncGood, "Sync status: Good", "Sync status: Good"},
    {vkevent::SyncBad, "Sync status: Bad", "Sync status: Bad"},
    {vkevent::SyncNone, "Sync status: No Sync", "Sync status: No Sync"},
    {vkevent::SfpRemoved, "SFP(%d) module is removed.", "SFP(ID) module is removed."},
    {vkevent::SfpInserted, "The SFP(%d) module is inserted.", "The SFP(ID) module is inserted."},
    {vkevent::SfpSignalDetected, "Signal detected - SFP channel(%d)", "Signal detected - SFP channel(ID)"},
    {vkevent::SfpNoSignal, "No signal - SFP channel(%d)", "No signal - SFP channel(SFP ID)"},
    {vkevent::SfpOverTemperature, "Over temperature - SFP(s): %s", "Over temperature - SFP(s): SFP ID"},
    {vkevent::SfpVoltageHigh, "Voltage over threshold - SFP(s): %s", "Voltage over threshold - SFP(s): SFP ID"},
    {vkevent::SfpVoltageLow, "Voltage under threshold - SFP(s): %s", "Voltage under threshold - SFP(s): SFP ID"},
    {vkevent::SfpPowerHigh, "Channel power over threshold - SFP(s): %s",
     "Channel power over threshold - SFP(s): Channel ID."},
    {vkevent::SfpPowerLow, "Channel power under threshold - SFP(s): %s",
     "Channel power under threshold - SFP(s): Channel ID."},
    {vkevent::SfpWrongType, "Wrong type of SFP for the board - SFP(s): %s",
     "Wrong type of SFP for the board - SFP(s): SFP ID."},
    {vkevent::PowerSupplyOverTemperature, "Over temperature - Power Supply", "Over temperature - Power Supply"},
    {vkevent::PowerSupplyTemperatureNormal, "Temperature normal - Power Supply.", "Temperature normal - Power Supply."},
    {vkevent::PowerRailFailed, "Power rail failed.", "Power rail failed."},
    {vkevent::PowerRailRecovered, "Power rail recovered.", "Power rail recovered."},
    {vkevent::OutputLockRateChanged, "The output[%d]'s lock rate has changed from %s to %s.",
     "The output's lock rate has changed from old lock rate to new lock rate."},
    {vkevent::OutputNoAspectChange, "The output board [%d] does not support aspect-ratio change.",
     "The output board [Board ID] does not support aspect-ratio change."},
    {vkevent::BoardDownloadComplete, "Download complete - [%s] board %s.",
     "The download of [Device IP - Board Type - Board Index] board completed"},
    {vkevent::OrvikMatrixDiscovered, "Discovered new Orvik matrix.", "Discovered new Orvik matrix."},
    {vkevent::OrvikIOCardDiscovered, "Discovered new Orvik I/O Card.", "Discovered new Orvik I/O Card."},
    {vkevent::Vio1Failed, "VIO1 failed.", "VIO1 failed."},
    {vkevent::Vio2Failed, "VIO2 failed.", "VIO2 failed."},
    {vkevent::Power1V2Failed, "Power 1.2V failed.", "Power 1.2V failed."},
    {vkevent::Power2V5Failed, "Power 2.5V failed.", "Power 2.5V failed."},
    {vkevent::Power3V3Failed, "Power 3.3V failed.", "Power 3.3V failed."},
    {vkevent::Power24VFailed, "Power 24V failed.", "Power 24V failed."},
    {vkevent::Link1Down, "Link1 status down.", "Link1 status down."},
    {vkevent::Link2Down, "Link2 status down.", "Link2 status down."},
    {vkevent::Link3Down, "Link3 status down.", "Link3 status down."},
    {vkevent::BoardOverTemperature, "Over temperature in Board %d.", "Over temperature in Board ID."},
    {vkevent::BoardSupply1FanError, "Power supply1 reporting fan error in Board %d.",
     "Power supply1 reporting fan error in Board"},
    {vkevent::BoardSupply1FanOk, "Power supply1 reporting fan status OK in Board %d.",
     "Power supply1 reporting fan status OK in Board"},
    {vkevent::BoardSupply2FanError, "Power supply2 reporting fan error in Board %d.",
     "Power supply2 reporting fan error in Board"},
    {vkevent::BoardSupply2FanOk, "Power supply2 reporting fan status OK in Board %d.",
     "Power supply2 reporting fan status OK in Board"},
    {vkevent::BoardCheckFan1, "Check fan 1 status of Board %d.", "Check fan 1 status of Board"},
    {vkevent::BoardFan1Ok, "Fan 1 status OK Board %d.", "Fan 1 status OK Board."},
    {vkevent::BoardCheckFan2, "Check fan 2 status of Board %d.", "Check fan 2 status of Board"},
    {vkevent::BoardFan2Ok, "Fan 2 status OK Board %d.", "Fan 2 status OK Board."},
    {vkevent::BoardVio1Failed, "VIO1 failed of Board %d.", "VIO1 failed of Board."},
    {vkevent::BoardVio2Failed, "VIO2 failed of Board %d.", "VIO2 failed of Board."},
    {vkevent::BoardPower1V2Failed, "Power 1.2V failed of Board %d.", "Power 1.2V failed of Board."},
    {vkevent::BoardPower2V5Failed, "Power 2.5V failed of Board %d.", "Power 2.5V failed of Board."},
    {vkevent::BoardPower3V3Failed, "Power 3.3V failed of Board %d.", "Power 3.3V failed of Board."},
    {vkevent::BoardPower24VFailed, "Power 24V failed of Board %d.", "Power 24V failed of Board."},
    {vkevent::OrvikPortConfigError, "Orvik [%s] port configuration error, port [%d].",
     "Orvik port configuration error."},
    {vkevent::EnhancedPower1V0Failed, "Power 1.0V failed.", "Power 1.0V failed."},
    {vkevent::EnhancedPower2V5Failed, "Power 2.5V failed.", "Power 2.5V failed."},
    {vkevent::EnhancedPower3V3Failed, "Power 3.3V failed.", "Power 3.3V failed."},
    {vkevent::EnhancedSerdes1Failed, "Power serdes1 failed.", "Power serdes1 failed."},
    {vkevent::EnhancedSerdes2Failed, "Power serdes2 failed.", "Power serdes2 failed."},
    {vkevent::Link4Down, "Link4 status down.", "Link4 status down."},
    {vkevent::LunetDiscovered, "Discovered new Lunet.", "Discovered new Lunet."},
    {vkevent::DrelmDiscovered, "Discovered new Drelm.", "Discovered new Drelm."},
}};
// Also catches a row count below the declared 120. The rows left over would be zero-filled, and a
// code of 0 after 405001 breaks the ascending order. A row added for a new code therefore needs
// both its proper place and a raised array size; one row too many for the size does not compile in
// the first place.
static_assert(CodesAscendAndUnique(EventMessageTable));
// Pins both ends of the table. Together with the ascending order, this means that all codes lie
// between 100001 and 405001. A code added below the first or above the last has to be entered here
// too, or the build stops; one added in between leaves this line as it is.
static_assert(EventMessageTable.front().code == vkevent::SendSocketsNotInitialized &&
              EventMessageTable.back().code == vkevent::DrelmDiscovered);

// Gives the row's position in the table, or -1 when no row has the code. AlarmLogBackedUp is at 8,
// IpConflict at 9 and DrelmDiscovered, the last, at 119. Positions move when a row is inserted: a
// new code 100010 would push IpConflict to 10. Anything kept beyond the run should therefore hold
// the code and not this index.
int FindEventMessageIndex(VK_SYSTEM_ALARM_ID code) {
  // A plain scan from the front, which at worst compares all 120 codes. It does not use the
  // ascending order, so the result does not depend on it. Codes are unique, so the first match is
  // the only one.
  for (size_t i = 0; i < EventMessageTable.size(); ++i) {
    if (EventMessageTable[i].code == code) return static_cast<int>(i);
  }
  // Reached for a number in a gap between the blocks, such as 300003, as well as for one outside
  // the whole range. Both getters below test for a negative index before they touch the table.
  return -1;
}

// The formats use only %s and %d, and the caller's arguments must match them in number, order and
// type. CardReplaced takes the most, four: name, slot number, name, slot number.
// OutputLockRateChanged takes a number and then two strings, while SupplyFanError takes a string
// first and then a number. Swapping a %s and a %d argument would make a printf-style call read a
// number as a pointer.
std::string_view GetEventMessageFormat(VK_SYSTEM_ALARM_ID code) {
  int index = FindEventMessageIndex(code);
  // The sign is tested before the cast, since -1 as a size_t would be a huge index far outside the
  // table. A format that is found comes from a string literal, so its data() ends in a null
  // character and can serve as a C string. The empty view for an unknown code has a null data(),
  // so it must be ruled out first.
  return index < 0 ? std::string_view{} : EventMessageTable[static_cast<size_t>(index)].format;
}

// Gives text to show as it is, with no arguments to fill in: no description contains a % sign. It
// cannot be derived from the format, because the two differ in more than the placeholders.
// Disconnected has "%s Disconnected." as its format and "[Device name] disconnected." as its
// description, and the description of BoardDownloadComplete is worded differently altogether. When
// a format changes, its description has to be edited by hand in the same row.
std::string_view GetEventMessageDescription(VK_SYSTEM_ALARM_ID code) {
  int index = FindEventMessageIndex(code);
  // Empty only for a code without a row, as every row has a description. An empty result can thus
  // be taken as a sign that the code is unknown.
  return index < 0 ? std::string_view{} : EventMessageTable[static_cast<size_t>(index)].description;
}
