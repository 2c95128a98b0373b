/*
 * Guards the process-wide renderer with a mutex, so threads may install and fetch it at the same
 * time.
 */
#include "corvane/model/ITextBitmapRenderer.h"

#include <mutex>
#include <utility>

namespace corvane {

namespace {

struct RendererSlot {
  std::mutex lock;
  std::shared_ptr<ITextBitmapRenderer> renderer;
};

RendererSlot& Slot() {
  static RendererSlot slot;
  return slot;
}

}  // namespace

std::shared_ptr<ITextBitmapRenderer> InstallTextBitmapRenderer(std::shared_ptr<ITextBitmapRenderer> renderer) {
  auto& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  std::swap(s.renderer, renderer);
  return renderer;
}

std::shared_ptr<ITextBitmapRenderer> GetTextBitmapRenderer() {
  auto& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  // The caller gets its own reference, which keeps the renderer alive even if another is installed
  // meanwhile.
  return s.renderer;
}

}  // namespace corvane
