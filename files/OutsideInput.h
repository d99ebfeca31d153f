#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tavelo {

// Outside input — files, standard input, addresses typed or configured — read with a bound and
// shown without letting it speak to the terminal.

enum class SmallFileStatus {
  Ok,
  Missing,     // no such file
  NotRegular,  // a folder, a FIFO, a device...: never read (a FIFO would block forever)
  Unreadable,  // no permission, or an error while reading
  TooLarge,    // more than the bound; the content is not kept
};

// Reads a regular file of at most maxBytes. Opened without blocking, so that a FIFO or a
// device under the name makes no wait. On Ok, *content holds the bytes.
SmallFileStatus ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string* content);

// Reads an open descriptor (standard input) until its end, but never more than maxBytes + 1
// bytes: false, with *content cleared, when more came or reading failed.
bool ReadBounded(int fd, std::size_t maxBytes, std::string* content);

// The French reason for a status other than Ok, for messages ("fichier introuvable"...).
std::string SmallFileProblem(SmallFileStatus status);

// Outside text as it may be shown: control characters and bytes that are no UTF-8 written as
// \xHH, a password in an address ("scheme://user:password@host") replaced by "***", and the
// result cut after at most maxBytes on a character boundary ("…" marks a cut).
std::string ShownOutsideText(std::string_view text, std::size_t maxBytes = 200);

}  // namespace tavelo
