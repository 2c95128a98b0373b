/*
 * Turns a pane into text by a depth-first walk in which each nested level is indented further.
 * Pane writes the header and the contents, then Menu, MenuCondition, Zone, Condition and Tab call
 * each other down to Control. They all write to one shared stream, and most build their own line
 * in a local stream first and hand it to Line, so a parent's line is complete before its children
 * follow. Children are grouped by kind and not merged by order key, which is why the key is
 * printed.
 */
#pragma once
// A loaded description as indented text: every field that the file sets,
// order keys and type codes included; ids show only whether they are a GUID.
#include <set>
#include <sstream>
#include <string>

#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/bdx/VkStringDefine.h"

namespace bdxdump {

using namespace VkBDXData;

// Accepts 36 characters with dashes at indexes 8, 13, 18 and 23, that is groups of 8-4-4-4-12, and
// upper-case hex digits elsewhere. A lower-case digit or surrounding braces give "bad-id".
// Printing a fixed word keeps the text the same when ids differ between loads.
inline std::string Id(const std::string& id) {
  if (id.size() != 36) return "bad-id";
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return "bad-id";
  }
  return "guid";
}

// The size test asks whether anything follows the opening bracket, so the first element gets no
// comma: A and B give "[A,B]" and an empty set gives "[]". std::set iterates in sorted order, so
// insertion order does not change the text.
inline std::string Set(const std::set<std::string>& s) {
  std::string out = "[";
  for (const auto& v : s) out += (out.size() > 1 ? "," : "") + v;
  return out + "]";
}

// Two spaces per level. The depth must not be negative, since the cast would turn it into a huge
// length.
inline void Line(std::ostringstream& out, int depth, const std::string& text) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << text << "\n";
}

// Condition and Tab print zones before the body of Zone appears, and Zone calls both of them in
// turn.
inline void Zone(std::ostringstream& out, int depth, const CVkBDXZone& zone);

// The common fields come first, then parts that depend on the dynamic type. The casts are separate
// tests and not an else chain, so a control that matches several adds each part. A control without
// a content prints "-" as its bound code.
inline void Control(std::ostringstream& out, int depth, const CVkControlDefine& c) {
  std::ostringstream l;
  l << "control " << c.GetOrder() << " type=" << c.GetType() << " id=" << Id(c.GetControlID())
    << " pName=" << c.GetPName() << " label=" << c.GetOwnLabel() << " w=" << c.GetWidth() << " h=" << c.GetHeight()
    << " border=" << c.GetBorder() << " align=" << c.GetAlignment() << " editable=" << c.GetEditable()
    << " vertical=" << c.GetVertical() << " bound=" << (c.GetContent() ? c.GetContent()->GetWenName() : "-");
  if (auto* b = dynamic_cast<const CVkButtonDefine*>(&c))
    l << " button confirm=" << b->GetClickConfirm() << " msg=" << b->GetConfirmMsg();
  if (auto* t = dynamic_cast<const CVkStringDefine*>(&c)) l << " text=" << t->GetText();
  if (auto* p = dynamic_cast<const CVkPictureDefine*>(&c)) l << " picture=" << p->GetPicName();
  if (auto* m = dynamic_cast<const CVkMultiParaDefine*>(&c)) {
    l << " params=[";
    // Each parameter is tested on its own, so one line can mix bound and unbound names, as in
    // "[A:bound,B:-]".
    for (int i = 0; i < m->GetParameterCount(); ++i)
      l << (i ? "," : "") << m->GetParameterName(i) << ":" << (m->GetParameterContent(i) ? "bound" : "-");
    l << "]";
  }
  Line(out, depth, l.str());
}

inline void Condition(std::ostringstream& out, int depth, const CVkConditionDefine& c) {
  std::ostringstream l;
  l << "condition " << c.GetOrder() << " pName=" << c.GetPName() << " " << c.GetCondition() << " " << c.GetValue()
    << " bound=" << (c.GetContent() ? c.GetWenName() : "-");
  Line(out, depth, l.str());
  // Labels sit one level below the condition and the branch zone two levels below. At depth 1 the
  // word "if" gets 4 spaces and its zone 6. An absent branch leaves no label, so it can be told
  // apart from a branch with an empty zone.
  if (c.GetIfZone()) {
    Line(out, depth + 1, "if");
    Zone(out, depth + 2, *c.GetIfZone());
  }
  if (c.GetElseZone()) {
    Line(out, depth + 1, "else");
    Zone(out, depth + 2, *c.GetElseZone());
  }
}

inline void Tab(std::ostringstream& out, int depth, const CVkBDXTab& t) {
  std::ostringstream l;
  l << "tab " << t.GetOrder() << " id=" << Id(t.GetId()) << " font=" << t.GetFont() << " size=" << t.GetSize()
    << " color=" << t.GetColor() << " w=" << t.GetWidth() << " h=" << t.GetHeight() << " visible=" << t.IsVisible()
    << " horizontal=" << t.GetHorizontal();
  Line(out, depth, l.str());
  CVkBDXTabPage* page = nullptr;
  for (int i = 0; t.GetPage(i, page); ++i) {
    // A page has only its name to show, so it needs no line builder. Its zones go one level deeper
    // and may contain tabs again.
    Line(out, depth + 1, "page " + page->GetName());
    CVkBDXZone* zone = nullptr;
    for (int z = 0; page->GetZone(z, zone); ++z) Zone(out, depth + 2, *zone);
  }
}

