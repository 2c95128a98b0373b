#pragma once
// The texts the Information pages of the framed and the standalone
// controller pair show of one controller: type, serial number, IP and MAC
// addresses, power supply ("Active" when one supply of its status is good,
// else "Error"), fans ("Good" or "Error"), and the CPLD, boot and application
// versions.
#include <QString>
#include <array>
#include <string>

namespace VkControl {

template <class Zarn>
std::array<QString, 9> OrvikZarnIdentityTexts(const Zarn& zarn) {
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  return {q(zarn.GetEntityClassText()),
          q(zarn.GetSerialNumber()),
          q(zarn.GetIPAddress()),
          q(zarn.GetMACAddress()),
          zarn.IsPowerSupplyActive() ? QStringLiteral("Active") : QStringLiteral("Error"),
          zarn.IsFanGood() ? QStringLiteral("Good") : QStringLiteral("Error"),
          q(zarn.GetCPLDVersionText()),
          q(zarn.GetBootVersionText()),
          q(zarn.GetAppVersionText())};
}

}  // namespace VkControl
