// convert: a grid written again in another notation.

#include <iostream>

#include "Cli.h"
#include "files/Notation.h"

namespace tavelo::cli {

namespace {

struct ConvertCommand {
  std::optional<Alphabet> to;
  bool gridFile = false;  // --to tvl16
  Layout layout = Layout::Line;
  bool all = false;
  std::vector<std::string> grids;
};

ConvertCommand ParseConvertCommand(const std::vector<std::string>& args) {
  ConvertCommand c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&] {
      if (i + 1 >= args.size()) throw UsageError{"il manque la valeur de " + a};
      return args[++i];
    };
    if (a == "--to") {
      const std::string v = value();
      c.gridFile = v == "tvl16";
      c.to = c.gridFile ? Alphabet::Ours : AlphabetNamed(v);
      if (!c.to) throw UsageError{"--to : hex, letters, numbers, ours ou tvl16, pas « " + v + " »"};
    } else if (a == "--layout") {
      const std::string v = value();
      if (v == "line") c.layout = Layout::Line;
      else if (v == "rows") c.layout = Layout::Rows;
      else if (v == "framed") c.layout = Layout::Framed;
      else throw UsageError{"--layout : line, rows ou framed, pas « " + v + " »"};
    } else if (a == "--all") {
      c.all = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError{"option inconnue : " + a};
    } else {
      c.grids.push_back(a);
    }
  }
  if (!c.to) throw UsageError{"il manque la notation voulue (--to hex|letters|numbers|ours|tvl16)"};
  if (c.grids.empty()) throw UsageError{"il manque la grille (fichier, grille écrite ou -)"};
  return c;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args) {
  const ConvertCommand c = ParseConvertCommand(args);
  const auto text = [&](const GridSymbols& cells) {
    return c.gridFile ? FormatGridFile(cells) : WriteNotation(cells, *c.to, c.layout);
  };
  int number = 0;
  for (const std::string& argument : c.grids) {
    if (!c.all) {
      std::cout << text(ReadGridArgument(argument));
      continue;
    }
    for (const GridSymbols& cells : ReadGridArguments(argument))
      std::cout << "{\"number\":" << ++number << ",\"text\":" << JsonString(text(cells)) << "}\n";
  }
  return kExitOk;
}

}  // namespace tavelo::cli