inline void Zone(std::ostringstream& out, int depth, const CVkBDXZone& zone) {
  std::ostringstream l;
  l << "zone " << zone.GetOrder() << " id=" << Id(zone.GetId()) << " name=" << zone.GetName()
    << " font=" << zone.GetFont() << " size=" << zone.GetSize() << " color=" << zone.GetColor()
    << " w=" << zone.GetWidth() << " h=" << zone.GetHeight() << " visible=" << zone.IsVisible()
    << " horizontal=" << zone.GetHorizontal();
  Line(out, depth, l.str());
  CVkControlDefine* control = nullptr;
  for (int i = 0; zone.GetControl(i, control); ++i) Control(out, depth + 1, *control);
  CVkConditionDefine* condition = nullptr;
  for (int i = 0; zone.GetCondition(i, condition); ++i) Condition(out, depth + 1, *condition);
  CVkBDXZone* sub = nullptr;
  for (int i = 0; zone.GetZone(i, sub); ++i) Zone(out, depth + 1, *sub);
  CVkBDXTab* tab = nullptr;
  for (int i = 0; zone.GetTab(i, tab); ++i) Tab(out, depth + 1, *tab);
}

// Menu and MenuCondition call each other, so one of them has to be declared first.
inline void MenuCondition(std::ostringstream& out, int depth, const CVkMenuCondition& c);

inline void Menu(std::ostringstream& out, int depth, const CVkBDXMenu& m) {
  std::ostringstream l;
  // Both sets go through Set, so alarms and parameter names come out sorted.
  l << "menu " << m.GetOrder() << " text=" << m.GetText() << " auth=" << m.GetAuthLevel()
    << " alarms=" << Set(m.GetAssociatedAlarms()) << " paras=" << Set(m.GetConditionParas());
  Line(out, depth, l.str());
  CVkBDXZone* zone = nullptr;
  for (int i = 0; m.GetZone(i, zone); ++i) Zone(out, depth + 1, *zone);
  CVkBDXMenu* sub = nullptr;
  for (int i = 0; m.GetMenu(i, sub); ++i) Menu(out, depth + 1, *sub);
  CVkMenuCondition* c = nullptr;
  for (int i = 0; m.GetMenuCondition(i, c); ++i) MenuCondition(out, depth + 1, *c);
}

// The if children hang directly under the condition without a label. The else children sit one
// level deeper under an "else" line, which is what separates the two branches in the text.
inline void MenuCondition(std::ostringstream& out, int depth, const CVkMenuCondition& c) {
  std::ostringstream l;
  l << "menucondition " << c.GetOrder() << " pName=" << c.GetPName() << " " << c.GetCondition() << " " << c.GetValue()
    << " bound=" << (c.GetContent() ? c.GetWenName() : "-");
  Line(out, depth, l.str());
  CVkBDXMenu* m = nullptr;
  CVkMenuCondition* sub = nullptr;
  for (int i = 0; c.GetIfMenu(i, m); ++i) Menu(out, depth + 1, *m);
  for (int i = 0; c.GetIfCondition(i, sub); ++i) MenuCondition(out, depth + 1, *sub);
  // Menus and nested conditions are counted together, so the label appears once if either kind
  // exists and is left out when the else branch is empty.
  if (c.GetElseMenuCount() + c.GetElseConditionCount() > 0) Line(out, depth + 1, "else");
  for (int i = 0; c.GetElseMenu(i, m); ++i) Menu(out, depth + 2, *m);
  for (int i = 0; c.GetElseCondition(i, sub); ++i) MenuCondition(out, depth + 2, *sub);
}

inline void Content(std::ostringstream& out, const CVkBDXContent& c) {
  std::ostringstream l;
  l << "content type=" << c.GetType() << " param=" << c.GetParameter() << " code=" << c.GetWenName()
    << " label=" << c.GetLabel() << " special=" << c.IsSpecial() << " local=" << c.IsLocal()
    << " default=" << c.GetDefault() << " value=" << c.GetValue() << " unit=" << c.GetUnit();
  // The base fields are written for every content and the derived classes append theirs to the
  // same line.
  if (auto* n = dynamic_cast<const CVkBDXControlContent*>(&c)) {
    // Each scale reads as min..max/step@reference: limits 0 and 200, step 1 and reference 100 give
    // "0..200/1@100".
    l << " raw=" << n->GetValueMin() << ".." << n->GetValueMax() << "/" << n->GetValueStep() << "@" << n->GetRefValue()
      << " shown=" << n->GetDisplayMin() << ".." << n->GetDisplayMax() << "/" << n->GetDisplayStep() << "@"
      << n->GetRefDisplay() << " decimals=" << n->GetValueDecimals() << "," << n->GetDisplayDecimals()
      << " format=" << n->GetFormat() << " number=" << n->GetDefaultNumber();
  }
  if (auto* s = dynamic_cast<const CVkBDXSwitcheContent*>(&c)) {
    l << " items=[";
    // One item is refilled on each call, and the loop ends at the first index for which the getter
    // returns false.
    SWITCH_ITEM item;
    for (int i = 0; s->GetSwitchItem(i, item); ++i) l << (i ? "," : "") << item.value << "=" << item.display;
    l << "]";
  }
  Line(out, 0, l.str());
}

inline std::string Pane(const CVkBDXPane& pane) {
  std::ostringstream out;
  out << "pane " << pane.GetBDXType() << " alias=" << pane.GetWenName() << " tree=" << pane.GetMenuTreeVisible()
      << " paras=" << Set(pane.GetConditionParas()) << "\n";
  // Contents come before the menus, so the codes shown after "bound=" further down can be looked
  // up above.
  for (const auto& c : pane.GetContents()) Content(out, *c);
  CVkBDXMenu* m = nullptr;
  for (int i = 0; pane.GetMenu(i, m); ++i) Menu(out, 0, *m);
  CVkMenuCondition* c = nullptr;
  for (int i = 0; pane.GetMenuCondition(i, c); ++i) MenuCondition(out, 0, *c);
  return out.str();
}

}  // namespace bdxdump
