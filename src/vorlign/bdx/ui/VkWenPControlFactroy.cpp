/*
 * Builds and refreshes the widgets of a description's controls row by row: title, control, slider
 * edit box and unit. A row method works out the places, writes the control's position into its
 * definition and hands over to the one-control methods, which read it back from there. Each
 * finished widget is filed twice, by name for finding it again and by number in the map that owns
 * it. A refresh looks the name up and, when nothing is found and the row is to be shown, goes over
 * to creation. Tab controls use a map of their own and hold one view per page.
 */
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"

#include <QTabBar>
#include <QVariant>

#include "vorlign/bdx/SwitchItem.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/VkEditNumberEx.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "vorlign/bdx/ui/WenPBarmeter.h"
#include "vorlign/bdx/ui/WenPButtonEx.h"
#include "vorlign/bdx/ui/WenPCheckboxButtonEx.h"
#include "vorlign/bdx/ui/WenPComboEx.h"
#include "vorlign/bdx/ui/WenPIPAddressEx.h"
#include "vorlign/bdx/ui/WenPPicture.h"
#include "vorlign/bdx/ui/WenPRadioButtonEx.h"
#include "vorlign/bdx/ui/WenPSliderEx.h"
#include "vorlign/bdx/ui/WenPStaticEx.h"
#include "vorlign/bdx/ui/WenPTabPageView.h"
#include "vorlign/bdx/ui/WenPThermometer.h"
#include "vorlign/core/VkException.h"
#include "vorlign/shell/HarnwellApp.h"

// The counters are static, so all views draw from them. They are stepped before use, except the
// tab one: the first title gets 24001, the first tab 23000. All but the tab numbers become keys of
// the controls map, so the ranges must not meet: after title 28000 the next would take 28001, the
// first unit's number.
int CVkWenPControlFactroy::s_nControlId = 44000;
int CVkWenPControlFactroy::s_nTitleId = 24000;
int CVkWenPControlFactroy::s_nUnitId = 28000;
int CVkWenPControlFactroy::s_nRadioId = 32000;
int CVkWenPControlFactroy::s_nSliderEditId = 36000;
int CVkWenPControlFactroy::s_nTabId = 23000;

using VkBDXData::CVkControlDefine;
using VkControl::IVkControl;
using VkControl::IWenPControl;

