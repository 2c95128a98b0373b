#pragma once
// Fills the placeholders of an event's message format (EventMessageTable):
// each "%s" and "%d" takes the next argument in order, "%%" gives "%".
// Arguments are copied as they stand and never read as a format, so a "%s"
// or "%n" inside device text comes out literally.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

class EventTextArgument {
 public:
  EventTextArgument(std::string_view text) : text_(text), isNumber_(false) {}
  EventTextArgument(const std::string& text) : text_(text), isNumber_(false) {}
  EventTextArgument(const char* text) : text_(text ? text : ""), isNumber_(false) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  EventTextArgument(T number) : number_(static_cast<int64_t>(number)), isNumber_(true) {}

  // The argument as "%s" or "%d" shows it: a number in decimal, a text as is
  // (for "%d" too: no text is read as a number).
  void AppendTo(std::string& out) const;

 private:
  std::string_view text_;
  int64_t number_ = 0;
  bool isNumber_;
};

// The format with its placeholders filled. A placeholder without an argument
// stays as written; arguments beyond the placeholders are ignored; any other
// "%" sequence is copied unchanged.
std::string FormatEventText(std::string_view format, std::initializer_list<EventTextArgument> arguments);
