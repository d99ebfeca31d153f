#include "OutsideInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tavelo {

namespace {

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The length of the UTF-8 character at the start of s, or 0 when s starts with no valid one
// (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(0);
  std::size_t n = 0;
  unsigned min = 0;
  unsigned code = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, code = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, code = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, code = c & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

std::string Escaped(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  return buf;
}

// The address with "***" in place of the password of its user information, if it has one.
std::string WithoutPassword(std::string_view text) {
  const std::size_t scheme = text.find("://");
  if (scheme == std::string_view::npos) return std::string(text);
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(text.size(), text.find_first_of("/?#", start));
  const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string_view::npos || at < start) return std::string(text);
  const std::size_t colon = text.find(':', start);
  if (colon == std::string_view::npos || colon > at) return std::string(text);
  return std::string(text.substr(0, colon + 1)) + "***" + std::string(text.substr(at));
}

}  // namespace

SmallFileStatus ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string* content) {
  content->clear();
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return SmallFileStatus::Missing;
    if (errno == ENXIO) return SmallFileStatus::NotRegular;  // a socket, a FIFO without writer
    return SmallFileStatus::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return SmallFileStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return SmallFileStatus::NotRegular;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return SmallFileStatus::TooLarge;
  // A regular file never blocks; the flag goes only so that reads behave plainly.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (!ReadBounded(fd.get(), maxBytes, content)) {
    return errno == EFBIG ? SmallFileStatus::TooLarge : SmallFileStatus::Unreadable;
  }
  return SmallFileStatus::Ok;
}

bool ReadBounded(int fd, std::size_t maxBytes, std::string* content) {
  content->clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      content->clear();
      return false;
    }
    if (content->size() + static_cast<std::size_t>(n) > maxBytes) {
      content->clear();
      errno = EFBIG;
      return false;
    }
    content->append(buffer, static_cast<std::size_t>(n));
  }
}

std::string SmallFileProblem(SmallFileStatus status) {
  switch (status) {
    case SmallFileStatus::Ok: return "";
    case SmallFileStatus::Missing: return "fichier introuvable";
    case SmallFileStatus::NotRegular: return "ce n'est pas un fichier ordinaire";
    case SmallFileStatus::Unreadable: return "fichier illisible";
    case SmallFileStatus::TooLarge: return "fichier bien trop grand";
  }
  return "";
}

std::string ShownOutsideText(std::string_view raw, std::size_t maxBytes) {
  const std::string text = WithoutPassword(raw);
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = std::string_view(text).substr(i);
    std::size_t n = Utf8Length(rest);
    std::string piece;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (n == 0) {
      piece = Escaped(c);
      n = 1;
    } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
      piece = Escaped(c);
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      piece = Escaped(c) + Escaped(static_cast<unsigned char>(text[i + 1]));  // C1 controls
    } else {
      piece = std::string(rest.substr(0, n));
    }
    if (shown.size() + piece.size() > maxBytes) return shown + "…";
    shown += piece;
    i += n;
  }
  return shown;
}

}  // namespace tavelo
