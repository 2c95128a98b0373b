/*
 * Offers the EDID choice without the loop monitor option.
 */
#include "vorlign/maintenance/ui/DlgSelectEdidNEUpload.h"

CDlgSelectEdidNEUpload::CDlgSelectEdidNEUpload(QWidget* parent) : CDlgSelectEdidUpload(IDD, false, parent) {
  setObjectName("DlgSelectEdidNEUpload");
}
