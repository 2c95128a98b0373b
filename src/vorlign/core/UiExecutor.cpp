/*
 * An atomic pointer picks the executor at each call; null stands for the static headless one.
 */
#include "vorlign/core/UiExecutor.h"

#include <atomic>

namespace {

HeadlessUiExecutor g_headless;
std::atomic<IUiExecutor*> g_executor{nullptr};

}  // namespace

IUiExecutor& UiExecutor() {
  IUiExecutor* e = g_executor.load();
  return e ? *e : g_headless;
}

void SetUiExecutor(IUiExecutor* executor) { g_executor = executor; }
