/*
 * Turns on close buttons; a click only emits tabCloseRequested, removing nothing.
 */
#include "vorlign/shell/VkConsoleTab.h"

CVkConsoleTab::CVkConsoleTab(QWidget* parent) : QTabWidget(parent) {
  setObjectName("ConsoleTab");
  setTabsClosable(true);
  setDocumentMode(true);
}
