#include "Cli.h"
#include "Options.h"

#include "files/FileHandlers.h"
#include "files/Notation.h"

#include <cerrno>
#include <iostream>
#include <sstream>

#include "files/OutsideInput.h"

namespace tavelo::cli {

int RunGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    std::cerr << "tavelo-cli : " << e.message << '\n';
    return kExitUsage;
  } catch (const HelpRequest& help) {
    std::cout << help.text;
    return kExitOk;
  }
}

int WriteFailed(const std::string& path, const std::string& error) {
  std::cerr << "tavelo-cli : " << ShownOutsideText(path, 400) << " : " << error << '\n';
  return kExitFailed;
}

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

// The text of a grid argument, read with its bound, and what to call it in messages.
struct ArgumentText {
  std::string where;
  std::string content;
  bool gridFile = false;  // a ".tvl16" file: read as this tool always read it
};

ArgumentText ReadArgumentText(const std::string& argument, std::size_t limit) {
  ArgumentText text;
  text.where = argument;
  if (argument == "-") {
    text.where = "entrée standard";
    text.content = ReadBounded(std::cin, limit);
    if (text.content.size() > limit)
      throw UsageError{"entrée standard : bien trop longue pour une grille"};
  } else if (const SmallFileStatus status = ReadSmallFile(argument, limit, &text.content);
             status != SmallFileStatus::Missing) {
    // Opened without blocking: a FIFO or a folder is refused, never waited on.
    if (status != SmallFileStatus::Ok)
      throw UsageError{ShownOutsideText(argument) + " : " + SmallFileProblem(status)};
    text.where = ShownOutsideText(argument);
    text.gridFile = IsGridFileName(argument);
    if (text.gridFile && text.content.size() > kMaxGridTextSize)
      throw UsageError{text.where + " : fichier bien trop grand"};
  } else if (argument.size() >= 256) {
    text.where = "grille";
    text.content = argument;
  } else {
    throw UsageError{ShownOutsideText(argument) + " : fichier introuvable ou illisible"};
  }
  return text;
}

void SayAmbiguous(const ArgumentText& text, const NotationRead& read) {
  if (read.ambiguous)
    std::cerr << "tavelo-cli : " << text.where << " : lu en notation « "
              << AlphabetName(read.notation.alphabet) << " », lisible aussi en notation « "
              << AlphabetName(read.otherAlphabet) << " »\n";
}

}  // namespace

GridArgument ReadGameArgument(const std::string& argument) {
  const ArgumentText text = ReadArgumentText(argument, kMaxGridTextSize);
  if (text.gridFile) return ParseGridText(text.content, text.where);
  const NotationRead read = ReadNotation(text.content, kMaxGridTextSize);
  if (read.grids.empty()) {
    if (text.content.size() <= kMaxGridTextSize) {
      try {
        return ParseGridText(text.content, text.where);
      } catch (const UsageError&) {
        // The notation reader's reason is the clearer one.
      }
    }
    throw UsageError{text.where + " : " + read.error};
  }
  SayAmbiguous(text, read);
  if (read.grids.size() > 1)
    throw UsageError{text.where + " : " + std::to_string(read.grids.size()) +
                     " grilles ; --all les lit toutes"};
  return {read.grids.front(), std::nullopt, false};
}

void ForEachGameArgument(const std::string& argument,
                         const std::function<void(const GridArgument&)>& each) {
  const ArgumentText text = ReadArgumentText(argument, kMaxCollectionSize);
  if (text.gridFile) {
    each(ParseGridText(text.content, text.where));
    return;
  }
  // The text is checked whole before the first grid is handed over, so that a damaged line
  // refuses the collection before anything is printed.
  GridArgument grid;
  const NotationRead read = ScanNotation(
      text.content, kMaxCollectionSize,
      [&](const NotationRead& checked) {
        SayAmbiguous(text, checked);
        return true;
      },
      [&](const GridSymbols& cells, const GridSymbols*) {
        grid.cells = cells;
        each(grid);
        return true;
      });
  if (read.error.empty()) return;
  if (text.content.size() <= kMaxGridTextSize) {
    std::optional<GridArgument> asGridFile;
    try {
      asGridFile = ParseGridText(text.content, text.where);
    } catch (const UsageError&) {
      // The notation reader's reason is the clearer one.
    }
    if (asGridFile) {
      each(*asGridFile);
      return;
    }
  }
  throw UsageError{text.where + " : " + read.error};
}

std::vector<GridArgument> ReadGameArguments(const std::string& argument) {
  std::vector<GridArgument> grids;
  ForEachGameArgument(argument, [&](const GridArgument& g) { grids.push_back(g); });
  return grids;
}

std::vector<GridSymbols> ReadGridArguments(const std::string& argument) {
  std::vector<GridSymbols> cells;
  ForEachGameArgument(argument, [&](const GridArgument& g) { cells.push_back(g.cells); });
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
