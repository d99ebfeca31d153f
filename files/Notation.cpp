#include "Notation.h"
#include "OutsideInput.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <fstream>
#include <initializer_list>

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

// The lines of a text that hold something, one at a time: a comment ("#" to the end of the
// line, a label after a grid's row or a line of its own) is left out, and blank lines are
// skipped. Line ends are LF, CR LF or CR.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool next(Line& line) {
    while (pos_ <= text_.size() && !done_) {
      std::size_t end = text_.find_first_of("\r\n", pos_);
      if (end == std::string_view::npos) end = text_.size();
      ++number_;
      std::string_view l = text_.substr(pos_, end - pos_);
      l = l.substr(0, l.find('#'));
      if (end == text_.size()) done_ = true;
      else pos_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
      if (l.find_first_not_of(" \t\f\v") != std::string_view::npos) {
        line = {number_, l};
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
  bool done_ = false;
};

// The cells of a grid as written, before the alphabet is known.
struct RawGrid {
  bool numbers = false;
  std::string chars;          // upper case, one a cell (character form)
  std::array<int, 256> values{};  // 0 for empty (number form)
  Layout layout = Layout::Free;
  bool separators = false;
};

bool IsNumberToken(std::string_view t) {
  return (t.size() == 1 && (IsDigit(t[0]) || IsMarker(t[0]))) ||
         (t.size() == 2 && IsDigit(t[0]) && IsDigit(t[1]));
}

// Splits lines into cells, one line after the other. Only the first 256 cells are kept, so a
// text of any size costs the memory of one grid; the rest is only counted.
class Extractor {
 public:
  void add(const Line& l) {
    if (IsFrameLine(l.text)) {
      separators_ = true;
      return;
    }
    ++cellLines_;
    const std::size_t tokensBefore = tokens_, charsBefore = chars_;
    const std::string_view s = l.text;
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (IsSpace(c) || c == ',' || c == ';' || c == '|') {
        if (c == '|') separators_ = true;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < s.size() && !IsSpace(s[end]) && s[end] != ',' && s[end] != ';' && s[end] != '|')
        ++end;
      const std::string_view token = s.substr(i, end - i);
      if (token.size() == 2) twoDigits_ = true;
      if (!IsNumberToken(token)) allNumbers_ = false;
      if (kept_.size() < 256) kept_.push_back(token);
      for (char t : token) {
        const char u = Upper(t);
        if (!badLine_ && !(IsDigit(u) || (u >= 'A' && u <= 'P') || IsMarker(u))) {
          badLine_ = l.number;
          badIndex_ = chars_;
          badChar_ = t;
        }
        ++chars_;
      }
      ++tokens_;
      i = end;
    }
    if (chars_ - charsBefore != 16 && tokens_ - tokensBefore != 16) rowsOf16_ = false;
  }

  // On failure returns the French reason (without the leading "Ce texte n'est pas une
  // grille : ").
  std::optional<std::string> finish(RawGrid& g) const {
    g.separators = separators_;
    g.numbers = twoDigits_ && allNumbers_;
    std::size_t count = 0;
    if (g.numbers) {
      count = tokens_;
      if (count == 256) {
        for (std::size_t k = 0; k < 256; ++k) {
          const std::string_view t = kept_[k];
          const int v = IsMarker(t[0]) ? 0 : std::stoi(std::string(t));
          if (v > 16)
            return "la case " + std::to_string(k + 1) + " contient le nombre " + std::string(t) +
                   ", hors de 1 à 16.";
          g.values[k] = v;
        }
      }
    } else {
      count = chars_;
      if (badLine_) {
        if (count == 256)
          return "la case " + std::to_string(badIndex_ + 1) + " contient " + Shown(badChar_) +
                 " au lieu d'un symbole ou d'une case vide.";
        return "la ligne " + std::to_string(badLine_) + " contient " + Shown(badChar_) +
               ", qui n'est ni un symbole ni une case vide.";
      }
      if (count == 256) {
        g.chars.clear();
        for (std::string_view t : kept_)
          for (char c : t) g.chars += Upper(c);
      }
    }
    if (count != 256)
      return "il décrit " + std::to_string(count) + " cases au lieu de 256.";
    if (cellLines_ == 1) g.layout = Layout::Line;
    else if (cellLines_ == 16 && rowsOf16_) g.layout = separators_ ? Layout::Framed : Layout::Rows;
    else g.layout = Layout::Free;
    return std::nullopt;
  }

 private:
  std::vector<std::string_view> kept_;
  std::size_t tokens_ = 0, chars_ = 0;
  int cellLines_ = 0;
  bool rowsOf16_ = true, separators_ = false, twoDigits_ = false, allNumbers_ = true;
  int badLine_ = 0;
  std::size_t badIndex_ = 0;
  char badChar_ = 0;
};

