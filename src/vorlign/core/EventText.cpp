/*
 * Expands an event message format in one left-to-right pass, with a single cursor over the
 * arguments that moves only at "%s" or "%d".
 */
#include "vorlign/core/EventText.h"

void EventTextArgument::AppendTo(std::string& out) const {
  if (isNumber_) {
    out += std::to_string(number_);
  } else {
    out.append(text_.data(), text_.size());
  }
}

std::string FormatEventText(std::string_view format, std::initializer_list<EventTextArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 32);
  const EventTextArgument* next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char kind = format[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if (kind == 's' || kind == 'd') {
      if (next != arguments.end()) {
        (next++)->AppendTo(out);
      } else {
        out.append(format.substr(i, 2));
      }
      ++i;
    } else {
      // Only the "%" is copied here; the next pass handles the character after it, so "%5d" comes
      // out unchanged and takes no argument.
      out += c;
    }
  }
  return out;
}
