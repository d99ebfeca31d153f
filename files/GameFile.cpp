/*
 * Reads and writes a game's file: the plain 256-line grid, followed by a game section holding the
 * givens, the player's symbols, pencil marks, candidates, mode and clock, and closed by a CRC-32
 * line. CaptureGame builds a Game from the board, or from a kept BoardState. FormatGameFile writes
 * the grid text, then the section with its checksum. ParseGameFile reads the grid first, then
 * hands whatever follows the mark to ParseSection, which accepts the game only when each required
 * line appears once and the section agrees with the grid. RestoreGame puts a Game back on the
 * board through LoadGrid, with its clock paused.
 */
#include "GameFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FileHandlers.h"
#include "board/BoardView.h"
#include "board/Clock.h"
#include "model/GridOperations.h"
#include "model/Modes.h"

namespace tavelo {

// The standard reflected CRC-32: initial value and final inversion all ones. 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, so the polynomial is xored in without a
// branch.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

namespace {

// The characters small print may hold. IsMark accepts 1 to 16 of them and checks neither order nor
// repeats, so "33" passes.
constexpr std::string_view kMarkCharacters = "0123456789ABCDEFGabcdefg";

bool IsMark(std::string_view text) {
  return !text.empty() && text.size() <= 16 &&
         text.find_first_not_of(kMarkCharacters) == std::string_view::npos;
}

// Exactly 256 characters. A '0' leaves the cell '\0'; any other character must be a symbol whose
// IndexOfSymbol is nonzero, or the whole line is refused.
std::optional<GridSymbols> SymbolsOfLine(std::string_view line) {
  if (line.size() != 256) return std::nullopt;
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) {
    const char c = line[i];
    if (c == '0') continue;
    if (IndexOfSymbol(c) == 0) return std::nullopt;
    cells[i] = c;
  }
  return cells;
}

// Digits only and at most 9 of them, so n stays below 10^9 and cannot overflow a long. Leading
// zeros pass ("007" gives 7), and "257" with max 256 is refused.
std::optional<long> Number(std::string_view text, long max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = 10 * n + (c - '0');
  }
  if (n > max) return std::nullopt;
  return n;
}

// The words of a line separated by single spaces: "crayon 18 3A7".
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  // The <= makes an empty line yield one empty word and a trailing space a final empty word, so
  // w[0] always exists for ParseSection.
  while (pos <= line.size()) {
    const std::size_t space = line.find(' ', pos);
    const std::size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(pos, end - pos));
    if (space == std::string_view::npos) break;
    pos = space + 1;
  }
  return words;
}

// The section after the 256 lines; nullopt when it is not sound.
std::optional<Game> ParseSection(std::string_view section, const GridSymbols& values) {
  // Lines end in CR LF (or LF); the checksum covers every byte before the line "fin".
  std::vector<std::pair<std::string_view, std::size_t>> lines;  // text, offset of the line
  // Each line keeps its offset, so the checksum at "fin" covers the bytes exactly up to that line,
  // CRs included.
  std::size_t pos = 0;
  while (pos < section.size()) {
    std::size_t nl = section.find('\n', pos);
    if (nl == std::string_view::npos) return std::nullopt;  // cut in the middle of a line
    std::string_view line = section.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line, pos);
    pos = nl + 1;
  }
  // The six lines every sound section needs: mark, donnees, joueur, mode, chrono, fin.
  if (lines.size() < 6 || lines.front().first != kGameSectionMark) return std::nullopt;

  Game g;
  bool haveGivens = false, havePlayed = false, haveMode = false, haveClock = false;
  int lastMarked = 0, lastCandidates = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const auto [line, offset] = lines[n];
    const std::vector<std::string_view> w = Words(line);
    const std::string_view key = w[0];
    if (key == "fin") {
      char crc[16];
      // Eight lowercase hex digits, as FormatGameFile writes them; "fin" must also be the last
      // line.
      std::snprintf(crc, sizeof crc, "%08x", Crc32(section.substr(0, offset)));
      if (w.size() != 2 || w[1] != crc || n + 1 != lines.size()) return std::nullopt;
      if (!(haveGivens && havePlayed && haveMode && haveClock)) return std::nullopt;
      // The section must tell the same grid as the lines plain readers see, and hold what a
      // board can: a given is the cell's whole content, and a cell with a symbol shows no
      // small print.
      if (g.values() != values) return std::nullopt;
      for (int i = 0; i < 256; ++i)
        if ((g.givens[i] && g.played[i]) ||
            (g.values()[i] && !(g.marks[i].empty() && g.candidates[i].empty())) ||
            (!g.marks[i].empty() && !g.candidates[i].empty()))
          return std::nullopt;
      return g;
    }
    // A second "donnees" line fails the !haveGivens test and falls through to the final else,
    // which refuses the section; the same holds for joueur, mode and chrono.
    if (key == "donnees" && w.size() == 2 && !haveGivens) {
      const auto cells = SymbolsOfLine(w[1]);
      if (!cells) return std::nullopt;
      g.givens = *cells;
      haveGivens = true;
    } else if (key == "joueur" && w.size() == 2 && !havePlayed) {
      const auto cells = SymbolsOfLine(w[1]);
      if (!cells) return std::nullopt;
      g.played = *cells;
      havePlayed = true;
    } else if (key == "crayon" && w.size() == 3) {
      // Cell numbers run from 1 to 256. Because lastMarked starts at 0, cell 0 is refused, and
      // numbers must strictly increase, so a repeated or out-of-order cell fails.
      const auto cell = Number(w[1], 256);
      if (!cell || *cell <= lastMarked || !IsMark(w[2])) return std::nullopt;
      g.marks[*cell - 1] = std::string(w[2]);
      lastMarked = *cell;
    } else if (key == "candidats" && w.size() == 3) {
      const auto cell = Number(w[1], 256);
      if (!cell || *cell <= lastCandidates || !IsMark(w[2])) return std::nullopt;
      g.candidates[*cell - 1] = std::string(w[2]);
      lastCandidates = *cell;
    } else if (key == "mode" && w.size() == 3 && !haveMode) {
      // choix must be 0 to 2 and candidat 0 or 1.
      const auto choix = Number(w[1], 2);
      const auto candidat = Number(w[2], 1);
      if (!choix || !candidat) return std::nullopt;
      g.choix = static_cast<int>(*choix);
      g.candidat = *candidat == 1;
      haveMode = true;
    } else if (key == "chrono" && w.size() == 3 && !haveClock) {
      const auto seconds = Number(w[1], kMaxClockSeconds);
      if (!seconds) return std::nullopt;
      if (w[2] == "arret") {
        g.clock = Game::Clock::Stopped;
      } else if (w[2] == "marche") {
        g.clock = Game::Clock::Running;
      } else if (w[2] == "pause") {
        g.clock = Game::Clock::Paused;
      } else {
        return std::nullopt;
      }
      g.clockSeconds = static_cast<int>(*seconds);
      haveClock = true;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no line "fin": the section was cut
}

}  // namespace

