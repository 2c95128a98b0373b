#pragma once
// Texts and small tables that many source files share: built-in users, alarm
// levels, settings save types, condition operators, the fixed texts of the
// alarm log and of the network and settings dialogs, and the keys of the
// subnet and SFP vendor files. Read-only, read from any thread without locks.
#include <array>
#include <string_view>

#include "vorlign/core/OperatorNameItem.h"
#include "vkshared/ColorRef.h"

// The two built-in users of the password mode and the settings keys of the
// auto-logout. The passwords are only the defaults used when the stored
// settings hold none.
namespace AuthoritySettingKeys {
inline constexpr std::string_view Engineering = "Engineering";
inline constexpr std::string_view Factory = "Factory";
inline constexpr std::string_view EngineeringDefaultPassword = "752";
inline constexpr std::string_view FactoryDefaultPassword = "5148670";
inline constexpr std::string_view TimeOut = "TimeOut";
inline constexpr std::string_view AutoLogout = "AutoLogout";
}  // namespace AuthoritySettingKeys

// By alarm level 0 to 3. The digit of a code name is not its index.
extern const std::array<std::string_view, 4> AlarmLevelNames;
extern const std::array<std::string_view, 4> AlarmLevelCodeNames;

// The settings file's save type names; the index is the save type.
extern const std::array<std::string_view, 34> SettingSaveTypeNames;
inline constexpr int SETTING_SAVE_TYPE_A_BOARD = 1;
// The save type a settings file's stored text reads as: only the names of
// types 0 to 8 are recognised (case-sensitive); any other text gives 1.
int SettingSaveTypeFromName(std::string_view name);

// Condition operators: index 0 is the empty entry.
extern const std::array<VkBDXData::OPERATOR_NAME_ITEM, 7> ComparisonOperatorNames;
// The index of the first operator whose keyword equals the text exactly
// (case-sensitive); 0 when none does (also for the empty keyword).
int ComparisonOperatorIndex(std::string_view keyword);

// Alarm log.
inline constexpr std::string_view AlarmLogTimeFormat = "%Y%m%d%H%M%S";
inline constexpr std::string_view AlarmLogFieldSeparator = "|";
// Written in place of a time that is not set.
inline constexpr std::string_view AlarmLogUnsetTime = "##############";
inline constexpr int AlarmLogUnsetTimeLength = static_cast<int>(AlarmLogUnsetTime.size());

// The delimiter a BDX string-parameter definition places around values.
inline constexpr std::string_view PlaceholderMark = "$";

// Hints of the network dialogs; lines end in CR LF.
extern const std::array<std::string_view, 4> NetworkHintTexts;
// Results of the network diagnosis steps, each ending in CR LF.
extern const std::array<std::string_view, 6> NetworkDiagnoseStepTexts;

// Captions of the settings dialogs (restore and save, by kind) and their texts.
extern const std::array<std::string_view, 14> SettingDialogCaptions;
inline constexpr std::string_view SettingNameSeparator = "_";
inline constexpr std::string_view SettingNoDefineText = "<No Define!>";
inline constexpr std::string_view SettingCheckAllText = "Check All";
inline constexpr std::string_view SettingUnCheckAllText = "UnCheck All";

// Initial value of text fields of the alarm definition and settings records.
inline constexpr std::string_view EmptyText = "";

inline constexpr std::string_view XmlTrueText = "true";
inline constexpr std::string_view XmlFalseText = "false";

// Element and attribute names of Subnet.xml.
namespace NetworkCfgXmlKeys {
inline constexpr std::string_view NetWorkCfg = "NetWorkCfg";
inline constexpr std::string_view LocalAddr = "LocalAddr";
inline constexpr std::string_view SubnetList = "SubnetList";
inline constexpr std::string_view Subnet = "Subnet";
inline constexpr std::string_view SubnetAttribute = "subnet";
inline constexpr std::string_view Select = "select";
inline constexpr std::string_view Multicast = "Multicast";
inline constexpr std::string_view True = XmlTrueText;
inline constexpr std::string_view False = XmlFalseText;
}  // namespace NetworkCfgXmlKeys

// Element and attribute names of SFPVender.xml.
namespace SFPVenderXmlKeys {
inline constexpr std::string_view VenderList = "VenderList";
inline constexpr std::string_view Vender = "Vender";
inline constexpr std::string_view Crc = "crc";
inline constexpr std::string_view Name = "name";
inline constexpr std::string_view PartNumber = "partnumber";
inline constexpr std::string_view Rx = "rx";
inline constexpr std::string_view Fiber = "Fiber";
inline constexpr std::string_view Range12Level = "Range12Level";
inline constexpr std::string_view Range23Level = "Range23Level";
inline constexpr std::string_view Range1Color = "Range1Color";
inline constexpr std::string_view Range2Color = "Range2Color";
inline constexpr std::string_view Range3Color = "Range3Color";
inline constexpr std::string_view True = XmlTrueText;
inline constexpr std::string_view False = XmlFalseText;
}  // namespace SFPVenderXmlKeys

// Background colours that dialogs and views return from their colour
// handlers; the windows make their brushes from these.
inline constexpr COLORREF WhiteBrushColor = RGB(255, 255, 255);
inline constexpr COLORREF LightGreyBrushColor = RGB(230, 230, 230);
