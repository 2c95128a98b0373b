/*
 * Declares a tab control that holds its look, its size, its position and an owned list of pages.
 * Pages are handed over with AddPage(), read back by index as plain pointers and bound to the
 * parameter contents through AdjustControl(). The position is kept apart from the described
 * fields: it is set by SetPosition() and is not taken over when copying.
 */
#pragma once
// A tab control inside a zone and its pages.
#include <cstdint>
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

// Only declared here, because the types nest in a circle: a page holds zones, a zone holds tab
// controls, and a tab control holds pages. Members that copy, move or destroy pages are therefore
// defined in the source file.
class CVkBDXTabPage;

class CVkBDXTab {
 public:
  CVkBDXTab();
  // A copy has no position until it is placed again.
  CVkBDXTab(const CVkBDXTab& other);
  CVkBDXTab& operator=(const CVkBDXTab& other);
  CVkBDXTab(CVkBDXTab&& other) noexcept;
  CVkBDXTab& operator=(CVkBDXTab&& other) noexcept;
  virtual ~CVkBDXTab();

  const std::string& GetId() const { return m_strId; }
  void SetId(const std::string& id) { m_strId = id; }
  const std::string& GetFont() const { return m_strFont; }
  void SetFont(const std::string& font) { m_strFont = font; }
  const std::string& GetSize() const { return m_strSize; }
  void SetSize(const std::string& size) { m_strSize = size; }
  const std::string& GetColor() const { return m_strColor; }
  void SetColor(const std::string& color) { m_strColor = color; }
  int32_t GetHorizontal() const { return m_nHorizontal; }
  void SetHorizontal(int32_t horizontal) { m_nHorizontal = horizontal; }
  bool IsVisible() const { return m_bVisible; }
  void SetVisible(bool visible) { m_bVisible = visible; }
  int32_t GetWidth() const { return m_nWidth; }
  void SetWidth(int32_t width) { m_nWidth = width; }
  int32_t GetHeight() const { return m_nHeight; }
  void SetHeight(int32_t height) { m_nHeight = height; }
  uint32_t GetOrder() const { return m_nOrder; }
  // Only stores the number; the pages are not sorted by it.
  void SetOrder(uint32_t order) { m_nOrder = order; }
  int32_t GetX() const { return m_nX; }
  int32_t GetY() const { return m_nY; }
  void SetPosition(int32_t x, int32_t y) {
    m_nX = x;
    m_nY = y;
  }
  BDX_RECT GetRect() const;

  int GetPageCount() const;
  // The pointer stays owned by this tab control and is dangling once the pages are cleared or
  // replaced by an assignment.
  bool GetPage(int index, CVkBDXTabPage*& page) const;
  void AddPage(std::unique_ptr<CVkBDXTabPage> page);
  void AdjustControl(const CVkBDXContentIndex& contents);
  void ClearPage();
  void Clear();

 private:
  void CopyFrom(const CVkBDXTab& other);

  std::string m_strId;
  std::string m_strFont;
  std::string m_strSize;
  std::string m_strColor;
  int32_t m_nHorizontal = 0;
  bool m_bVisible = true;
  int32_t m_nWidth = -1;
  int32_t m_nHeight = -1;
  uint32_t m_nOrder = 0;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  BDXList<CVkBDXTabPage> m_Pages;
};

}  // namespace VkBDXData
