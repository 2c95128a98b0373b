#pragma once
// The words no password may contain, read from a file of one word a line.
// Letter case is ignored for A to Z only.
#include <string>
#include <unordered_set>

class CDictionaryCheck {
 public:
  CDictionaryCheck() = default;
  explicit CDictionaryCheck(std::string path) : path_(std::move(path)) {}

  // The module's one dictionary, built with the workspace's path.
  static CDictionaryCheck& GetInstance();

  void SetPath(const std::string& path) { path_ = path; }
  const std::string& GetPath() const { return path_; }
  bool IsLoaded() const { return loaded_; }

  // Adds the file's words; false (nothing changed) when it does not open.
  bool Load();
  // True when some part of four or more characters is a listed word.
  bool ContainsWord(const std::string& password) const;

 private:
  std::string path_;
  std::unordered_set<std::u16string> words_;
  size_t longest_ = 0;  // in UTF-16 units; longer parts cannot match
  bool loaded_ = false;
};
