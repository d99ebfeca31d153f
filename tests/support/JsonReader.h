/*
 * Parses JSON text into a Json tree by recursive descent, with one cursor over a string_view.
 * value() branches on the first character after white space. Objects and arrays recurse, strings
 * are unescaped by string(), and numbers go to strtod. Any failure returns nullopt all the way up,
 * so no partial tree is kept. The text must stay alive while the Reader runs.
 */
#pragma once
// A small reader of JSON text for the tests and benchmarks, so that what the tool writes is read
// back whole and not picked at with searches: objects keep their fields in order, numbers are
// doubles, strings are UTF-8 (the \u escapes of the basic plane included).

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelo::testing {

// One struct serves every kind, and only the members that match kind are filled. Object fields
// keep their order and duplicates, and lookup returns the first match.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> fields;

  // The field's value; a null one when the field is missing (or this is no object).
  const Json& operator[](std::string_view name) const {
    // A static null value lets a reference be returned, so chained lookups such as j["a"]["b"]
    // stay valid on missing fields.
    static const Json missing;
    for (const auto& [key, value] : fields)
      if (key == name) return value;
    return missing;
  }
  bool has(std::string_view name) const {
    for (const auto& field : fields)
      if (field.first == name) return true;
    return false;
  }
};

namespace json {

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  // Trailing text fails the whole read: for "1 2", the value 1 is read but the cursor stops before
  // the 2.
  std::optional<Json> document() {
    std::optional<Json> v = value();
    space();
    if (!v || at_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }
  // take skips white space first. word does not, because value() has already skipped it.
  bool take(char c) {
    space();
    if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
    return false;
  }
  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  static void Utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      // Raw control characters inside a string are rejected, as JSON requires.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return std::nullopt;
      c = s_[at_++];
      switch (c) {
        case '"':
        case '\\':
        case '/':
          out += c;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          // The escape must be followed by four characters, and strtoul must use all of them.
          if (at_ + 4 > s_.size()) return std::nullopt;
          const std::string hex(s_.substr(at_, 4));
          char* end = nullptr;
          const unsigned code = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
          if (end != hex.c_str() + 4) return std::nullopt;
          at_ += 4;
          Utf8(code, out);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    if (at_ >= s_.size()) return std::nullopt;
    ++at_;
    return out;
  }
  std::optional<Json> value() {
    space();
    if (at_ >= s_.size()) return std::nullopt;
    Json v;
    const char c = s_[at_];
    if (c == '{') {
      ++at_;
      v.kind = Json::Kind::Object;
      // An empty object is closed right after its brace. Otherwise members are read while commas
      // follow, so a trailing comma fails on the missing key.
      if (take('}')) return v;
      do {
        std::optional<std::string> key = string();
        if (!key || !take(':')) return std::nullopt;
        std::optional<Json> item = value();
        if (!item) return std::nullopt;
        v.fields.emplace_back(std::move(*key), std::move(*item));
      } while (take(','));
      if (!take('}')) return std::nullopt;
    } else if (c == '[') {
      ++at_;
      v.kind = Json::Kind::Array;
      if (take(']')) return v;
      do {
        std::optional<Json> item = value();
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (take(','));
      if (!take(']')) return std::nullopt;
    } else if (c == '"') {
      std::optional<std::string> text = string();
      if (!text) return std::nullopt;
      v.kind = Json::Kind::String;
      v.text = std::move(*text);
    } else if (word("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
    } else if (word("false")) {
      v.kind = Json::Kind::Bool;
    } else if (word("null")) {
      v.kind = Json::Kind::Null;
    } else {
      // At most 40 characters are copied so strtod gets a terminated string. The cursor then moves
      // by exactly the characters strtod used.
      const std::string rest(s_.substr(at_, 40));
      char* end = nullptr;
      v.number = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) return std::nullopt;
      at_ += static_cast<std::size_t>(end - rest.c_str());
      v.kind = Json::Kind::Number;
    }
    return v;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace json

// The document, or nothing when the text is not one whole JSON value.
inline std::optional<Json> ReadJson(std::string_view text) {
  return json::Reader(text).document();
}

}  // namespace tavelo::testing
