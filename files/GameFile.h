#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "GridFile.h"
#include "model/BoardState.h"
#include "model/Program.h"

namespace tavelo {

// A game in progress, as a saved game keeps it: which cells are givens, what the player put on
// the board, the pencil marks, the modes and the clock. Saved after the 256 lines of a grid
// file, in a section that readers of the plain format never reach (see the README).
struct Game {
  enum class Clock { Stopped, Running, Paused };

  GridSymbols givens{};  // '\0': not a given
  GridSymbols played{};  // the player's symbols (cells that are not givens); '\0': none
  // The player's pencil marks; empty for a cell that has none. At most 16 characters of
  // "0123456789ABCDEFGabcdefg".
  std::array<std::string, 256> marks{};
  // The candidates the logic was showing in small print, in the same alphabet.
  std::array<std::string, 256> candidates{};
  int choix = 1;          // item of Choix: 0 sets up a grid, 1 solves it
  bool candidat = false;  // "Permet candidat seul (F2)" ticked
  int clockSeconds = 0;   // what the clock showed
  Clock clock = Clock::Stopped;

  // The values as the 256 lines store them: the player's symbol, else the given.
  GridSymbols values() const;
  // Nothing to play: no given, no symbol, no pencil mark.
  bool empty() const;
  // Every cell holds a symbol: the game is over.
  bool finished() const;

  friend bool operator==(const Game&, const Game&) = default;
};

// The clock's state as the section writes it: "arret", "marche", "pause".
const char* ClockWord(Game::Clock clock);

// The game on the board now.
Game CaptureGame(const Program& p);
// The game a board taken earlier holds, with the program's clock.
Game CaptureGame(const Program& p, const BoardState& board);
// The game to keep for the next start: the one on the board, or the one put aside while the
// Fabrication tab shows its givens (as long as the givens are those it was played on).
Game GameToKeep(const Program& p);

// Puts a game back on the board: the givens as "Charger une grille" loads them, then the
// player's symbols in red, the pencil marks and the logic's candidates in small print (each
// drawn as whose they are), the modes, and the clock paused at
// its time (a clock that was stopped stays stopped). No information run.
void RestoreGame(Program& p, const Game& game);

// The file: the 256 lines of the plain format (the values), then the game's section.
std::string FormatGameFile(const Game& game);
bool WriteGameFile(const std::string& path, const Game& game, std::string* error);

// What a file holds: the plain grid, and the game when the file has a sound section.
struct GameRead {
  GridRead grid;              // the first 256 lines, read as the plain format reads them
  std::optional<Game> game;   // the section, when there is one and it is sound
  bool damagedSection = false;  // a section was there but is cut or damaged (then no game)
};
GameRead ParseGameFile(std::string_view content);
ReadStatus ReadGameFile(const std::string& path, GameRead& out);

// CRC-32 (the polynomial of zip and PNG): the last line of the section, and of the other files
// of the state folder, holds it, so that a file cut short or changed by hand is seen as such.
std::uint32_t Crc32(std::string_view bytes);

// The first line of the section.
inline constexpr std::string_view kGameSectionMark = "partie-tavelo 1";
inline constexpr const char* kMsgDamagedGame =
    "La partie enregistrée dans ce fichier est abîmée :\nseule la grille est chargée.";

}  // namespace tavelo
