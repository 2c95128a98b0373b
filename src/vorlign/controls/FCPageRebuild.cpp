/*
 * Posts the rebuild to the application object and holds the device only weakly until the queued
 * call runs.
 */
#include "vorlign/controls/FCPageRebuild.h"

#include <QCoreApplication>

#include "vkdialog/ThreadHandover.h"
#include "vorlign/core/VkException.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkControl {

void QueuePageRebuild(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !QCoreApplication::instance()) return;
    std::weak_ptr<CVkDevice> weak = device;
    // The context is the application, not the asking dialog, which the rebuild deletes.
    vkui::InvokeQueued(QCoreApplication::instance(), [weak] {
      // Runs after the outer try block has been left, so it needs its own.
      VK_TRY
        auto target = weak.lock();
        if (!target) return;
        IMainFrameOperations& frame = MainFrameOperations();
        if (platform::HWND child = frame.GetDeviceChildFrame(target)) frame.RefreshMenuTree(child);
      VK_CATCH_VOID("QueuePageRebuild() queued")
    });
  VK_CATCH_VOID("QueuePageRebuild()")
}

}  // namespace VkControl
