// short_text.h -- a line of text for the screen built in place, without the heap: the HUD's
// counters and clocks are written every frame, most often to a renderer that draws nothing.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

namespace core {

class ShortText {
 public:
  // What does not fit is left off (no line of the game comes near).
  ShortText& operator<<(std::string_view text) {
    const std::size_t n = text.size() < room() ? text.size() : room();
    text.copy(buffer_ + size_, n);
    size_ += n;
    return *this;
  }
  // A whole number, as std::to_string writes it.
  ShortText& operator<<(long long whole) {
    const auto end = std::to_chars(buffer_ + size_, buffer_ + capacity, whole);
    if (end.ec == std::errc()) size_ = static_cast<std::size_t>(end.ptr - buffer_);
    return *this;
  }
  std::string_view view() const { return {buffer_, size_}; }

 private:
  static constexpr std::size_t capacity = 96;
  std::size_t room() const { return capacity - size_; }
  char buffer_[capacity];
  std::size_t size_ = 0;
};

}  // namespace core
