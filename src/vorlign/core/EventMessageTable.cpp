#include "vorlign/core/EventMessageTable.h"

#include "vorlign/core/EventCodes.h"

namespace {

template <size_t N>
constexpr bool CodesAscendAndUnique(const std::array<EVENT_MESSAGE_ITEM, N>& table) {
  for (size_t i = 1; i < N; ++i) {
    if (table[i - 1].code >= table[i].code) return false;
  }
  return true;
}

template <size_t N>
constexpr bool HasRow(const std::array<EVENT_MESSAGE_ITEM, N>& table, VK_SYSTEM_ALARM_ID code) {
  for (const EVENT_MESSAGE_ITEM& row : table) {
    if (row.code == code) return true;
  }
  return false;
}

}  // namespace

// Texts exactly as stored; the description names what goes in each placeholder.
constexpr std::array<EVENT_MESSAGE_ITEM, 120> EventMessageTable = {{
    {100001, "SendTo Error[%s],Desp[Windows sockets have not been initialized.]",
     "SendTo Error[IP Address],Desp[Windows sockets have not been initialized.]"},
    {100002, "SendTo Error[%s],Desp[The network subsystem has failed.]",
     "SendTo Error[IP Address],Desp[The network subsystem has failed.]"},
    {100003,
     "SendTo Error[%s],Desp[The requested address is a broadcast address, but the appropriate flag is not set.]",
     "SendTo Error[IP Address],Desp[The requested address is a broadcast address, but the appropriate flag is not "
     "set.]"},
    {100004, "SendTo Error[%s],Desp[The host address is invalid.]",
     "SendTo Error[IP Address],Desp[The host address is invalid.]"},
    {100005, "SendTo Error[%s],Desp[The descriptor is a file, not a socket.]",
     "SendTo Error[IP Address],Desp[The descriptor is a file, not a socket.]"},
    {100006, "SendTo Error[%s],Desp[The message is larger than what allowed for UDP.]",
     "SendTo Error[IP Address],Desp[The message is larger than what allowed for UDP.]"},
    {100007, "SendTo Error[%s],Desp[The specified address is not available from the local machine.]",
     "SendTo Error[IP Address],Desp[The specified address is not available from the local machine.]"},
    {100008, "SendTo Error[%s],Desp[The network cannot be reached from this host at this time.]",
     "SendTo Error[IP Address],Desp[The network cannot be reached from this host at this time.]"},
    {100009, "Backup alarm log file[%s]", "Backup alarm log file[File Path]"},
    {200001, "IP conflict detected [%s].", "IP conflict detected [IP Address]."},
    {200002, "Device IP changed from [%s] to [%s].", "Device IP changed from [IP Address] to [IP Address]."},
    {200003, "Alarms blocked.", "Alarms blocked."},
    {200004, "Alarms un-blocked.", "Alarms un-blocked."},
    {200005, "Can not read [%s] in menu [%s].", "Can not read [Parameter name] in menu [Menu name]."},
    {200006, "No configuration file [%s].", "No configuration file [File name]."},
    {200007, "%s Disconnected.", "[Device name] disconnected."},
    {200008, "%s connected.", "[Device name] connected."},
    {201001, "Download canceled.", "Download canceled."},
    {201002, "Download failed.", "Download failed."},
    {201003, "Download OK.", "Download OK."},
    {300001, "Name conflict detected, name [%s].", "Name conflict detected, name [name]."},
    {300002, "Found device from a different subnet [%s].", "Found device from a different subnet [subnet string]."},
    {301001, "New card is found.", "New card is found."},
    {301002, "Card offline.", "Card offline."},
    {301003, "Card online.", "Card online."},
    {301004, "Card [%s-%d] has been replaced by Card[%s-%d].",
     "Card [card name-slot number] has been replaced by Card[card name-slot number]."},
    {301005, "Card auto-restore started.", "Card auto-restore started."},
    {301006, "Card auto-restore Finished.", "Card auto-restore Finished."},
    {301007, "Discovered new frame.", "Discovered new frame."},
    {301008, "No auto-restore configuration file [%s-%s].", "No auto-restore configuration file [Card Type]."},
    {301009, "Auto-restore failed. Saved card [%s], new card [%s_%s].",
     "Auto-restore failed. Saved card [Old Card Type], new card [New Card Type]."},
    {302001, "Discovered new panel.", "Discovered new panel."},
    {303001, "Discovered new Dorrin.", "Discovered new Dorrin."},
    {304001, "Discovered new Palvey.", "Discovered new Palvey."},
    {400001, "Primary card disconnected.", "Primary card disconnected."},
    {400002, "Redundant card disconnected.", "Redundant card disconnected."},
    {400003, "Device response timeout.", "Device response timeout."},
    {400004, "Over temperature.", "Over temperature."},
    {400005, "Temperature is OK.", "Temperature is OK."},
    {400006, "IP address[%s] is not available in the local machine.",
     "IP address[IP Address] is not available in the local machine."},
    {400007, "Primary card discovered.", "Primary card discovered."},
    {400008, "Redundant card discovered.", "Redundant card discovered."},
    {401001, "Discovered new system controller.", "Discovered new system controller."},
    {401002, "Finished downloading configuration.", "Finished downloading configuration."},
    {401003, "Finished uploading configuration.", "Finished uploading configuration."},
    {402001, "Discovered new frame controller.", "Discovered new frame controller."},
    {402002, "Discovered new input card.", "Discovered new input card."},
    {402003, "Discovered new output card.", "Discovered new output card."},
    {402004, "Discovered new matrix card.", "Discovered new matrix card."},
    {402005, "Power supply error.", "Power supply error."},
    {402006, "Power supply recovered.", "Power supply recovered."},
    {402007, "V1 failed", "V1 failed"},
    {402008, "V1 recovered", "V1 recovered"},
    {402009, "V2 failed", "V2 failed"},
    {402010, "V2 recovered", "V2 recovered"},
    {402011, "V3 failed", "V3 failed"},
    {402012, "V3 recovered", "V3 recovered"},
    {402013, "V4 failed", "V4 failed"},
    {402014, "V4 recovered", "V4 recovered"},
    {402015, "Matrix fan OK", "Matrix fan OK"},
    {402016, "Matrix fan failed", "Matrix fan failed"},
    {402017, "Check fan %d status.", "Check fan status."},
    {402018, "Fan %d status: OK", "Fan status: OK"},
    {402019, "%s reporting fan %d error.", "Power Supply ID reporting fan ID error."},
    {402020, "%s reporting fan %d status - OK", "Power Supply ID reporting fan ID status - OK"},
    {402021, "Sync status: Good", "Sync status: Good"},
    {402022, "Sync status: Bad", "Sync status: Bad"},
    {402023, "Sync status: No Sync", "Sync status: No Sync"},
    {402024, "SFP(%d) module is removed.", "SFP(ID) module is removed."},
    {402025, "The SFP(%d) module is inserted.", "The SFP(ID) module is inserted."},
    {402026, "Signal detected - SFP channel(%d)", "Signal detected - SFP channel(ID)"},
    {402027, "No signal - SFP channel(%d)", "No signal - SFP channel(SFP ID)"},
    {402028, "Over temperature - SFP(s): %s", "Over temperature - SFP(s): SFP ID"},
    {402029, "Voltage over threshold - SFP(s): %s", "Voltage over threshold - SFP(s): SFP ID"},
    {402030, "Voltage under threshold - SFP(s): %s", "Voltage under threshold - SFP(s): SFP ID"},
    {402031, "Channel power over threshold - SFP(s): %s", "Channel power over threshold - SFP(s): Channel ID."},
    {402032, "Channel power under threshold - SFP(s): %s", "Channel power under threshold - SFP(s): Channel ID."},
    {402033, "Wrong type of SFP for the board - SFP(s): %s", "Wrong type of SFP for the board - SFP(s): SFP ID."},
    {402034, "Over temperature - Power Supply", "Over temperature - Power Supply"},
    {402035, "Temperature normal - Power Supply.", "Temperature normal - Power Supply."},
    {402036, "Power rail failed.", "Power rail failed."},
    {402037, "Power rail recovered.", "Power rail recovered."},
    {402038, "The output[%d]'s lock rate has changed from %s to %s.",
     "The output's lock rate has changed from old lock rate to new lock rate."},
    {402039, "The output board [%d] does not support aspect-ratio change.",
     "The output board [Board ID] does not support aspect-ratio change."},
    {402040, "Download complete - [%s] board %s.",
     "The download of [Device IP - Board Type - Board Index] board completed"},
    {403001, "Discovered new Orvik matrix.", "Discovered new Orvik matrix."},
    {403002, "Discovered new Orvik I/O Card.", "Discovered new Orvik I/O Card."},
    {403003, "VIO1 failed.", "VIO1 failed."},
    {403004, "VIO2 failed.", "VIO2 failed."},
    {403005, "Power 1.2V failed.", "Power 1.2V failed."},
    {403006, "Power 2.5V failed.", "Power 2.5V failed."},
    {403007, "Power 3.3V failed.", "Power 3.3V failed."},
    {403008, "Power 24V failed.", "Power 24V failed."},
    {403009, "Link1 status down.", "Link1 status down."},
    {403010, "Link2 status down.", "Link2 status down."},
    {403011, "Link3 status down.", "Link3 status down."},
    {403012, "Over temperature in Board %d.", "Over temperature in Board ID."},
    {403013, "Power supply1 reporting fan error in Board %d.", "Power supply1 reporting fan error in Board"},
    {403014, "Power supply1 reporting fan status OK in Board %d.", "Power supply1 reporting fan status OK in Board"},
    {403015, "Power supply2 reporting fan error in Board %d.", "Power supply2 reporting fan error in Board"},
    {403016, "Power supply2 reporting fan status OK in Board %d.", "Power supply2 reporting fan status OK in Board"},
    {403017, "Check fan 1 status of Board %d.", "Check fan 1 status of Board"},
    {403018, "Fan 1 status OK Board %d.", "Fan 1 status OK Board."},
    {403019, "Check fan 2 status of Board %d.", "Check fan 2 status of Board"},
    {403020, "Fan 2 status OK Board %d.", "Fan 2 status OK Board."},
    {403021, "VIO1 failed of Board %d.", "VIO1 failed of Board."},
    {403022, "VIO2 failed of Board %d.", "VIO2 failed of Board."},
    {403023, "Power 1.2V failed of Board %d.", "Power 1.2V failed of Board."},
    {403024, "Power 2.5V failed of Board %d.", "Power 2.5V failed of Board."},
    {403025, "Power 3.3V failed of Board %d.", "Power 3.3V failed of Board."},
    {403026, "Power 24V failed of Board %d.", "Power 24V failed of Board."},
    {403027, "Orvik [%s] port configuration error, port [%d].", "Orvik port configuration error."},
    {403028, "Power 1.0V failed.", "Power 1.0V failed."},
    {403029, "Power 2.5V failed.", "Power 2.5V failed."},
    {403030, "Power 3.3V failed.", "Power 3.3V failed."},
    {403031, "Power serdes1 failed.", "Power serdes1 failed."},
    {403032, "Power serdes2 failed.", "Power serdes2 failed."},
    {403033, "Link4 status down.", "Link4 status down."},
    {404001, "Discovered new Lunet.", "Discovered new Lunet."},
    {405001, "Discovered new Drelm.", "Discovered new Drelm."},
}};
static_assert(CodesAscendAndUnique(EventMessageTable));
static_assert(EventMessageTable.front().code == 100001 && EventMessageTable.back().code == 405001);
// Every named code has its row.
static_assert(HasRow(EventMessageTable, vkevent::IpConflict) && HasRow(EventMessageTable, vkevent::IpChanged) &&
              HasRow(EventMessageTable, vkevent::AlarmsBlocked) &&
              HasRow(EventMessageTable, vkevent::AlarmsUnblocked) &&
              HasRow(EventMessageTable, vkevent::MenuParameterUnreadable) &&
              HasRow(EventMessageTable, vkevent::NoConfigurationFile) &&
              HasRow(EventMessageTable, vkevent::Disconnected) && HasRow(EventMessageTable, vkevent::Connected));
