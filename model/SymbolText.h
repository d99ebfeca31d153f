#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tavelo {

// A short text of symbol characters held inline: a cell's candidate string never exceeds the
// 16 symbols, and the solver compares and trims these texts millions of times a second.
class SymbolText {
 public:
  static constexpr std::size_t kCapacity = 16;

  SymbolText() = default;
  SymbolText(std::string_view s) { assign(s); }  // NOLINT: used like the text it stands for

  void assign(std::string_view s) {
    size_ = static_cast<unsigned char>(std::min(s.size(), kCapacity));
    std::memcpy(chars_.data(), s.data(), size_);
  }
  SymbolText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  void assign(char c) {
    chars_[0] = c;
    size_ = 1;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return chars_[i]; }
  std::string_view view() const { return {chars_.data(), size_}; }
  std::string str() const { return std::string(view()); }

  bool contains(char c) const { return std::memchr(chars_.data(), c, size_) != nullptr; }
  // Position of c, or npos.
  std::size_t find(char c) const {
    const void* p = std::memchr(chars_.data(), c, size_);
    return p ? static_cast<const char*>(p) - chars_.data() : std::string_view::npos;
  }
  // Deletes the character at pos; nothing when pos is past the end.
  void erase(std::size_t pos) {
    if (pos >= size_) return;
    std::memmove(chars_.data() + pos, chars_.data() + pos + 1, size_ - pos - 1);
    --size_;
  }
  void clear() { size_ = 0; }
  void push_back(char c) {
    if (size_ < kCapacity) chars_[size_++] = c;
  }

  friend bool operator==(const SymbolText& a, const SymbolText& b) {
    return a.size_ == b.size_ && std::memcmp(a.chars_.data(), b.chars_.data(), a.size_) == 0;
  }
  friend bool operator==(const SymbolText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, kCapacity> chars_{};
  unsigned char size_ = 0;
};

}  // namespace tavelo
