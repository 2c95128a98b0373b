/*
 * Gives each small-scale configuration page its constructor and destructor and nothing more: the
 * behaviour comes from the host template a page derives from, set up by the template arguments in
 * the header. A constructor only hands the parent widget on to its host. The destructors are
 * defaulted, so the pages add no clean-up of their own. A page added to the header needs its two
 * definitions here as well, or the program does not link.
 */
#include "vorlign/controls/SCinSSSCEditorCtrls.h"

namespace VkControl {

// The host is named without template arguments: inside a class derived from one instantiation, the
// bare name means that instantiation. The argument list in the header is therefore the one place
// that picks the pane and item classes.
CSCinSSSCLevelEditorCtrl::CSCinSSSCLevelEditorCtrl(QWidget* parent) : CSCLevelEditorHostOf(parent) {}
CSCinSSSCLevelEditorCtrl::~CSCinSSSCLevelEditorCtrl() = default;

CSCinSSSCCompEditorCtrl::CSCinSSSCCompEditorCtrl(QWidget* parent) : CSCCompEditorHostOf(parent) {}
CSCinSSSCCompEditorCtrl::~CSCinSSSCCompEditorCtrl() = default;

// For this page the bare name also fixes the dialog class, the first of the host's three
// arguments.
CSCinSSSCCatEditorCtrl::CSCinSSSCCatEditorCtrl(QWidget* parent) : CSCCatEditorHostOf(parent) {}
CSCinSSSCCatEditorCtrl::~CSCinSSSCCatEditorCtrl() = default;

CSCinSSSCSourceEditorCtrl::CSCinSSSCSourceEditorCtrl(QWidget* parent) : CSCSourceEditorHostOf(parent) {}
CSCinSSSCSourceEditorCtrl::~CSCinSSSCSourceEditorCtrl() = default;

CSCinSSSCDestinationEditorCtrl::CSCinSSSCDestinationEditorCtrl(QWidget* parent) : CSCDestinationEditorHostOf(parent) {}
CSCinSSSCDestinationEditorCtrl::~CSCinSSSCDestinationEditorCtrl() = default;

CSCinSSSCBlockEditorCtrl::CSCinSSSCBlockEditorCtrl(QWidget* parent) : CSCBlockEditorHostOf(parent) {}
CSCinSSSCBlockEditorCtrl::~CSCinSSSCBlockEditorCtrl() = default;

CSCinSSSCSalvoEditorCtrl::CSCinSSSCSalvoEditorCtrl(QWidget* parent) : CSCSalvoEditorHostOf(parent) {}
CSCinSSSCSalvoEditorCtrl::~CSCinSSSCSalvoEditorCtrl() = default;

CSCinSSSCDKListEditorCtrl::CSCinSSSCDKListEditorCtrl(QWidget* parent) : CSCDKListEditorHostOf(parent) {}
CSCinSSSCDKListEditorCtrl::~CSCinSSSCDKListEditorCtrl() = default;

CSCinSSSCSKListEditorCtrl::CSCinSSSCSKListEditorCtrl(QWidget* parent) : CSCSKListEditorHostOf(parent) {}
CSCinSSSCSKListEditorCtrl::~CSCinSSSCSKListEditorCtrl() = default;

CSCInSSSCLevelListEditorCtrl::CSCInSSSCLevelListEditorCtrl(QWidget* parent) : CSCLevelListEditorHostOf(parent) {}
CSCInSSSCLevelListEditorCtrl::~CSCInSSSCLevelListEditorCtrl() = default;

CSCInSSSCSrcListEditorCtrl::CSCInSSSCSrcListEditorCtrl(QWidget* parent) : CSCSrcListEditorHostOf(parent) {}
CSCInSSSCSrcListEditorCtrl::~CSCInSSSCSrcListEditorCtrl() = default;

CSCInSSSCDestListEditorCtrl::CSCInSSSCDestListEditorCtrl(QWidget* parent) : CSCDestListEditorHostOf(parent) {}
CSCInSSSCDestListEditorCtrl::~CSCInSSSCDestListEditorCtrl() = default;

CSCInSSSCSlvListEditorCtrl::CSCInSSSCSlvListEditorCtrl(QWidget* parent) : CSCSlvListEditorHostOf(parent) {}
CSCInSSSCSlvListEditorCtrl::~CSCInSSSCSlvListEditorCtrl() = default;

CSCinSSSCPanelEditorCtrl::CSCinSSSCPanelEditorCtrl(QWidget* parent) : CSCPanelEditorHostOf(parent) {}
CSCinSSSCPanelEditorCtrl::~CSCinSSSCPanelEditorCtrl() = default;

CSCinSSSCSysParamEditorCtrl::CSCinSSSCSysParamEditorCtrl(QWidget* parent) : CSCSysParamEditorHostOf(parent) {}
CSCinSSSCSysParamEditorCtrl::~CSCinSSSCSysParamEditorCtrl() = default;

}  // namespace VkControl
