/*
 * Reads and writes the plain grid format of 256 cells. ParseGridFile takes whitespace-separated
 * tokens and maps each through CellOfToken to a symbol or '\0'. ParseGridLine does the same over
 * one line of 256 characters and also accepts '.'. Both stop at the first missing or bad cell and
 * return a French sentence built with Quoted. ReadGridFile loads the text through
 * ReadGridFileText, which refuses some files before any parsing, then parses it. Writing formats
 * the cells with FormatGridFile and hands the text to ReplaceFile, with a mode taken from the
 * umask.
 */
#include "GridFile.h"
#include "OutsideInput.h"
#include "ReplaceFile.h"
#include "model/Grid.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavelo {

namespace {


// The symbol for a token, '\0' for an empty cell, or nullopt when the token is neither.
std::optional<char> CellOfToken(std::string_view token) {
  // "0" is tested before the size check because it stands for an empty cell; any longer token,
  // such as "10" or "01", gives nullopt.
  if (token == "0") return '\0';
  if (token.size() != 1) return std::nullopt;
  const char c = UpperSymbol(token[0]);
  if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'G')) return c;
  return std::nullopt;
}

// Keeps an error message short and printable: at most 12 bytes are shown, and each control or
// non-ASCII byte becomes '?'. For example, a 20-byte token shows its first 12 bytes followed by
// "...".
std::string Quoted(std::string_view token) {
  constexpr std::size_t kShown = 12;
  std::string shown(token.substr(0, kShown));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  if (token.size() > kShown) shown += "...";
  return "« " + shown + " »";
}

}  // namespace

GridRead ParseGridFile(std::string_view content, std::size_t* rest) {
  GridRead r;
  GridSymbols cells{};
  std::size_t pos = 0;
  for (int i = 0; i < 256; ++i) {
    while (pos < content.size() && std::isspace(static_cast<unsigned char>(content[pos]))) ++pos;
    // i counts the cells already read, so a text of 200 tokens reports 200.
    if (pos >= content.size()) {
      r.error = "Ce fichier n'est pas une grille : il ne décrit que " + std::to_string(i) +
                " cases sur 256.";
      return r;
    }
    std::size_t end = pos;
    while (end < content.size() && !std::isspace(static_cast<unsigned char>(content[end]))) ++end;
    const std::string_view token = content.substr(pos, end - pos);
    const auto cell = CellOfToken(token);
    if (!cell) {
      r.error = "Ce fichier n'est pas une grille : la case " + std::to_string(i + 1) +
                " contient " + Quoted(token) + " au lieu d'un symbole ou de 0.";
      return r;
    }
    cells[i] = *cell;
    pos = end;
  }
  r.cells = cells;
  // Skips the rest of the 256th line, '\r' included, and points just past its '\n'. With no '\n',
  // *rest is content.size().
  if (rest) {
    // The rest of the 256th line goes with it.
    while (pos < content.size() && content[pos] != '\n') ++pos;
    *rest = pos < content.size() ? pos + 1 : pos;
  }
  return r;
}

GridRead ParseGridLine(std::string_view line) {
  GridRead r;
  // Trimming both ends lets a pasted line with spaces or a line end around it still count 256.
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
    line.remove_suffix(1);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
    line.remove_prefix(1);
  if (line.size() != 256) {
    r.error = "Une grille en ligne compte 256 caractères, celle-ci en a " +
              std::to_string(line.size()) + ".";
    return r;
  }
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) {
    const char c = line[i];
    // Each character goes through CellOfToken as a one-character token, so '0' is also an empty
    // cell here.
    const auto cell = c == '.' ? std::optional<char>('\0') : CellOfToken(std::string_view(&c, 1));
    if (!cell) {
      r.error = "La case " + std::to_string(i + 1) + " contient " +
                Quoted(std::string_view(&line[i], 1)) + " au lieu d'un symbole, de 0 ou de \".\".";
      return r;
    }
    cells[i] = *cell;
  }
  r.cells = cells;
  return r;
}

ReadStatus ReadGridFileText(const std::string& path, std::string& content, std::string& error) {
  content.clear();
  switch (ReadSmallFile(path, kMaxGridInputBytes, &content)) {
    case SmallFileStatus::Ok:
      break;
    case SmallFileStatus::TooLarge:
      error = "Ce fichier n'est pas une grille : il est bien trop grand.";
      return ReadStatus::NotAGrid;
    case SmallFileStatus::NotRegular:
      error = "Ce n'est pas un fichier ordinaire : il n'a pas été lu.";
      return ReadStatus::CannotOpen;
    case SmallFileStatus::Missing:
      error = "Ce fichier n'existe pas.";
      return ReadStatus::CannotOpen;
    case SmallFileStatus::Unreadable:
      error = "Ce fichier ne peut pas être lu.";
      return ReadStatus::CannotOpen;
  }
  // Checked only after a successful read; the text is cleared so that a caller never parses the
  // leftover.
  if (LooksLikeSaveLeftover(path)) {
    content.clear();
    error = "Ce fichier est le reste d'un enregistrement interrompu, pas une grille.";
    return ReadStatus::NotAGrid;
  }
  return ReadStatus::Ok;
}

ReadStatus ReadGridFile(const std::string& path, GridRead& out) {
  std::string content;
  // Clears any earlier result; the read's error goes straight into out.error.
  out = GridRead{};
  if (const ReadStatus s = ReadGridFileText(path, content, out.error); s != ReadStatus::Ok)
    return s;
  // Overwrites out entirely, error included, with the parse result.
  out = ParseGridFile(content);
  return out.cells ? ReadStatus::Ok : ReadStatus::NotAGrid;
}

std::string FormatGridFile(const GridSymbols& cells) {
  std::string text;
  // 256 lines of one character plus CR LF: 3 × 256 = 768 bytes.
  text.reserve(768);
  for (char c : cells) {
    text += c ? c : '0';
    text += "\r\n";
  }
  return text;
}

bool WriteGridFile(const std::string& path, const GridSymbols& cells, std::string* error) {
  return WriteGridText(path, FormatGridFile(cells), error);
}

bool WriteGridText(const std::string& path, std::string_view text, std::string* error) {
  // A grid file is an ordinary document: readable as the user's umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return ReplaceFile(path, text, 0666 & ~mask, ModePolicy::KeepExisting, error);
}

std::string WithGridExtension(std::string name) {
  constexpr std::string_view ext = ".tvl16";
  // The comparison is case-sensitive: "grille.TVL16" becomes "grille.TVL16.tvl16".
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    name += ext;
  return name;
}

}  // namespace tavelo
