/*
 * Names event numbers in an unscoped enum that converts to int.
 */
#pragma once
namespace vkevent {
enum Code : int {
  BoardDownloadComplete = 402040,
  LunetDiscovered = 404001,
};
}  // namespace vkevent
