#include "Notation.h"
#include "OutsideInput.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <fstream>

namespace tavelo {

namespace {

constexpr std::string_view kSymbols = "123456789ABCDEFG";

bool IsMarker(char c) { return c == '.' || c == '-' || c == '*' || c == '_'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  return "« " + std::string(1, u < 0x20 || u >= 0x7F ? '?' : c) + " »";
}

// A line drawn between bands: only "-", "+", "=", "|" and spaces. A line of exactly 16 or 256
// dashes (with or without "|") is a row of empty cells or an empty grid instead, unless a "+"
// or "=" makes it a frame.
bool IsFrameLine(std::string_view line) {
  bool corner = false, any = false;
  int dashes = 0;
  for (char c : line) {
    if (IsSpace(c)) continue;
    any = true;
    if (c == '+' || c == '=') corner = true;
    else if (c == '-') ++dashes;
    else if (c != '|') return false;
  }
  return any && (corner || (dashes != 16 && dashes != 256));
}

struct Line {
  int number;  // 1-based, in the whole text
  std::string_view text;
};

// The cells of a grid as written, before the alphabet is known.
struct RawGrid {
  bool numbers = false;
  std::string chars;          // upper case, one a cell (character form)
  std::array<int, 256> values{};  // 0 for empty (number form)
  Layout layout = Layout::Free;
  bool separators = false;
  int firstLine = 1;
};

bool IsNumberToken(std::string_view t) {
  return (t.size() == 1 && (IsDigit(t[0]) || IsMarker(t[0]))) ||
         (t.size() == 2 && IsDigit(t[0]) && IsDigit(t[1]));
}

// Splits the lines into cells. On failure returns the French reason (without the leading
// "Ce texte n'est pas une grille : ").
std::optional<std::string> Extract(const std::vector<Line>& lines, RawGrid& g) {
  std::vector<std::string_view> tokens;
  std::vector<int> tokenLine;
  int cellLines = 0;
  bool rowsOf16 = true;
  for (const Line& l : lines) {
    if (IsFrameLine(l.text)) {
      g.separators = true;
      continue;
    }
    ++cellLines;
    std::size_t before = tokens.size(), chars = 0;
    std::size_t i = 0;
    const std::string_view s = l.text;
    while (i < s.size()) {
      const char c = s[i];
      if (IsSpace(c) || c == ',' || c == ';' || c == '|') {
        if (c == '|') g.separators = true;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < s.size() && !IsSpace(s[end]) && s[end] != ',' && s[end] != ';' && s[end] != '|')
        ++end;
      tokens.push_back(s.substr(i, end - i));
      tokenLine.push_back(l.number);
      chars += end - i;
      i = end;
    }
    if (chars != 16 && tokens.size() - before != 16) rowsOf16 = false;
  }
  const bool twoDigits = std::any_of(tokens.begin(), tokens.end(),
                                     [](std::string_view t) { return t.size() == 2; });
  g.numbers = twoDigits && std::all_of(tokens.begin(), tokens.end(), IsNumberToken);
  std::size_t count = 0;
  if (g.numbers) {
    count = tokens.size();
    if (count == 256) {
      for (std::size_t k = 0; k < 256; ++k) {
        const std::string_view t = tokens[k];
        const int v = IsMarker(t[0]) ? 0 : std::stoi(std::string(t));
        if (v > 16)
          return "la case " + std::to_string(k + 1) + " contient le nombre " + std::string(t) +
                 ", hors de 1 à 16.";
        g.values[k] = v;
      }
    }
  } else {
    std::vector<int> charLine;
    std::string written;  // as typed, for the message
    for (std::size_t k = 0; k < tokens.size(); ++k)
      for (char c : tokens[k]) {
        g.chars += Upper(c);
        written += c;
        charLine.push_back(tokenLine[k]);
      }
    count = g.chars.size();
    for (std::size_t k = 0; k < g.chars.size(); ++k) {
      const char c = g.chars[k];
      if (IsDigit(c) || (c >= 'A' && c <= 'P') || IsMarker(c)) continue;
      if (count == 256)
        return "la case " + std::to_string(k + 1) + " contient " + Shown(written[k]) +
               " au lieu d'un symbole ou d'une case vide.";
      return "la ligne " + std::to_string(charLine[k]) + " contient " + Shown(written[k]) +
             ", qui n'est ni un symbole ni une case vide.";
    }
  }
  if (count != 256)
    return "il décrit " + std::to_string(count) + " cases au lieu de 256.";
  if (cellLines == 1) g.layout = Layout::Line;
  else if (cellLines == 16 && rowsOf16) g.layout = g.separators ? Layout::Framed : Layout::Rows;
  else g.layout = Layout::Free;
  return std::nullopt;
}

int UnitOf(int kind, int cell) {
  const int r = cell / 16, c = cell % 16;
  return kind == 0 ? r : kind == 1 ? c : (r / 4) * 4 + c / 4;
}

// Whether "0" stands twice in a row, a column or a region: then it cannot be a symbol.
bool ZeroRepeats(const std::string& chars) {
  for (int kind = 0; kind < 3; ++kind) {
    std::array<int, 16> seen{};
    for (int i = 0; i < 256; ++i)
      if (chars[i] == '0' && ++seen[UnitOf(kind, i)] > 1) return true;
  }
  return false;
}

bool AllSixteenHex(const std::string& chars) {
  std::bitset<16> seen;
  for (char c : chars) {
    if (IsDigit(c)) seen.set(c - '0');
    else if (c >= 'A' && c <= 'F') seen.set(10 + c - 'A');
  }
  return seen.all();
}

GridSymbols Convert(const std::string& chars, Alphabet a) {
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) {
    const char c = chars[i];
    char s = '\0';
    switch (a) {
      case Alphabet::Ours:
      case Alphabet::Numbers:
        if (c != '0' && !IsMarker(c)) s = c;
        break;
      case Alphabet::Hex:
        if (IsDigit(c)) s = kSymbols[c - '0'];
        else if (!IsMarker(c)) s = kSymbols[10 + c - 'A'];
        break;
      case Alphabet::Letters:
        if (c >= 'A') s = kSymbols[c - 'A'];
        break;
    }
    cells[i] = s;
  }
  return cells;
}

struct AlphabetChoice {
  Alphabet chosen = Alphabet::Ours;
  std::optional<Alphabet> other;  // set when the rules chose between two working readings
  std::string error;
};

// The rules of the README, applied to every character grid of the text at once.
AlphabetChoice ChooseAlphabet(const std::vector<const RawGrid*>& grids) {
  bool digit = false, zero = false, g = false, hexLetter = false, late = false, marker = false;
  for (const RawGrid* r : grids)
    for (char c : r->chars) {
      if (c == '0') zero = true;
      else if (IsDigit(c)) digit = true;
      else if (c >= 'A' && c <= 'F') hexLetter = true;
      else if (c == 'G') g = true;
      else if (c >= 'H' && c <= 'P') late = true;
      else marker = true;
    }
  AlphabetChoice a;
  if (late || (!digit && (hexLetter || g))) {
    if (digit) a.error = "il mêle des chiffres et des lettres au-delà de G.";
    a.chosen = Alphabet::Letters;
  } else if (g || (!zero && !digit && !hexLetter)) {
    a.chosen = Alphabet::Ours;
  } else if (zero && marker) {
    a.chosen = Alphabet::Hex;  // the empty cells are written otherwise: 0 is a symbol
  } else if (zero) {
    if (std::any_of(grids.begin(), grids.end(), [](const RawGrid* r) { return ZeroRepeats(r->chars); })) {
      a.chosen = Alphabet::Ours;
    } else {
      const bool all = std::all_of(grids.begin(), grids.end(),
                                   [](const RawGrid* r) { return AllSixteenHex(r->chars); });
      a.chosen = all ? Alphabet::Hex : Alphabet::Ours;
      a.other = all ? Alphabet::Ours : Alphabet::Hex;
    }
  } else {
    // 1-9 and A-F only, empty cells as ". - * _": hexadecimal without its 0, or ours without
    // its G. Ours keeps every character as written.
    a.chosen = Alphabet::Ours;
    a.other = Alphabet::Hex;
  }
  return a;
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view l = text.substr(pos, end - pos);
    const auto first = l.find_first_not_of(" \t\f\v");
    if (first != std::string_view::npos && l[first] != '#') lines.push_back({number, l});
    if (end == text.size()) break;
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

NotationRead ReadNotation(std::string_view text, std::size_t maxSize) {
  NotationRead r;
  const std::string notGrid = "Ce texte n'est pas une grille : ";
  if (text.size() > maxSize) {
    r.error = notGrid + "il est bien trop grand.";
    return r;
  }
  const std::vector<Line> lines = SplitLines(text);
  if (lines.empty()) {
    r.error = "Ce texte ne contient aucune grille.";
    return r;
  }
  std::vector<RawGrid> raws;
  RawGrid first;
  first.firstLine = lines[0].number;
  const bool collection = lines.size() >= 2 && !Extract({lines[0]}, first);
  if (collection) {
    for (const Line& l : lines) {
      RawGrid g;
      g.firstLine = l.number;
      if (auto why = Extract({l}, g)) {
        r.error = "Ce texte n'est pas une liste de grilles, une par ligne : la ligne " +
                  std::to_string(l.number) + " (grille " + std::to_string(raws.size() + 1) +
                  ") : " + *why;
        return r;
      }
      raws.push_back(std::move(g));
    }
  } else {
    RawGrid g;
    if (auto why = Extract(lines, g)) {
      r.error = notGrid + *why;
      return r;
    }
    raws.push_back(std::move(g));
  }

  std::vector<const RawGrid*> charGrids;
  bool anyNumbers = false;
  for (const RawGrid& g : raws) {
    if (g.numbers) anyNumbers = true;
    else charGrids.push_back(&g);
  }
  AlphabetChoice choice;
  if (!charGrids.empty()) choice = ChooseAlphabet(charGrids);
  if (choice.error.empty() && anyNumbers && !charGrids.empty() &&
      (choice.chosen != Alphabet::Ours || choice.other))
    choice.error = "il mêle des nombres et une autre notation.";
  if (!choice.error.empty()) {
    r.error = notGrid + choice.error;
    return r;
  }
  for (const RawGrid& g : raws) {
    if (g.numbers) {
      GridSymbols cells{};
      for (int i = 0; i < 256; ++i) cells[i] = g.values[i] ? kSymbols[g.values[i] - 1] : '\0';
      r.grids.push_back(cells);
    } else {
      r.grids.push_back(Convert(g.chars, choice.chosen));
      if (choice.other) r.other.push_back(Convert(g.chars, *choice.other));
    }
  }
  r.notation.alphabet = anyNumbers ? Alphabet::Numbers : choice.chosen;
  r.notation.layout = collection ? Layout::Line : raws[0].layout;
  r.notation.separators = std::any_of(raws.begin(), raws.end(),
                                      [](const RawGrid& g) { return g.separators; });
  if (choice.other) {
    r.ambiguous = true;
    r.otherAlphabet = *choice.other;
  }
  return r;
}

ReadStatus ReadNotationFile(const std::string& path, NotationRead& out, std::size_t maxSize) {
  // Opened without blocking: a FIFO or a folder is refused, never waited on.
  std::string content;
  out = NotationRead{};
  switch (ReadSmallFile(path, maxSize, &content)) {
    case SmallFileStatus::Ok:
      break;
    case SmallFileStatus::TooLarge:
      out.error = "Ce fichier n'est pas une grille : il est bien trop grand.";
      return ReadStatus::NotAGrid;
    default:
      out.error = "Ce fichier ne peut pas être lu comme une grille.";
      return ReadStatus::CannotOpen;
  }
  constexpr std::string_view ext = ".tvl16";
  if (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) {
    // A grid file is read as it always was, whatever its size limit here.
    if (content.size() > kMaxGridTextSize) {
      out.error = "Ce fichier n'est pas une grille : il est bien trop grand.";
      return ReadStatus::NotAGrid;
    }
    const GridRead g = ParseGridFile(content);
    if (!g.cells) {
      out.error = g.error;
      return ReadStatus::NotAGrid;
    }
    out.grids.push_back(*g.cells);
    out.notation = {Alphabet::Ours, Layout::Free, false};
    return ReadStatus::Ok;
  }
  out = ReadNotation(content, maxSize);
  constexpr std::string_view text = "Ce texte";
  if (out.error.rfind(text, 0) == 0) out.error.replace(0, text.size(), "Ce fichier");
  return out.grids.empty() ? ReadStatus::NotAGrid : ReadStatus::Ok;
}

namespace {

// The text of one cell: "" for an empty one in the number form is "0".
std::string CellText(char symbol, Alphabet a, bool line) {
  const auto k = symbol ? kSymbols.find(symbol) : std::string_view::npos;
  switch (a) {
    case Alphabet::Ours:
      return std::string(1, k == std::string_view::npos ? (line ? '0' : '.') : symbol);
    case Alphabet::Hex:
      return std::string(1, k == std::string_view::npos ? '.' : "0123456789ABCDEF"[k]);
    case Alphabet::Letters:
      return std::string(1, k == std::string_view::npos ? '.' : static_cast<char>('A' + k));
    case Alphabet::Numbers:
      return std::to_string(k == std::string_view::npos ? 0 : k + 1);
  }
  return "";
}

}  // namespace

std::string WriteNotation(const GridSymbols& cells, Alphabet a, Layout layout) {
  const bool numbers = a == Alphabet::Numbers;
  std::string out;
  if (layout == Layout::Line) {
    for (int i = 0; i < 256; ++i) {
      if (numbers && i) out += ',';
      out += CellText(cells[i], a, true);
    }
    return out + '\n';
  }
  const bool framed = layout == Layout::Framed;
  const int width = numbers ? 2 : 1;
  std::string frame;
  if (framed) {
    const std::string band(static_cast<std::size_t>(4 * (width + 1) + 1), '-');
    frame = "+" + band + "+" + band + "+" + band + "+" + band + "+\n";
  }
  for (int r = 0; r < 16; ++r) {
    if (framed && r % 4 == 0) out += frame;
    for (int c = 0; c < 16; ++c) {
      if (framed && c % 4 == 0) out += c ? " |" : "|";
      if (framed || (numbers && c)) out += ' ';
      std::string t = CellText(cells[r * 16 + c], a, false);
      if (t.size() < static_cast<std::size_t>(width)) t.insert(0, width - t.size(), ' ');
      out += t;
    }
    if (framed) out += " |";
    out += '\n';
  }
  if (framed) out += frame;
  return out;
}

std::optional<Alphabet> AlphabetNamed(std::string_view name) {
  if (name == "ours") return Alphabet::Ours;
  if (name == "hex") return Alphabet::Hex;
  if (name == "letters") return Alphabet::Letters;
  if (name == "numbers") return Alphabet::Numbers;
  return std::nullopt;
}

std::string_view AlphabetName(Alphabet a) {
  switch (a) {
    case Alphabet::Ours: return "ours";
    case Alphabet::Hex: return "hex";
    case Alphabet::Letters: return "letters";
    case Alphabet::Numbers: return "numbers";
  }
  return "";
}

std::string DescribeNotation(const Notation& n) {
  std::string s;
  switch (n.alphabet) {
    case Alphabet::Ours: s = "symboles 1 à 9 et A à G"; break;
    case Alphabet::Hex: s = "hexadécimale (0 à 9 et A à F)"; break;
    case Alphabet::Letters: s = "lettres A à P"; break;
    case Alphabet::Numbers: s = "nombres 1 à 16"; break;
  }
  switch (n.layout) {
    case Layout::Line: s += ", une ligne de 256"; break;
    case Layout::Rows:
    case Layout::Framed: s += ", 16 lignes de 16"; break;
    case Layout::Free: s += ", disposition libre"; break;
  }
  if (n.separators) s += ", avec séparateurs";
  return s;
}

}  // namespace tavelo
