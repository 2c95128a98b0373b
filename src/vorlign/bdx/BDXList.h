#pragma once
// The owned lists of the description tree and their indexed getter.
#include <memory>
#include <vector>

namespace VkBDXData {

template <class T>
using BDXList = std::vector<std::unique_ptr<T>>;

// False, leaving the out pointer alone, for an index outside the list.
template <class T>
bool GetListItem(const BDXList<T>& list, int index, T*& item) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  item = list[static_cast<size_t>(index)].get();
  return true;
}

template <class T>
int ListCount(const BDXList<T>& list) {
  return static_cast<int>(list.size());
}

// Appends an element; a null one is not kept.
template <class T>
void AppendItem(BDXList<T>& list, std::unique_ptr<T> item) {
  if (item) list.push_back(std::move(item));
}

// Appends a copy of every element made by T's copy constructor.
template <class T>
void AppendCopies(BDXList<T>& target, const BDXList<T>& source) {
  for (const auto& item : source) {
    if (item) target.push_back(std::make_unique<T>(*item));
  }
}

}  // namespace VkBDXData
