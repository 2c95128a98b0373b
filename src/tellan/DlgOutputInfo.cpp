/*
 * Lays out four read-only identity fields and fills them through the shared card helpers; both
 * steps use the same id table, so each text lands beside the caption of the same position.
 */
#include "tellan/DlgOutputInfo.h"

#include "tellan/FcDialogSupport.h"

namespace VkControl {

namespace {

constexpr int kOutputInfoIds[4] = {6139, 6140, 6141, 6142};
constexpr const char* kOutputInfoCaptions[4] = {"Type", "Port", "Output Range", "Revision"};

}  // namespace

CDlgOutputInfo::CDlgOutputInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  tellan::CardInfoFields(*this, 303, kOutputInfoIds, kOutputInfoCaptions);
}

CDlgOutputInfo::~CDlgOutputInfo() = default;

void CDlgOutputInfo::InitData(const QString& type, const QString& port, const QString& range, const QString& revision) {
  tellan::SetCardInfo(*this, kOutputInfoIds, type, port, range, revision);
}

}  // namespace VkControl