// Stopped, and any value outside the enumeration, give "arret".
const char* ClockWord(Game::Clock clock) {
  switch (clock) {
    case Game::Clock::Running: return "marche";
    case Game::Clock::Paused: return "pause";
    case Game::Clock::Stopped: break;
  }
  return "arret";
}

// A player's symbol takes precedence over a given in the same cell.
GridSymbols Game::values() const {
  GridSymbols v = givens;
  for (int i = 0; i < 256; ++i)
    if (played[i]) v[i] = played[i];
  return v;
}

bool Game::empty() const {
  for (int i = 0; i < 256; ++i)
    if (givens[i] || played[i] || !marks[i].empty() || !candidates[i].empty()) return false;
  return true;
}

// True only when all 256 cells hold a value, given or played.
bool Game::finished() const {
  for (char v : values())
    if (!v) return false;
  return true;
}

namespace {

// The clock's part of a game: the program's, whichever board the game is taken from.
void TakeClock(const Program& p, Game& g) {
  // When the clock neither runs nor shows Repos checked, the Game's own clock fields are left
  // untouched.
  const Screen& ui = p.screen;
  const double now = p.platform.timeOfDay();
  if (p.state.ClockRunning) {
    g.clock = Game::Clock::Running;
    g.clockSeconds = static_cast<int>(ClockSeconds(now - p.state.StartTime));
  } else if (ui.checked(Ctl::Repos)) {
    g.clock = Game::Clock::Paused;
    g.clockSeconds = static_cast<int>(ClockSeconds(p.state.PauseTime - p.state.StartTime));
  }
}

}  // namespace

Game CaptureGame(const Program& p) {
  Game g;
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    const char given = p.grand.ThirdGrid[i].value;
    // Givens come from ThirdGrid. A cell counts as played only when it holds no given, which keeps
    // the reader's rule that a cell is never both.
    g.givens[i] = IndexOfSymbol(given) ? given : '\0';
    if (IndexOfSymbol(c.value) && !g.givens[i]) g.played[i] = c.value;
    // A cell holding a symbol shows it, whatever small print its text was left with.
    const std::string& text = TextOf(p, i);
    // Small print is kept only on empty cells and only when IsMark accepts it, so text the format
    // cannot hold is dropped rather than written.
    if (g.givens[i] || g.played[i] || !ShowsSmallPrint(p, i) || !IsMark(text)) continue;
    (ShowsPencilMarks(p, i) ? g.marks : g.candidates)[i] = text;
  }
  const int item = ModeGroupItem(p);
  // A mode item outside 0 to 2 falls back to kChoixSolving, which keeps ParseSection's range.
  g.choix = item >= 0 && item <= 2 ? item : kChoixSolving;
  g.candidat = PencilMarkMode(p);
  TakeClock(p, g);
  return g;
}

