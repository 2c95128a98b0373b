#pragma once
// What the program installs of the device templates at start-up: the
// template manager answers the address questions of demonstration mode, and
// the simulated discovery (type 0) is registered with the discovery manager.
// Call before the discovery manager is first used: it builds its objects once.
namespace VkTemplate {

void InstallDeviceTemplates();
// Takes the address hook away again (at exit).
void RemoveDeviceTemplates();

}  // namespace VkTemplate
