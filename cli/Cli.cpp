#include "Cli.h"

#include "files/FileHandlers.h"
#include "files/Notation.h"

#include <cerrno>
#include <iostream>
#include <sstream>

#include "files/OutsideInput.h"

namespace tavelo::cli {

Session::Session(bool json_) : json(json_) {
  if (!json) {
    screen.onLog = [](std::string_view line) { std::cout << line << '\n'; };
    screen.onMessage = [](std::string_view text) {
      std::cout << "\n[ " << text << " ]\n\n";
    };
  }
}

std::string GridAsText(const Program& p) {
  std::string text;
  for (int i = 0; i < kCells; ++i) {
    const char v = p.grand.WorkGrid[i].value;
    text += v ? v : '.';
    if (i % 16 == 15) text += '\n';
  }
  return text;
}

std::string GridAsLine(const Program& p) {
  std::string line;
  for (const Cell& c : p.grand.WorkGrid) line += c.value ? c.value : '0';
  return line;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void Session::printResult(std::ostream& out, const Outcome& outcome) const {
  if (!json) {
    out << GridAsText(program);
    return;
  }
  out << jsonResult(outcome) << '\n';
}

std::string Session::jsonResult(const Outcome& outcome, int number) const {
  auto list = [&](const std::vector<std::string>& items) {
    std::string r = "[";
    for (std::size_t i = 0; i < items.size(); ++i) r += (i ? "," : "") + JsonString(items[i]);
    return r + "]";
  };
  std::string techniques = "[";
  for (std::size_t i = 0; i < outcome.techniques.size(); ++i)
    techniques += std::string(i ? "," : "") + (outcome.techniques[i] ? "true" : "false");
  techniques += "]";
  std::string out = "{";
  if (number > 0) out += "\"number\":" + std::to_string(number) + ",";
  out += "\"log\":" + list(screen.log) + ",\"messages\":" + list(screen.messages) +
         ",\"grid\":" + JsonString(GridAsLine(program)) +
         ",\"level\":" + std::to_string(outcome.level) + ",\"techniques\":" + techniques +
         ",\"guess\":" + (outcome.guessed ? "true" : "false") + "}";
  return out;
}

GridArgument ParseGridText(const std::string& content, const std::string& where) {
  // One token of 256 characters is the line form; anything else is read as a grid file.
  std::istringstream tokens(content);
  std::string first, second;
  tokens >> first >> second;
  if (second.empty() && first.size() == 256) {
    const GridRead read = ParseGridLine(first);
    if (!read.cells) throw UsageError{where + " : " + read.error};
    return {*read.cells, std::nullopt, false};
  }
  GameRead read = ParseGameFile(content);
  if (!read.grid.cells) throw UsageError{where + " : " + read.grid.error};
  return {*read.grid.cells, std::move(read.game), read.damagedSection};
}

namespace {

bool IsGridFileName(const std::string& name) {
  constexpr std::string_view ext = ".tvl16";
  return name.size() >= ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// At most limit + 1 bytes: anything longer is refused as too large without being read whole.
std::string ReadBounded(std::istream& in, std::size_t limit) {
  std::string content(limit + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  return content;
}

// A ".tvl16" file is read as this tool always read it (a line, or a grid file with the game it
// may keep); anything else by the notation reader, and only when that finds no grid, as a grid
// file too (a game's file on standard input).
std::vector<GridArgument> ReadArguments(const std::string& argument, bool all) {
  const std::size_t limit = all ? kMaxCollectionSize : kMaxGridTextSize;
  std::string where = argument;
  std::string content;
  if (argument == "-") {
    where = "entrée standard";
    content = ReadBounded(std::cin, limit);
    if (content.size() > limit) throw UsageError{"entrée standard : bien trop longue pour une grille"};
  } else if (const SmallFileStatus status = ReadSmallFile(argument, limit, &content);
             status != SmallFileStatus::Missing) {
    // Opened without blocking: a FIFO or a folder is refused, never waited on.
    if (status != SmallFileStatus::Ok)
      throw UsageError{ShownOutsideText(argument) + " : " + SmallFileProblem(status)};
    where = ShownOutsideText(argument);
    if (IsGridFileName(argument)) {
      if (content.size() > kMaxGridTextSize) throw UsageError{where + " : fichier bien trop grand"};
      return {ParseGridText(content, where)};
    }
  } else if (argument.size() >= 256) {
    where = "grille";
    content = argument;
  } else {
    throw UsageError{ShownOutsideText(argument) + " : fichier introuvable ou illisible"};
  }
  const NotationRead read = ReadNotation(content, limit);
  if (read.grids.empty()) {
    if (content.size() <= kMaxGridTextSize) {
      try {
        return {ParseGridText(content, where)};
      } catch (const UsageError&) {
        // The notation reader's reason is the clearer one.
      }
    }
    throw UsageError{where + " : " + read.error};
  }
  if (read.ambiguous)
    std::cerr << "tavelo-cli : " << where << " : lu en notation « "
              << AlphabetName(read.notation.alphabet) << " », lisible aussi en notation « "
              << AlphabetName(read.otherAlphabet) << " »\n";
  if (!all && read.grids.size() > 1)
    throw UsageError{where + " : " + std::to_string(read.grids.size()) +
                     " grilles ; --all les lit toutes"};
  std::vector<GridArgument> grids;
  for (const GridSymbols& cells : read.grids) grids.push_back({cells, std::nullopt, false});
  return grids;
}

}  // namespace

GridArgument ReadGameArgument(const std::string& argument) {
  return ReadArguments(argument, false).front();
}

std::vector<GridArgument> ReadGameArguments(const std::string& argument) {
  return ReadArguments(argument, true);
}

std::vector<GridSymbols> ReadGridArguments(const std::string& argument) {
  std::vector<GridSymbols> cells;
  for (const GridArgument& g : ReadArguments(argument, true)) cells.push_back(g.cells);
  return cells;
}

GridSymbols ReadGridArgument(const std::string& argument) {
  return ReadGameArgument(argument).cells;
}

void LoadArgument(Program& p, const GridArgument& grid) {
  if (grid.game) {
    RestoreGame(p, *grid.game);
    return;
  }
  if (grid.damagedSection) std::cerr << "tavelo-cli : " << kMsgDamagedGame << '\n';
  LoadGrid(p, grid.cells);
}

}  // namespace tavelo::cli
