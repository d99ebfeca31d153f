#include "Cli.h"

#include "files/FileHandlers.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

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

void Session::printResult(std::ostream& out) const {
  const State& s = program.state;
  if (!json) {
    out << GridAsText(program);
    return;
  }
  auto list = [&](const std::vector<std::string>& items) {
    std::string r = "[";
    for (std::size_t i = 0; i < items.size(); ++i) r += (i ? "," : "") + JsonString(items[i]);
    return r + "]";
  };
  std::string techniques = "[";
  for (std::size_t i = 0; i < s.TechniquesUsed.size(); ++i)
    techniques += std::string(i ? "," : "") + (s.TechniquesUsed[i] ? "true" : "false");
  techniques += "]";
  out << "{\"log\":" << list(screen.log) << ",\"messages\":" << list(screen.messages)
      << ",\"grid\":" << JsonString(GridAsLine(program)) << ",\"level\":" << s.DifficultyLevel
      << ",\"techniques\":" << techniques << ",\"guess\":" << (s.GuessStage ? "true" : "false")
      << "}\n";
}

namespace {

GridArgument ParseContent(const std::string& content, const std::string& where) {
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

}  // namespace

GridArgument ReadGameArgument(const std::string& argument) {
  if (argument == "-") {
    std::string content((std::istreambuf_iterator<char>(std::cin)),
                        std::istreambuf_iterator<char>());
    return ParseContent(content, "entrée standard");
  }
  std::ifstream in(argument, std::ios::binary);
  if (in) {
    std::string content;
    content.resize(64 * 1024 + 1);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > 64 * 1024) throw UsageError{argument + " : fichier bien trop grand"};
    return ParseContent(content, argument);
  }
  if (argument.size() == 256) {
    const GridRead read = ParseGridLine(argument);
    if (!read.cells) throw UsageError{read.error};
    return {*read.cells, std::nullopt, false};
  }
  throw UsageError{argument + " : fichier introuvable ou illisible"};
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