std::optional<std::string> Extract(std::initializer_list<Line> lines, RawGrid& g) {
  Extractor e;
  for (const Line& l : lines) e.add(l);
  return e.finish(g);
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

// What the character grids of a text show, gathered grid by grid: the rules of the README
// decide on the text as a whole.
struct AlphabetEvidence {
  bool any = false;
  bool digit = false, zero = false, g = false, hexLetter = false, late = false, marker = false;
  bool zeroRepeats = false;  // in some grid
  bool allSixteen = true;    // in every grid

  void add(const RawGrid& r) {
    any = true;
    for (char c : r.chars) {
      if (c == '0') zero = true;
      else if (IsDigit(c)) digit = true;
      else if (c >= 'A' && c <= 'F') hexLetter = true;
      else if (c == 'G') g = true;
      else if (c >= 'H' && c <= 'P') late = true;
      else marker = true;
    }
    zeroRepeats = zeroRepeats || ZeroRepeats(r.chars);
    allSixteen = allSixteen && AllSixteenHex(r.chars);
  }

  AlphabetChoice choose() const {
    AlphabetChoice a;
    if (late || (!digit && (hexLetter || g))) {
      if (digit) a.error = "il mêle des chiffres et des lettres au-delà de G.";
      a.chosen = Alphabet::Letters;
    } else if (g || (!zero && !digit && !hexLetter)) {
      a.chosen = Alphabet::Ours;
    } else if (zero && marker) {
      a.chosen = Alphabet::Hex;  // the empty cells are written otherwise: 0 is a symbol
    } else if (zero) {
      if (zeroRepeats) {
        a.chosen = Alphabet::Ours;
      } else {
        a.chosen = allSixteen ? Alphabet::Hex : Alphabet::Ours;
        a.other = allSixteen ? Alphabet::Ours : Alphabet::Hex;
      }
    } else {
      // 1-9 and A-F only, empty cells as ". - * _": hexadecimal without its 0, or ours without
      // its G. Ours keeps every character as written.
      a.chosen = Alphabet::Ours;
      a.other = Alphabet::Hex;
    }
    return a;
  }
};

// How a text is cut into grids.
enum class Cut {
  OneALine,      // a collection: every line a whole grid
  SixteenLines,  // a collection: grids of 16 rows each, one after the other
  Whole,         // the whole text is one grid
};

// Goes through the grids of a text in order, as `cut` cuts them: `each` gets each grid's cells,
// the number of its first line, and its number from 1. Stops at the first grid it refuses
// (returning the reason, with where it is for a collection) or when `each` returns false.
template <typename Each>
std::optional<std::string> ForEachRaw(std::string_view text, Cut cut, Each each) {
  LineCursor lines(text);
  Line l{};
  int number = 0;
  if (cut == Cut::OneALine) {
    while (lines.next(l)) {
      RawGrid g;
      if (auto why = Extract({l}, g))
        return "Ce texte n'est pas une liste de grilles, une par ligne : la ligne " +
               std::to_string(l.number) + " (grille " + std::to_string(number + 1) + ") : " + *why;
      if (!each(g, l.number, ++number)) break;
    }
    return std::nullopt;
  }
  if (cut == Cut::Whole) {
    Extractor e;
    while (lines.next(l)) e.add(l);
    RawGrid g;
    if (auto why = e.finish(g)) return "Ce texte n'est pas une grille : " + *why;
    each(g, 1, 1);
    return std::nullopt;
  }
  // Sixteen rows a grid; frame lines go with the rows before them (the first grid's top line
  // with its first row).
  Extractor e;
  int rows = 0, first = 0;
  bool more = lines.next(l);
  while (more) {
    if (!IsFrameLine(l.text)) {
      if (rows == 16) {
        RawGrid g;
        if (auto why = e.finish(g))
          return "Ce texte n'est pas une liste de grilles de 16 lignes : la grille " +
                 std::to_string(number + 1) + " (ligne " + std::to_string(first) + ") : " + *why;
        if (!each(g, first, ++number)) return std::nullopt;
        e = Extractor();
        rows = 0;
      }
      if (rows++ == 0) first = l.number;
    } else if (rows == 0 && first == 0) {
      first = l.number;
    }
    e.add(l);
    more = lines.next(l);
  }
  RawGrid g;
  if (auto why = e.finish(g))
    return "Ce texte n'est pas une liste de grilles de 16 lignes : la grille " +
           std::to_string(number + 1) + " (ligne " + std::to_string(first) + ") : " + *why;
  each(g, first, ++number);
  return std::nullopt;
}

// How the text is to be cut: a first line that is a whole grid, followed by more lines, makes
// a grid a line; rows of 16 cells, 32 or more and in sixteens, whose first sixteen make a
// grid of 16 rows, make grids of sixteen lines; anything else is one grid.
std::optional<Cut> CutOf(std::string_view text) {
  LineCursor lines(text);
  Line l{};
  if (!lines.next(l)) return std::nullopt;
  const Line firstLine = l;
  int cellLines = IsFrameLine(l.text) ? 0 : 1;
  Extractor firstSixteen;
  firstSixteen.add(l);
  bool second = false;
  while (lines.next(l)) {
    if (!second) {
      second = true;
      RawGrid g;
      if (!Extract({firstLine}, g)) return Cut::OneALine;
    }
    if (IsFrameLine(l.text)) {
      if (cellLines <= 16) firstSixteen.add(l);
      continue;
    }
    if (++cellLines <= 16) firstSixteen.add(l);
  }
  if (cellLines >= 32 && cellLines % 16 == 0) {
    RawGrid g;
    if (!firstSixteen.finish(g) && (g.layout == Layout::Rows || g.layout == Layout::Framed))
      return Cut::SixteenLines;
  }
  return Cut::Whole;
}

// The first pass over a text: every grid checked and the alphabet chosen, nothing kept. The
// second pass (ForEachChecked) converts the grids with what this one decided.
struct Checked {
  NotationRead read;  // without grids
  Cut cut = Cut::Whole;
  Alphabet charAlphabet = Alphabet::Ours;  // of the grids written in characters
  std::optional<Alphabet> other;
};

Checked Check(std::string_view text, std::size_t maxSize) {
  Checked c;
  NotationRead& r = c.read;
  const std::string notGrid = "Ce texte n'est pas une grille : ";
  if (text.size() > maxSize) {
    r.error = notGrid + "il est bien trop grand.";
    return c;
  }
  const std::optional<Cut> cut = CutOf(text);
  if (!cut) {
    r.error = "Ce texte ne contient aucune grille.";
    return c;
  }
  c.cut = *cut;
  AlphabetEvidence evidence;
  bool anyNumbers = false, separators = false;
  Layout layout = Layout::Line;
  std::size_t count = 0;
  if (auto why = ForEachRaw(text, c.cut, [&](const RawGrid& g, int, int) {
        if (g.numbers) anyNumbers = true;
        else evidence.add(g);
        separators = separators || g.separators;
        layout = g.layout;
        ++count;
        return true;
      })) {
    r.error = *why;
    return c;
  }
  AlphabetChoice choice;
  if (evidence.any) choice = evidence.choose();
  if (choice.error.empty() && anyNumbers && evidence.any &&
      (choice.chosen != Alphabet::Ours || choice.other))
    choice.error = "il mêle des nombres et une autre notation.";
  if (!choice.error.empty()) {
    r.error = notGrid + choice.error;
    return c;
  }
  c.charAlphabet = choice.chosen;
  c.other = choice.other;
  r.count = count;
  r.notation.alphabet = anyNumbers ? Alphabet::Numbers : choice.chosen;
  r.notation.layout = c.cut == Cut::OneALine ? Layout::Line : layout;
  r.notation.separators = separators;
  if (choice.other) {
    r.ambiguous = true;
    r.otherAlphabet = *choice.other;
  }
  return c;
}

template <typename Each>
void ForEachChecked(std::string_view text, const Checked& c, Each each) {
  ForEachRaw(text, c.cut, [&](const RawGrid& g, int, int) {
    if (g.numbers) {
      GridSymbols cells{};
      for (int i = 0; i < 256; ++i) cells[i] = g.values[i] ? kSymbols[g.values[i] - 1] : '\0';
      return each(cells, nullptr);
    }
    if (!c.other) return each(Convert(g.chars, c.charAlphabet), nullptr);
    const GridSymbols other = Convert(g.chars, *c.other);
    return each(Convert(g.chars, c.charAlphabet), &other);
  });
}

}  // namespace

NotationRead ScanNotation(std::string_view text, std::size_t maxSize,
                          const std::function<bool(const NotationRead&)>& checked,
                          const std::function<bool(const GridSymbols&, const GridSymbols*)>& each) {
  const Checked c = Check(text, maxSize);
  if (c.read.error.empty() && checked(c.read)) ForEachChecked(text, c, each);
  return c.read;
}

NotationRead ReadNotation(std::string_view text, std::size_t maxSize) {
  const Checked c = Check(text, maxSize);
  NotationRead r = c.read;
  if (!r.error.empty()) return r;
  ForEachChecked(text, c, [&](const GridSymbols& cells, const GridSymbols* other) {
    r.grids.push_back(cells);
    if (other) r.other.push_back(*other);
    return true;
  });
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