namespace {

// The numbers come from the definition's GetType(). 9 and 13 have no control here. A new type
// needs a case in CreateOneControl, must pass the range tests in RefreshOneControl and GetWnd, and
// has to be listed in both title methods if it takes a title.
enum Type {
  kCombo = 1,
  kSlider = 2,
  kButton = 3,
  kEdit = 4,
  kPassword = 5,
  kIp = 6,
  kStatic = 7,
  kRadio = 8,
  kMeter = 10,
  kBarMeter = 11,
  kCheck = 12,
  kPicture = 14
};

bool IsEdit(uint32_t type) { return type == kEdit || type == kPassword; }

// Takes edges and stores a width, so the right edge r itself lies outside: Rect(10, 20, 100, 45)
// is 90 wide and its QRect::right() is 99. The row arithmetic below therefore uses x() + width()
// for the end of a box.
QRect Rect(int l, int t, int r, int b) { return {l, t, r - l, b - t}; }

QRect DefineRect(const CVkControlDefine* d) { return {d->GetX(), d->GetY(), d->GetWidth(), d->GetHeight()}; }

// Style words as the tests and the look read them.
void SetStyle(QWidget* w, bool tabStop, bool border, const char* alignment) {
  w->setProperty("vkTabStop", tabStop);
  w->setProperty("vkBorder", border);
  w->setProperty("vkAlignment", QString::fromLatin1(alignment));
  // StrongFocus accepts both Tab and click, ClickFocus the click alone. A control without a tab
  // stop is passed over by the Tab key but can still take the focus by mouse.
  w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// 2 is right, 1 is centre and every other value falls back to left. The results are string
// literals, so the pointer stays valid for callers.
const char* AlignmentOf(const CVkControlDefine* d) {
  return d->GetAlignment() == 2 ? "right" : d->GetAlignment() == 1 ? "center" : "left";
}

// The word is copied into a std::string because == on two char pointers would compare addresses,
// not letters. Vertical centring is added in every case.
Qt::Alignment QtAlignment(const char* a) {
  const std::string s = a;
  return (s == "right" ? Qt::AlignRight : s == "center" ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Does nothing for widgets that are not edits. A locked edit is made read-only here instead of
// being disabled, which is why IsEnabled leaves GetEditable() out for edits; the two have to be
// changed together.
void SetReadOnlyStyle(QWidget* w, const CVkControlDefine* d) {
  if (auto* edit = dynamic_cast<VkControl::CWenPEditEx*>(w)) {
    edit->SetReadOnly(d->GetEditable() == 0);
    edit->setProperty("vkReadOnly", d->GetEditable() == 0);
  }
}

// Hands the control to the view's maps; the Controls map owns it.
void Register(IVkControl* control, QWidget* w, const std::string& key, int id, VkControl::NamedControlMap& named,
              VkControl::ControlMap& controls) {
  // The widget has a Qt parent as well, and that parent deletes its children. The controls map
  // must therefore let go of its entries before the parent is destroyed, or both would delete the
  // same widget.
  w->setProperty("vkControlId", id);
  named[key] = control;
  // With a number already in the map, emplace would insert nothing and the temporary unique_ptr
  // would delete a widget that the named map has just been pointed at. The count test prevents
  // that.
  if (controls.count(id) == 0) controls.emplace(id, std::unique_ptr<IVkControl>(control));
}

void MoveIfChanged(QWidget* w, const QRect& r) {
  if (w->geometry() != r) w->setGeometry(r);
}

// Moves a found window where it belongs, repaints it and shows or hides it.
void Place(QWidget* w, const QRect& r, bool show) {
  // The move comes before the showing, so a window that was hidden does not appear at its old
  // place first.
  MoveIfChanged(w, r);
  w->update();
  w->setVisible(show);
}

// The unbound static of a row's title or unit.
VkControl::CWenPStaticEx* MakeLabel(QWidget* parent, const std::string& text, Qt::Alignment align,
                                    const char* alignment, const QRect& rect, const QFont& font) {
  // The label gets no host and no definition, so it has no value to refresh. The caller still has
  // to show it and register it under its title or unit name.
  auto* l = new VkControl::CWenPStaticEx(parent);
  l->setText(QString::fromStdString(text));
  l->setAlignment(align);
  SetStyle(l, false, false, alignment);
  l->setGeometry(rect);
  l->setFont(font);
  return l;
}

// Gives null both for an unknown key and for a control of another class, so callers treat the two
// alike. T need not be related to IVkControl: the dynamic_cast also crosses over to QWidget, as
// the title and unit lookups do.
template <class T>
T* FindNamed(VkControl::NamedControlMap& named, const std::string& key) {
  const auto it = named.find(key);
  return it == named.end() ? nullptr : dynamic_cast<T*>(it->second);
}

}  // namespace

// Falls back to a newly made font when there is no application object, so controls can be built
// without one.
QFont CVkWenPControlFactroy::UIFont() {
  if (CHarnwellApp* app = CHarnwellApp::Instance()) return app->GetControlFont();
  return CHarnwellApp::MakeControlFont();
}

// Local content overrides a disabled view: the row methods pass the result on as the flag for the
// control, its edit box and its unit.
bool CVkWenPControlFactroy::ForcedFlag(const CVkControlDefine* define, bool enabled) {
  return enabled || define->IsLocalContent();
}

// No control is enabled before its content has been received. Edits ignore GetEditable() because
// SetReadOnlyStyle deals with it; for other types any value but 1 disables the control.
bool CVkWenPControlFactroy::IsEnabled(const CVkControlDefine* define, bool flag) {
  if (IsEdit(define->GetType())) return flag && define->IsContentReceived();
  return flag && define->GetEditable() == 1 && define->IsContentReceived();
}

// Null means that there is no window to place, and RefreshOneControl then reports failure. A
// control without a definition skips the type test and goes straight to the cast.
QWidget* CVkWenPControlFactroy::GetWnd(IVkControl* control) {
  if (!control) return nullptr;
  if (const CVkControlDefine* d = control->GetControlDefine()) {
    const uint32_t t = d->GetType();
    if (t == 0 || t == 13 || t > 14) return nullptr;
  }
  return dynamic_cast<QWidget*>(control);
}

// --- rows ------------------------------------------------------------------------------

QPoint CVkWenPControlFactroy::CreateControl(CVkControlDefine* define, CVkControlView* view,
                                            VkControl::NamedControlMap& named, VkControl::ControlMap& controls, int x,
                                            int y, bool enabled, const std::string& name) {
  // Returns the lower right end of the row, from which the caller can go on. Example: x 10, y 20,
  // with a label, a horizontal slider 200 by 25 and a unit. The title spans 10 to 100, the slider
  // 110 to 310, the edit box 320 to 380 and the unit 390 to 435, so the result is (435, 45).
  VK_TRY
    const uint32_t type = define->GetType();
    const bool vertical = type == kSlider && define->GetVertical() == 1;
    // A vertical slider's height is its long side, so its width serves as the height of the texts:
    // 30 wide and 150 high gives a title 30 high.
    const int h = vertical ? define->GetWidth() : define->GetHeight();
    QRect title = Rect(x, y, x + 90, y + h);
    if (define->GetLabel().empty()) {
      // Takes the title column out of the sum. The right edge goes from x + 89 to x - 11, the
      // width becomes -10, and the 10 of spacing added below brings the control back to exactly x.
      title.setRight(title.right() - 100);
    } else {
      // Looks for an existing title first, so that building a row again does not put a second
      // label over the first.
      const bool ok = named.count(GetTitleName(define->GetControlID()))
                          ? RefreshTitle(define, view, named, controls, title, true)
                          : CreateTitle(define, view, named, controls, title);
      // Types such as buttons and check boxes show the label themselves and get no title, so they
      // too start at x.
      if (!ok) title.setRight(title.right() - 100);
    }
    const int cx = vertical ? x + 45 : title.x() + title.width() + 10;
    const int cy = vertical ? title.y() + title.height() + 10 : y;
    // This has to come before the control is made or refreshed: both methods take the geometry
    // from the definition, not from their arguments.
    define->SetPosition(cx, cy);
    const bool flag = ForcedFlag(define, enabled);
    const bool ok = named.count(define->GetControlID())
                        ? RefreshOneControl(define, view, named, controls, flag, true, name)
                        : CreateOneControl(define, view, named, controls, flag);
    // A row whose control could not be made takes no room: the caller gets its own starting point
    // back.
    if (!ok) return {x, y};
    int ex = cx + define->GetWidth();
    const int ey = cy + define->GetHeight();
    if (!define->GetContent()) return {ex, ey};
    int top = title.y(), bottom = title.y() + title.height();
    if (type == kSlider) {
      // The box is 60 wide, beside a horizontal slider or centred below a vertical one. For a
      // vertical slider 30 by 150 at (55, 60) it spans 40 to 100 across and 220 to 250 down.
      const QRect edit =
          vertical ? Rect(cx + define->GetWidth() / 2 - 30, cy + define->GetHeight() + 10,
                          cx + define->GetWidth() / 2 + 30, cy + define->GetHeight() + 10 + define->GetWidth())
                   : Rect(ex + 10, y, ex + 70, y + h);
      const bool made = named.count(GetSliderEditName(define->GetControlID()))
                            ? RefreshSliderEdit(define, view, named, controls, edit, flag, true)
                            : CreateSliderEdit(define, view, named, controls, edit, flag);
      // The unit lines up with the edit box from here on, not with the title; for a vertical
      // slider that puts it beside the box below the slider.
      top = edit.y();
      bottom = edit.y() + edit.height();
      if (made) ex = edit.x() + edit.width();
    }
    if (!define->GetContent()->GetUnit().empty()) {
      const QRect unit = Rect(ex + 10, top, ex + 55, bottom);
      const bool made = named.count(GetUnitName(define->GetControlID()))
                            ? RefreshUnit(define, view, named, controls, unit, flag, true)
                            : CreateUnit(define, view, named, controls, unit, flag);
      if (made) ex += 55;
    }
    return {ex, ey};
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateControl()", QPoint(x, y))
}

// Repeats the layout of CreateControl, so a change of a distance there has to be made here too, or
// rows would jump at their first refresh. With show false the parts are hidden and the row returns
// (x, y), so the rows after it can close the gap.
QPoint CVkWenPControlFactroy::RefreshControl(CVkControlDefine* define, CVkControlView* view,
                                             VkControl::NamedControlMap& named, VkControl::ControlMap& controls, int x,
                                             int y, bool enabled, bool show, const std::string& name) {
  VK_TRY
    const uint32_t type = define->GetType();
    const bool vertical = type == kSlider && define->GetVertical() == 1;
    const int h = vertical ? define->GetWidth() : define->GetHeight();
    QRect title = Rect(x, y, x + 90, y + h);
    if (define->GetLabel().empty()) {
      title.setRight(title.right() - 100);
    } else {
      const bool ok = RefreshTitle(define, view, named, controls, title, show);
      // A hidden title gives up its column as well. The position written to the definition is then
      // x, and the next refresh with show true works it out anew.
      if (!ok || !show) title.setRight(title.right() - 100);
    }
    const int cx = vertical ? x + 45 : title.x() + title.width() + 10;
    const int cy = vertical ? title.y() + title.height() + 10 : y;
    define->SetPosition(cx, cy);
    const bool flag = ForcedFlag(define, enabled);
    if (!RefreshOneControl(define, view, named, controls, flag, show, name)) return {x, y};
    int ex = x, ey = y;
    if (show) {
      ex = cx + define->GetWidth();
      ey = cy + define->GetHeight();
    }
    if (!define->GetContent()) return {ex, ey};
    int top = title.y(), bottom = title.y() + title.height();
    if (type == kSlider) {
      const QRect edit =
          vertical ? Rect(cx + define->GetWidth() / 2 - 30, cy + define->GetHeight() + 10,
                          cx + define->GetWidth() / 2 + 30, cy + define->GetHeight() + 10 + define->GetWidth())
                   : Rect(ex + 10, y, ex + 70, y + h);
      const bool found = RefreshSliderEdit(define, view, named, controls, edit, flag, show);
      top = edit.y();
      bottom = edit.y() + edit.height();
      // Only a visible box pushes the end of the row on; otherwise a hidden slider would still
      // take up width.
      if (show && found) ex = edit.x() + edit.width();
    }
    if (!define->GetContent()->GetUnit().empty()) {
      const QRect unit = Rect(ex + 10, top, ex + 55, bottom);
      if (RefreshUnit(define, view, named, controls, unit, flag, show) && show) ex += 55;
    }
    return {ex, ey};
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshControl()", QPoint(x, y))
}

// --- one control ---------------------------------------------------------------------

bool CVkWenPControlFactroy::CreateOneControl(CVkControlDefine* define, CVkControlView* view,
                                             VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                             bool enabled) {
  // Expects the definition's position to be set already. Each case only makes the widget and its
  // type's own settings; the common steps after the switch bind, fill, show and register it. A new
  // case must set both control and w, since both are used there without a test.
  VK_TRY
    QWidget* parent = view->GetContent();
    const uint32_t type = define->GetType();
    const QRect rect = DefineRect(define);
    IWenPControl* control = nullptr;
    QWidget* w = nullptr;
    // The switches for the common steps. The IP field and the meters keep their own font, the
    // meters and the picture are left out of enabling, and the picture is not refreshed.
    bool font = true, enabling = true, refresh = true;
    switch (type) {
      case kCombo: {
        auto* c = new VkControl::CWenPComboEx(parent);
        // The list height is the control's height plus 100, so a box 25 high records 125.
        c->setProperty("vkDropDownHeight", rect.height() + 100);
        SetStyle(c, true, false, "left");
        control = c, w = c;
        break;
      }
      case kSlider: {
        auto* c = new VkControl::CWenPSliderEx(parent);
        const bool vertical = define->GetVertical() == 1;
        c->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        c->setProperty("vkVertical", vertical);
        c->setProperty("vkToolTips", true);
        SetStyle(c, false, false, "left");
        control = c, w = c;
        break;
      }
      case kButton: {
        auto* c = new VkControl::CWenPButtonEx(parent);
        c->setText(QString::fromStdString(define->GetLabel()));
        SetStyle(c, true, false, "center");
        control = c, w = c;
        break;
      }
      case kEdit:
      case kPassword: {
        const VkBDXData::CVkBDXContent* content = define->GetContent();
        // The content's type, not the control's, decides between a number edit and a plain one.
        // The number edit derives from the plain one, so everything below treats both alike.
        VkControl::CWenPEditEx* c = content && content->GetType() == VkBDXData::BDX_CONTENT_CONTROL
                                        ? new VkControl::CVkEditNumberEx(parent)
                                        : new VkControl::CWenPEditEx(parent);
        const bool border = define->GetBorder() == 1;
        c->setFrame(border);
        SetStyle(c, true, border, AlignmentOf(define));
        c->setAlignment(QtAlignment(AlignmentOf(define)));
        if (type == kPassword) c->setEchoMode(QLineEdit::Password);
        c->setProperty("vkPassword", type == kPassword);
        control = c, w = c;
        break;
      }
      case kIp: {
        auto* c = new VkControl::CWenPIPAddressEx(parent);
        SetStyle(c, false, false, "left");
        font = false;
        control = c, w = c;
        break;
      }
      case kStatic: {
        auto* c = new VkControl::CWenPStaticEx(parent);
        const bool border = define->GetBorder() == 1;
        if (border) c->setFrameShape(QFrame::Box);
        SetStyle(c, false, border, AlignmentOf(define));
        c->setAlignment(QtAlignment(AlignmentOf(define)));
        control = c, w = c;
        break;
      }
      case kRadio:
        // Leaves before the common steps because a group is several widgets: the group method
        // binds and registers each button itself.
        return CreateRadiobuttonGroup(define, view, named, controls, enabled);
      case kMeter: {
        auto* c = new VkControl::CWenPThermometer();
        // Uses the next number without taking it. Register steps the counter to the same value at
        // the end, so the meter's window and its map entry agree, and a failed Create uses up no
        // number.
        if (!c->Create(rect, parent, s_nControlId + 1)) {
          delete c;
          return false;
        }
        font = false, enabling = false;
        control = c, w = c;
        break;
      }
      case kBarMeter: {
        auto* c = new VkControl::CWenPBarmeter(parent);
        font = false, enabling = false;
        control = c, w = c;
        break;
      }
      case kCheck: {
        auto* c = new VkControl::CWenPCheckboxButtonEx(parent);
        c->setText(QString::fromStdString(define->GetLabel()));
        SetStyle(c, true, false, "left");
        control = c, w = c;
        break;
      }
      case kPicture: {
        auto* c = new VkControl::CWenPPicture(parent);
        c->setText(QStringLiteral("picture"));
        font = false, enabling = false, refresh = false;
        control = c, w = c;
        break;
      }
      default:
        return false;
    }
    w->setGeometry(rect);
    if (font) w->setFont(UIFont());
    // Host and definition must be set before InitControl and RefreshControl, which run on the
    // bound control. Registration comes last, so the maps receive only a control that is fully set
    // up.
    control->SetHost(view);
    control->SetControlDefine(define);
    if (IsEdit(type)) SetReadOnlyStyle(w, define);
    if (enabling) w->setEnabled(IsEnabled(define, enabled));
    control->InitControl();
    if (refresh) control->RefreshControl();
    w->show();
    w->update();
    Register(control, w, define->GetControlID(), ++s_nControlId, named, controls);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateControl()", false)
}

// True means that the control exists and was placed or hidden. A control that is missing while
// show is false gives false and is not made, so hidden rows cost nothing until they are first
// shown.
bool CVkWenPControlFactroy::RefreshOneControl(CVkControlDefine* define, CVkControlView* view,
                                              VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                              bool enabled, bool show, const std::string& name) {
  VK_TRY
    const uint32_t type = define->GetType();
    if (type < 1 || type > 14 || type == 9 || type == 13) return false;
    // Must come before the lookup: the buttons of a group are filed under a key per item index,
    // which the control id alone would not find.
    if (type == kRadio) return RefreshRadiobuttonGroup(define, view, named, controls, enabled, show, name);
    const auto it = named.find(define->GetControlID());
    if (it == named.end()) return show && CreateOneControl(define, view, named, controls, enabled);
    IVkControl* control = it->second;
    // A name limits the refresh to the definitions that carry it, so news about one value leaves
    // the contents of the others alone. An empty name refreshes all, and statics are refreshed
    // whatever the name.
    if (type == kStatic || name.empty() || define->GetWenName() == name) control->RefreshControl();
    QWidget* w = GetWnd(control);
    if (!w) return false;
    if (IsEdit(type)) SetReadOnlyStyle(w, define);
    w->setEnabled(IsEnabled(define, enabled));
    // The row method has just written the position into the definition, so a difference here means
    // that the row has moved.
    if (w->pos() != QPoint(define->GetX(), define->GetY())) w->setGeometry(DefineRect(define));
    w->update();
    w->setVisible(show);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshControl()", false)
}

// Makes one button per switch item, all bound to the same definition and told apart by the item's
// value given to SetOwnValue.
bool CVkWenPControlFactroy::CreateRadiobuttonGroup(CVkControlDefine* define, CVkControlView* view,
                                                   VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                                   bool enabled) {
  VK_TRY
    const auto* items = dynamic_cast<const VkBDXData::CVkBDXSwitcheContent*>(define->GetContent());
    // The cast fails on null content too, so the later tests can use the pointer. The count must
    // be at least 1 because the width is divided by it.
    if (!items || define->GetContent()->GetType() != VkBDXData::BDX_CONTENT_SWITCH || items->GetSwitchItemCount() < 1)
      return false;
    const int count = items->GetSwitchItemCount();
    // Whole-number division: 100 for three items gives 33 each, at offsets 0, 33 and 66, and the
    // last pixel stays free.
    const int width = define->GetWidth() / count;
    for (int n = 0; n < count; ++n) {
      VkBDXData::SWITCH_ITEM item;
      if (!items->GetSwitchItem(n, item)) continue;
      auto* b = new VkControl::CWenPRadioButtonEx(view->GetContent());
      b->setGeometry(define->GetX() + n * width, define->GetY(), width, define->GetHeight());
      SetStyle(b, true, false, "left");
      // Marks the first button as the start of the group.
      b->setProperty("vkGroupStart", n == 0);
      b->setText(QString::fromStdString(item.display));
      b->SetOwnValue(item.value);
      b->setFont(UIFont());
      b->SetHost(view);
      b->SetControlDefine(define);
      b->setEnabled(IsEnabled(define, enabled));
      b->InitControl();
      b->RefreshControl();
      b->show();
      b->update();
      Register(b, b, GetRadioTitleName(define->GetControlID(), n), ++s_nRadioId, named, controls);
    }
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateRadiobuttonGroup()", false)
}

bool CVkWenPControlFactroy::RefreshRadiobuttonGroup(CVkControlDefine* define, CVkControlView* view,
                                                    VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                                    bool enabled, bool show, const std::string& name) {
  VK_TRY
    const auto* items = dynamic_cast<const VkBDXData::CVkBDXSwitcheContent*>(define->GetContent());
    const int count = items ? items->GetSwitchItemCount() : 0;
    // Covers content that is not a switch as well as an empty one, and keeps the division below
    // from dividing by zero.
    if (count < 1) return false;
    const int width = define->GetWidth() / count;
    QRect r(define->GetX(), define->GetY(), width, define->GetHeight());
    for (int n = 0; n < count; ++n) {
      auto* b = FindNamed<VkControl::CWenPRadioButtonEx>(named, GetRadioTitleName(define->GetControlID(), n));
      if (!b) return show && CreateRadiobuttonGroup(define, view, named, controls, enabled);
      if (!name.empty() && define->GetWenName() == name) b->RefreshControl();
      b->setEnabled(IsEnabled(define, enabled));
      Place(b, r, show);
      // Steps one button width to the right, which gives the same places as the n * width in
      // CreateRadiobuttonGroup.
      r.translate(width, 0);
    }
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshRadiobuttonGroup()", false)
}

// --- title, unit, slider edit --------------------------------------------------------

bool CVkWenPControlFactroy::CreateTitle(CVkControlDefine* define, CVkControlView* view,
                                        VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                        const QRect& rect) {
  // False for a type without a title is not an error: the row method answers it by dropping the
  // title column.
  VK_TRY
    switch (define->GetType()) {
      case kCombo:
      case kSlider:
      case kEdit:
      case kPassword:
      case kIp:
      case kRadio:
        break;
      default:
        return false;
    }
    auto* t =
        MakeLabel(view->GetContent(), define->GetLabel(), Qt::AlignRight | Qt::AlignVCenter, "right", rect, UIFont());
    t->show();
    t->update();
    Register(t, t, GetTitleName(define->GetControlID()), ++s_nTitleId, named, controls);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateTitle()", false)
}

// The list of types must match the one in CreateTitle. A type listed there but not here would get
// its title at creation, then lose the column at the next refresh and slide 100 to the left.
bool CVkWenPControlFactroy::RefreshTitle(CVkControlDefine* define, CVkControlView* view,
                                         VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                         const QRect& rect, bool show) {
  VK_TRY
    switch (define->GetType()) {
      case kCombo:
      case kSlider:
      case kEdit:
      case kPassword:
      case kIp:
      case kRadio:
        break;
      default:
        return false;
    }
    auto* t = FindNamed<QWidget>(named, GetTitleName(define->GetControlID()));
    // A missing title is made only when it is to be seen; while hidden, false lets the row leave
    // the column out.
    if (!t) return show && CreateTitle(define, view, named, controls, rect);
    Place(t, rect, show);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshTitle()", false)
}

bool CVkWenPControlFactroy::CreateUnit(CVkControlDefine* define, CVkControlView* view,
                                       VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                       const QRect& rect, bool enabled) {
  VK_TRY
    const uint32_t type = define->GetType();
    // The meters get no unit label, and the row's end then stays where the control ends.
    if (type == kMeter || type == kBarMeter || !define->GetContent()) return false;
    auto* u = MakeLabel(view->GetContent(), define->GetContent()->GetUnit(), Qt::AlignCenter, "center", rect, UIFont());
    // This is the row's flag, not the result of IsEnabled, so a locked definition does not grey
    // its unit.
    u->setEnabled(enabled);
    u->show();
    u->update();
    Register(u, u, GetUnitName(define->GetControlID()), ++s_nUnitId, named, controls);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateUnit()", false)
}

bool CVkWenPControlFactroy::RefreshUnit(CVkControlDefine* define, CVkControlView* view,
                                        VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                        const QRect& rect, bool enabled, bool show) {
  VK_TRY
    auto* u = FindNamed<QWidget>(named, GetUnitName(define->GetControlID()));
    if (!u) return show && CreateUnit(define, view, named, controls, rect, enabled);
    u->setEnabled(enabled);
    Place(u, rect, show);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshUnit()", false)
}

// The box is bound to the slider's own definition, so both work on one value, but it is registered
// under a name of its own and can be found apart from the slider.
bool CVkWenPControlFactroy::CreateSliderEdit(CVkControlDefine* define, CVkControlView* view,
                                             VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                             const QRect& rect, bool enabled) {
  VK_TRY
    if (define->GetType() != kSlider) return false;
    auto* e = new VkControl::CVkEditNumberEx(view->GetContent());
    SetStyle(e, true, true, "center");
    e->setAlignment(Qt::AlignCenter);
    e->setGeometry(rect);
    e->SetHost(view);
    e->setFont(UIFont());
    e->SetControlDefine(define);
    SetReadOnlyStyle(e, define);
    e->setEnabled(enabled);
    e->InitControl();
    e->RefreshControl();
    e->show();
    e->update();
    Register(e, e, GetSliderEditName(define->GetControlID()), ++s_nSliderEditId, named, controls);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateSliderEdit()", false)
}

bool CVkWenPControlFactroy::RefreshSliderEdit(CVkControlDefine* define, CVkControlView* view,
                                              VkControl::NamedControlMap& named, VkControl::ControlMap& controls,
                                              const QRect& rect, bool enabled, bool show) {
  VK_TRY
    auto* e = FindNamed<VkControl::CVkEditNumberEx>(named, GetSliderEditName(define->GetControlID()));
    if (!e) return show && CreateSliderEdit(define, view, named, controls, rect, enabled);
    // The box takes no name, so its value is brought up to date at each refresh of the row,
    // whichever value the refresh was for.
    e->RefreshControl();
    SetReadOnlyStyle(e, define);
    // The box stays disabled until the content has arrived. A definition that may not be edited is
    // handled by the read-only state set just before.
    e->setEnabled(enabled && define->IsContentReceived());
    Place(e, rect, show);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshSliderEdit()", false)
}

// --- tabs ------------------------------------------------------------------------------

CVkControlView* CVkWenPControlFactroy::CreateTabPage(CVkControlView* view, VkControl::CVkTabCtrl* tabs,
                                                     const PageViewMaker& maker, const QString& title) {
  // An empty maker gives the standard page view. The page is only added and given its owner here;
  // CreateTab still has to bind the description's page and build the controls. addTab hands the
  // page over to the tab widget, which deletes it in the end.
  VK_TRY
    CVkControlView* page = maker ? maker(tabs) : new CWenPTabPageView(tabs);
    if (!page) return nullptr;
    tabs->addTab(page, title);
    if (auto* wen = dynamic_cast<CWenPTabPageView*>(page)) wen->SetOwner(view);
    return page;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateTabPage()", nullptr)
}

// Adding pages is no click on the tab bar, so CVkTabCtrl sends its hosting view no message while
// the tabs are being built.
bool CVkWenPControlFactroy::CreateTab(CVkControlView* view, const QRect& rect, const QFont& font, bool enabled,
                                      VkBDXData::CVkBDXTab* tab, TabCtrlMap& tabs, const PageViewMaker& maker) {
  VK_TRY
    auto* ctrl = new VkControl::CVkTabCtrl(view->GetContent());
    ctrl->setGeometry(rect);
    ctrl->setProperty("vkControlId", s_nTabId++);
    ctrl->setFont(font);
    for (int i = 0; i < tab->GetPageCount(); ++i) {
      VkBDXData::CVkBDXTabPage* page = nullptr;
      if (!tab->GetPage(i, page) || !page) continue;
      CVkControlView* pageView = CreateTabPage(view, ctrl, maker, QString::fromStdString(page->GetName()));
      if (!pageView) continue;
      // The page has to be bound before CreateView builds its controls, and the enabling follows
      // once they are there.
      if (auto* wen = dynamic_cast<CWenPTabPageView*>(pageView)) wen->SetPage(page);
      // Counts from the tabs really added, since skipped pages make i run ahead: if page 1 of 0 to
      // 2 is missing, page 2 sits at tab index 1. The data is a bare pointer, so the description
      // must outlive the tab control.
      ctrl->tabBar()->setTabData(ctrl->count() - 1, QVariant::fromValue(static_cast<void*>(page)));
      pageView->CreateView();
      pageView->SetControlEnable(enabled);
    }
    ctrl->show();
    ctrl->update();
    // The map only points at the control, which belongs to the view's content widget. Entries must
    // not be used after that widget is gone.
    tabs[tab->GetId()] = ctrl;
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::CreateTab()", false)
}

// Works like the other refresh methods: a tab control not yet in the map is made if it is to be
// shown, and otherwise false is returned.
bool CVkWenPControlFactroy::RefreshZone(CVkControlView* view, const QRect& rect, const QFont& font, bool enabled,
                                        bool show, VkBDXData::CVkBDXTab* tab, TabCtrlMap& tabs, const std::string& name,
                                        const PageViewMaker& maker) {
  VK_TRY
    const auto it = tabs.find(tab->GetId());
    if (it == tabs.end()) return show && CreateTab(view, rect, font, enabled, tab, tabs, maker);
    VkControl::CVkTabCtrl* ctrl = it->second;
    if (ctrl->pos() != QPoint(tab->GetX(), tab->GetY())) ctrl->setGeometry(rect);
    ctrl->update();
    ctrl->setVisible(show);
    // The flag goes to all pages, hidden ones included, so a page is already in the right state
    // when its tab is chosen.
    for (int i = 0; i < ctrl->count(); ++i)
      if (auto* page = dynamic_cast<CVkControlView*>(ctrl->widget(i))) page->SetControlEnable(enabled);
    // Only the page in front has its values refreshed. After a change of tab, the message from
    // CVkTabCtrl gives the hosting view the chance to bring the new page up to date.
    if (auto* selected = dynamic_cast<CVkControlView*>(ctrl->currentWidget())) selected->RefreshView(name);
    return true;
  VK_CATCH_RETURN_IN(VkControl::IWenPControl::kLogSource, "CVkWenPControlFactroy::RefreshZone()", false)
}
