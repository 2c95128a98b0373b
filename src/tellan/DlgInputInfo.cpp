/*
 * Builds four captioned card fields and later writes one text to each; the id table serves both
 * steps and runs parallel to the captions, so ids and captions must keep the same order.
 */
#include "tellan/DlgInputInfo.h"

#include "tellan/FcDialogSupport.h"

namespace VkControl {

namespace {

constexpr int kInputInfoIds[4] = {6128, 6129, 6130, 6131};
constexpr const char* kInputInfoCaptions[4] = {"Type", "Port", "Input Range", "Revision"};

}  // namespace

CDlgInputInfo::CDlgInputInfo(QWidget* parent) : CDialogEx(IDD, parent) {
  tellan::CardInfoFields(*this, 322, kInputInfoIds, kInputInfoCaptions);
}

CDlgInputInfo::~CDlgInputInfo() = default;

void CDlgInputInfo::InitData(const QString& type, const QString& port, const QString& range, const QString& revision) {
  tellan::SetCardInfo(*this, kInputInfoIds, type, port, range, revision);
}

}  // namespace VkControl