static_assert(
    HasRow(EventMessageTable, vkevent::FrameDiscovered) && HasRow(EventMessageTable, vkevent::PanelDiscovered) &&
    HasRow(EventMessageTable, vkevent::DorrinDiscovered) && HasRow(EventMessageTable, vkevent::PalveyDiscovered) &&
    HasRow(EventMessageTable, vkevent::SystemControllerDiscovered) &&
    HasRow(EventMessageTable, vkevent::FrameControllerDiscovered) &&
    HasRow(EventMessageTable, vkevent::InputCardDiscovered) &&
    HasRow(EventMessageTable, vkevent::OutputCardDiscovered) &&
    HasRow(EventMessageTable, vkevent::MatrixCardDiscovered) &&
    HasRow(EventMessageTable, vkevent::OrvikMatrixDiscovered) &&
    HasRow(EventMessageTable, vkevent::OrvikIOCardDiscovered) && HasRow(EventMessageTable, vkevent::LunetDiscovered) &&
    HasRow(EventMessageTable, vkevent::DrelmDiscovered) && HasRow(EventMessageTable, vkevent::BoardDownloadComplete));

int FindEventMessageIndex(VK_SYSTEM_ALARM_ID code) {
  for (size_t i = 0; i < EventMessageTable.size(); ++i) {
    if (EventMessageTable[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

std::string_view GetEventMessageFormat(VK_SYSTEM_ALARM_ID code) {
  int index = FindEventMessageIndex(code);
  return index < 0 ? std::string_view{} : EventMessageTable[static_cast<size_t>(index)].format;
}

std::string_view GetEventMessageDescription(VK_SYSTEM_ALARM_ID code) {
  int index = FindEventMessageIndex(code);
  return index < 0 ? std::string_view{} : EventMessageTable[static_cast<size_t>(index)].description;
}
