// convert: a grid written again in another notation.

#include <iostream>

#include "Cli.h"
#include "Options.h"
#include "files/Notation.h"

namespace tavelo::cli {

namespace {

// The options of one convert run: ParseConvertCommand fills them from the command line and
// RunConvert reads them, with nothing else kept between grids.
struct ConvertCommand {
  std::optional<Alphabet> to;
  bool gridFile = false;  // --to tvl16
  Layout layout = Layout::Line;
  bool all = false;
  std::vector<std::string> grids;
};

const CommandLine kConvertLine{
    "convert", "--to NOTATION [--layout DISPOSITION] GRILLE...\n--all --to NOTATION GRILLE...",
    "La grille écrite dans une autre notation. Avec --all, toutes les grilles de chaque GRILLE,\n"
    "un objet JSON par ligne : {\"number\":1,\"text\":\"…\"}.",
    {{"to", 0, "NOTATION",
      "hex (0 à F), letters (A à P), numbers (1 à 16), ours (1 à G) ou tvl16\n"
      "(un fichier de grille)"},
     {"layout", 0, "DISPOSITION",
      "line (une ligne, par défaut), rows (16 lignes) ou framed (encadrée)"},
     {"all", 0, "", "toutes les grilles de chaque GRILLE, un objet JSON par ligne"}}};

ConvertCommand ParseConvertCommand(const std::vector<std::string>& args) {
  const Arguments a = Parse(kConvertLine, args);
  ConvertCommand c;
  if (!a.has("to")) throw UsageError{"il manque la notation voulue (--to hex|letters|numbers|ours|tvl16)"};
  // Indexed by the position of the name in the list below: "tvl16" is the fifth name and gets Ours
  // only to fill its place, since gridFile makes RunConvert write a grid file instead of a
  // notation.
  constexpr Alphabet alphabets[] = {Alphabet::Hex, Alphabet::Letters, Alphabet::Numbers,
                                    Alphabet::Ours, Alphabet::Ours};
  const int to = ChoiceValue(a, "to", {"hex", "letters", "numbers", "ours", "tvl16"},
                             "hex, letters, numbers, ours ou tvl16");
  c.to = alphabets[to];
  // Index 4 is "tvl16", the only choice that turns the output into a grid file.
  c.gridFile = to == 4;
  if (a.has("layout")) {
    constexpr Layout layouts[] = {Layout::Line, Layout::Rows, Layout::Framed};
    c.layout = layouts[ChoiceValue(a, "layout", {"line", "rows", "framed"}, "line, rows ou framed")];
  }
  c.all = a.has("all");
  c.grids = a.operands();
  // Checked last, so an unknown notation or layout is reported before a missing grid.
  if (c.grids.empty()) throw UsageError{"il manque la grille (fichier, grille écrite ou -)"};
  return c;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args) {
  const ConvertCommand c = ParseConvertCommand(args);
  // One formatter for both modes, so --all and the plain form write each grid the same way.
  const auto text = [&](const GridSymbols& cells) {
    return c.gridFile ? FormatGridFile(cells) : WriteNotation(cells, *c.to, c.layout);
  };
  // Counts across all arguments, so with --all the numbers run on: files of 3 and 2 grids give 1
  // to 5.
  int number = 0;
  for (const std::string& argument : c.grids) {
    if (!c.all) {
      // ReadGridArgument refuses an argument holding several grids, so each argument gives one
      // text, written as returned with nothing added after it.
      std::cout << text(ReadGridArgument(argument));
      continue;
    }
    ForEachGameArgument(argument, [&](const GridArgument& grid) {
      // JsonString escapes the text, so the line breaks of the rows and framed layouts stay inside
      // a single output line.
      std::cout << "{\"number\":" << ++number << ",\"text\":" << JsonString(text(grid.cells))
                << "}\n";
    });
  }
  return kExitOk;
}

}  // namespace tavelo::cli