Game CaptureGame(const Program& p, const BoardState& board) {
  Game g;
  for (int i = 0; i < kCells; ++i) {
    const char value = board.work[i].value, given = board.givens[i].value;
    g.givens[i] = IndexOfSymbol(given) ? given : '\0';
    if (IndexOfSymbol(value) && !g.givens[i]) g.played[i] = value;
    const std::string_view text = ViewText(board, i);
    const CellLook& look = board.views[i].look;
    if (g.givens[i] || g.played[i] || look.print != Print::Small || !IsMark(text)) continue;
    // The text counts as the player's pencil marks when it equals the view's own non-empty marks;
    // otherwise it is stored as candidates.
    const bool players = !look.marks.empty() && look.marks.view() == text;
    (players ? g.marks : g.candidates)[i] = text;
  }
  g.choix = board.choix >= 0 && board.choix <= 2 ? board.choix : kChoixSolving;
  g.candidat = board.candidat;
  TakeClock(p, g);
  return g;
}

Game GameToKeep(const Program& p) {
  // The board set aside is the game to keep only while it has the same givens as the program.
  if (p.gameAside && SameGivens(*p.gameAside, p)) return CaptureGame(p, *p.gameAside);
  return CaptureGame(p);
}

void RestoreGame(Program& p, const Game& g) {
  Screen& ui = p.screen;
  LoadGrid(p, g.givens);
  for (int i = 0; i < kCells; ++i) {
    if (const char symbol = g.played[i]) {
      PlaceSymbol(p.grand.WorkGrid[i], symbol);
      ShowValue(p, i, symbol, Ink::Player);
    }
    if (!g.marks[i].empty()) ShowPencilMarks(p, i, g.marks[i]);
    if (!g.candidates[i].empty()) ShowCandidates(p, i, g.candidates[i]);
  }
  // SetChoix runs only when the mode differs from the one LoadGrid left.
  if (g.choix != ModeGroupItem(p)) SetChoix(p, g.choix);
  SetPencilMarkMode(p, g.candidat);

  // The clock comes back paused at its time, so that the player starts it again when ready.
  const double now = p.platform.timeOfDay();
  SetClockRunning(p, false);
  if (g.clock == Game::Clock::Stopped) {
    ui.setChecked(Ctl::Repos, false);
    ui.setText(Ctl::Temps, FormatClockSeconds(0));
  } else {
    ui.setChecked(Ctl::Repos, true);
    p.state.PauseTime = now;
    // StartTime is measured in days, so 90 seconds sets it to now minus 90/86400 (about 0.00104).
    // PauseTime equal to now freezes the display at that time.
    p.state.StartTime = now - g.clockSeconds / 86400.0;
    ui.setText(Ctl::Temps, FormatClockSeconds(g.clockSeconds));
  }
}

// The section is built first so that its CRC covers every byte before the "fin" line, as
// ParseSection checks. Marks and candidates go out in increasing cell order, the order the reader
// requires.
std::string FormatGameFile(const Game& g) {
  std::string section;
  section.reserve(2048);
  auto line = [&](std::string_view text) {
    section += text;
    section += "\r\n";
  };
  line(kGameSectionMark);
  line("donnees " + CellsLine(g.givens));
  line("joueur " + CellsLine(g.played));
  for (int i = 0; i < 256; ++i)
    if (IsMark(g.marks[i])) line("crayon " + std::to_string(i + 1) + " " + g.marks[i]);
  for (int i = 0; i < 256; ++i)
    if (IsMark(g.candidates[i])) line("candidats " + std::to_string(i + 1) + " " + g.candidates[i]);
  line("mode " + std::to_string(g.choix) + " " + (g.candidat ? "1" : "0"));
  line("chrono " + std::to_string(g.clockSeconds) + " " + ClockWord(g.clock));
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(section));
  line(std::string("fin ") + crc);
  // The grid lines carry values(), so plain readers see givens and player's symbols together, and
  // ParseSection compares them against the section.
  return FormatGridFile(g.values()) + section;
}

bool WriteGameFile(const std::string& path, const Game& game, std::string* error) {
  return WriteGridText(path, FormatGameFile(game), error);
}

GameRead ParseGameFile(std::string_view content) {
  GameRead r;
  std::size_t rest = 0;
  // rest receives the offset just after the 256 grid lines. Without a grid there is no game and
  // damagedSection stays false.
  r.grid = ParseGridFile(content, &rest);
  if (!r.grid.cells) return r;
  std::string_view section = content.substr(rest);
  // A section is ours when it starts with its mark; anything else after the 256 lines is left
  // alone, as every reader of the plain format leaves it.
  const std::size_t first = section.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return r;
  section.remove_prefix(first);
  // Text that is not our mark leaves game empty and damagedSection false: the file opens as a
  // plain grid.
  if (section.substr(0, kGameSectionMark.size()) != kGameSectionMark) return r;
  r.game = ParseSection(section, *r.grid.cells);
  r.damagedSection = !r.game;
  return r;
}

ReadStatus ReadGameFile(const std::string& path, GameRead& out) {
  std::string content;
  // Reset first, so a failed read leaves nothing from an earlier call, with the read error in
  // out.grid.error.
  out = GameRead{};
  if (const ReadStatus s = ReadGridFileText(path, content, out.grid.error); s != ReadStatus::Ok)
    return s;
  out = ParseGameFile(content);
  return out.grid.cells ? ReadStatus::Ok : ReadStatus::NotAGrid;
}

}  // namespace tavelo
