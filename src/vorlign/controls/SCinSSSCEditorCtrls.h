/*
 * Binds the editor host templates to the small-scale pane and item classes, one concrete widget
 * class for each page. A page declares only its constructor and destructor; what it does on an
 * edit is decided by its host template and the arguments given here. The pane class is the same
 * throughout, while the item class changes from page to page, so a wrong item class is the mistake
 * to look out for when adding one.
 */
#pragma once
// The configuration pages of the system-controller pair a small-scale
// chassis carries (control types 93 to 108): a stand-alone pair's pages over
// the small-scale change items, whose edits go to the small-scale
// online-update pane and are sent in the layout of the pair's entity class.
#include "corvane/editors/DlgSSSCCatEditor.h"
#include "vorlign/controls/CSSKListEditorCtrl.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCDKListEditorCtrl.h"
#include "vorlign/controls/SCDestListEditorCtrl.h"
#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCLevelListEditorCtrl.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/controls/SCSalvoEditorCtrl.h"
#include "vorlign/controls/SCSlvListEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/SCSrcListEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorCtrl.h"

// These declarations must stay outside VkControl: inside it they would name new, different
// classes. A declaration is enough to pass a class as a template argument, but code that creates
// an item or looks into it needs the full definition. Each class is used by one page below.
class CSSSCOnlineUpdateLevItem;
class CSSSCOnlineUpdateCompItem;
class CSSSCOnlineUpdateCatItem;
class CSSSCOnlineUpdateSrcItem;
class CSSSCOnlineUpdateDesItem;
class CSSSCOnlineUpdateBlockItem;
class CSSSCOnlineUpdateSvgItem;
class CSSSCOnlineUpdateSvEntryItem;
class CSSSCOnlineUpdateDKListItem;
class CSSSCOnlineUpdateSKListItem;
class CSSSCOnlineUpdateLevListItem;
class CSSSCOnlineUpdateSrcIncListItem;
class CSSSCOnlineUpdateDesIncListItem;
class CSSSCOnlineUpdateSVIncListItem;
class CSSSCOnlineUpdatePanelItem;
class CSSSCOnlineUpdateSysParamItem;

namespace VkControl {

// The pane class comes first and the item class second. The page is a class of its own, not an
// alias of the template, because Q_OBJECT needs a concrete class: Qt's moc does not handle class
// templates.
class CSCinSSSCLevelEditorCtrl : public CSCLevelEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateLevItem> {
  Q_OBJECT

 public:
  // A page with a parent is deleted by that parent, as Qt does with child widgets; one made with
  // the null default belongs to whoever created it.
  explicit CSCinSSSCLevelEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCLevelEditorCtrl() override;
};

class CSCinSSSCCompEditorCtrl : public CSCCompEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateCompItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCCompEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCCompEditorCtrl() override;
};

// This host takes one argument more, the dialog class, and takes it first: the small-scale
// category dialog stands in front of the pane and the item.
class CSCinSSSCCatEditorCtrl
    : public CSCCatEditorHostOf<CDlgSSSCCatEditor, CSCinSSSCConfigControl, CSSSCOnlineUpdateCatItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCCatEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCCatEditorCtrl() override;
};

class CSCinSSSCSourceEditorCtrl : public CSCSourceEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSrcItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCSourceEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSourceEditorCtrl() override;
};

class CSCinSSSCDestinationEditorCtrl
    : public CSCDestinationEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDesItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCDestinationEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCDestinationEditorCtrl() override;
};

class CSCinSSSCBlockEditorCtrl : public CSCBlockEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateBlockItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCBlockEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCBlockEditorCtrl() override;
};

// The salvo page queues through two item classes. Both are plain type arguments, so their order
// matters: the SvgItem class comes before the SvEntryItem class.
class CSCinSSSCSalvoEditorCtrl
    : public CSCSalvoEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSvgItem, CSSSCOnlineUpdateSvEntryItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCSalvoEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSalvoEditorCtrl() override;
};

class CSCinSSSCDKListEditorCtrl : public CSCDKListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDKListItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCDKListEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCDKListEditorCtrl() override;
};

class CSCinSSSCSKListEditorCtrl : public CSCSKListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSKListItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCSKListEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSKListEditorCtrl() override;
};

// The name has a capital I, CSCIn, here and in the three list pages that follow, while the other
// pages are spelled CSCin. C++ tells the two apart, so copy the spelling exactly.
class CSCInSSSCLevelListEditorCtrl
    : public CSCLevelListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateLevListItem> {
  Q_OBJECT

 public:
  explicit CSCInSSSCLevelListEditorCtrl(QWidget* parent = nullptr);
  ~CSCInSSSCLevelListEditorCtrl() override;
};

class CSCInSSSCSrcListEditorCtrl
    : public CSCSrcListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSrcIncListItem> {
  Q_OBJECT

 public:
  explicit CSCInSSSCSrcListEditorCtrl(QWidget* parent = nullptr);
  ~CSCInSSSCSrcListEditorCtrl() override;
};

class CSCInSSSCDestListEditorCtrl
    : public CSCDestListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDesIncListItem> {
  Q_OBJECT

 public:
  explicit CSCInSSSCDestListEditorCtrl(QWidget* parent = nullptr);
  ~CSCInSSSCDestListEditorCtrl() override;
};

class CSCInSSSCSlvListEditorCtrl
    : public CSCSlvListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSVIncListItem> {
  Q_OBJECT

 public:
  explicit CSCInSSSCSlvListEditorCtrl(QWidget* parent = nullptr);
  ~CSCInSSSCSlvListEditorCtrl() override;
};

class CSCinSSSCPanelEditorCtrl : public CSCPanelEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdatePanelItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCPanelEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCPanelEditorCtrl() override;
};

class CSCinSSSCSysParamEditorCtrl
    : public CSCSysParamEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSysParamItem> {
  Q_OBJECT

 public:
  explicit CSCinSSSCSysParamEditorCtrl(QWidget* parent = nullptr);
  ~CSCinSSSCSysParamEditorCtrl() override;
};

}  // namespace VkControl
