#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "files/GameFile.h"
#include "board/SolveHandlers.h"
#include "solver/ExactSolver.h"
#include "tests/solver/ExplainJsonCheck.h"
#include "tests/support/ExactCover.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;

using CliRun = testing::CommandRun;

// Runs tavelo-cli with the arguments (our own, quoted simply), standard error merged into the
// output when asked.
CliRun Cli(const std::string& args, bool withStderr = false, const std::string& input = "") {
  std::string command = std::string(TAVELO_CLI) + " " + args;
  if (!input.empty()) command = "printf '%s' '" + input + "' | " + command;
  if (withStderr) command += " 2>&1";
  else command += " 2>/dev/null";
  return testing::RunCommand(command);
}

// The value of a field: a string with its quotes (none of ours holds an escaped quote), or
// anything else up to the next comma or brace.
std::string JsonField(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  if (start < json.size() && json[start] == '"') {
    const std::size_t close = json.find('"', start + 1);
    return close == std::string::npos ? std::string() : json.substr(start, close - start + 1);
  }
  return json.substr(start, json.find_first_of(",}", start) - start);
}

TEST(Cli, SolveJsonGivesTheSolvedGridTheReportAndTheFlags) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const CliRun r = Cli("solve --json " + puzzle);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string grid = JsonField(r.out, "grid");
  ASSERT_EQ(grid.size(), 258u) << r.out;
  EXPECT_TRUE(testing::IsValidSolution(grid.substr(1, 256)));
  EXPECT_TRUE(testing::KeepsGivens(puzzle, grid.substr(1, 256)));
  EXPECT_EQ(JsonField(r.out, "level"), "2");
  EXPECT_EQ(JsonField(r.out, "guess"), "false");
  EXPECT_NE(r.out.find("\"techniques\":[true,true,false,false,false,false,false,false,false,false]"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"messages\":[\"Méthodes utilisées pour résoudre cette grille :\\n\\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"log\":[]"), std::string::npos);
}

TEST(Cli, InfoReadsFilesLinesAndStandardInputAlike) {
  const std::string sample = std::string(TAVELO_SOURCE_DIR) + "/samples/exemple.tvl16";
  const CliRun fromFile = Cli("info " + sample);
  ASSERT_EQ(fromFile.status, 0);
  EXPECT_NE(fromFile.out.find("\nNiveau "), std::string::npos);
  // The information run leaves the givens: 16 lines of 16 with '.' for the empty cells.
  const std::string last = fromFile.out.substr(fromFile.out.size() - 17 * 16);
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 16);

  std::string dotted = OwnGrid("own-givens125.txt", 0);
  std::replace(dotted.begin(), dotted.end(), '0', '.');
  const CliRun fromStdin = Cli("info --json -", false, dotted);
  ASSERT_EQ(fromStdin.status, 0);
  EXPECT_EQ(JsonField(fromStdin.out, "grid"), "\"" + OwnGrid("own-givens125.txt", 0) + "\"");
}

TEST(Cli, StepsShowsEveryDeductionAndGoesOnByItself) {
  const CliRun r = Cli("steps --json " + OwnGrid("own-givens125.txt", 0));
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"ELIMINATION SIMPLE DE CANDIDAT ("), std::string::npos);
  EXPECT_NE(r.out.find("\"CANDIDAT ISOLE : "), std::string::npos);
}

TEST(Cli, BadArgumentsAndUnreadableGridsExitWithTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Usage"},
      {"resoudre x", "commande inconnue"},
      {"solve", "il manque la grille"},
      {"solve --vite x", "option inconnue"},
      {"solve /nulle/part.tvl16", "introuvable"},
      {"solve " + std::string(255, '0'), "introuvable"},
      // H to P are letters (A to P) now; Z is in no notation.
      {"solve " + std::string(255, '0') + "Z", "contient"},
      {"convert " + std::string(256, '0'), "il manque la notation"},
      {"convert --to octal " + std::string(256, '0'), "--to : hex, letters"},
      {"info --all", "il manque la grille"},
      {"steps --all x", "option inconnue"},
  };
  for (const auto& [args, message] : cases) {
    const CliRun r = Cli(args, true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(message), std::string::npos) << args << " → " << r.out;
  }
}

// Every command reads its line with the one parser: --help, the same messages and statuses.
TEST(Cli, EveryCommandAnswersHelpAndRefusesTheSameWay) {
  const char* commands[] = {"info", "solve", "steps", "convert", "generate", "adjust", "game",
                            "count", "check", "hint", "download", "pdf"};
  for (const std::string command : commands) {
    SCOPED_TRACE(command);
    const CliRun help = Cli(command + " --help", true);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage : tavelo-cli " + command + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  -h, --help"), std::string::npos) << help.out;
    EXPECT_EQ(Cli("help " + command, true).out, help.out);
    EXPECT_EQ(Cli(command + " -h", true).out, help.out);
    const CliRun unknown = Cli(command + " --inconnue x", true);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "tavelo-cli : option inconnue : --inconnue\n");
  }
  const std::pair<std::string, std::string> cases[] = {
      {"convert --to", "il manque la valeur de --to"},
      {"generate --level", "il manque la valeur de --level"},
      {"adjust --level 1 x --seed", "il manque la valeur de --seed"},
      {"check x --puzzle", "il manque la valeur de --puzzle"},
      {"hint x --puzzle", "il manque la valeur de --puzzle"},
      {"download --level 1 --site", "il manque la valeur de --site"},
      {"pdf x -o", "il manque la valeur de -o"},
      {"solve --json=oui x", "--json ne prend pas de valeur"},
      {"generate --s 1", "option ambiguë : --s (--symmetry, --seed)"},
      {"solve -x y", "option inconnue : -x"},
      {"generate --level 2 --jobs 257", "--jobs : un nombre de 1 à 256, pas « 257 »"},
      {"download --level 7", "--level : un nombre de 1 à 6, pas « 7 »"},
  };
  for (const auto& [args, message] : cases) {
    const CliRun r = Cli(args, true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "tavelo-cli : " + message + "\n") << args;
  }
}

TEST(Cli, OptionsGoBeforeOrAfterTheGridsAndDoubleDashEndsThem) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  EXPECT_EQ(Cli("count " + puzzle + " --json").out, Cli("count --json " + puzzle).out);
  EXPECT_EQ(Cli("convert --to=letters --layout=rows " + puzzle).out,
            Cli("convert " + puzzle + " --layout rows --to letters").out);
  // A grid written with "-" for its empty cells, starting with one, is a grid after "--".
  std::string dashed;
  for (const char* file : {"own-givens125.txt", "own-givens140.txt", "own-givens0.txt"})
    for (const std::string& g : testing::OwnGrids(file))
      if (dashed.empty() && g[0] == '0') dashed = g;
  ASSERT_FALSE(dashed.empty());
  const std::string zeros = dashed;
  std::replace(dashed.begin(), dashed.end(), '0', '-');
  EXPECT_EQ(Cli("solve --json " + dashed, true).status, 2);
  const CliRun r = Cli("solve --json -- " + dashed);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Cli("solve --json " + zeros).out);
}

// Outside text in a message never speaks to the terminal: an escape sequence given as a
// command, an option, a value or a file name comes back written out.
TEST(Cli, OutsideTextInMessagesIsEscaped) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string h = "\"$(printf '\\033[2J\\007')\"";  // clears the screen, rings the bell
  const std::string missing = "/dev/null/" + h;  // under a file: refused even to root
  const std::string cases[] = {
      h,
      "convert --" + h + " " + puzzle,
      "game --" + h + " " + puzzle,
      "hint --" + h + " " + puzzle,
      "count --" + h + " " + puzzle,
      "pdf --" + h + " -o x.pdf " + puzzle,
      "convert --to " + h + " " + puzzle,
      "convert --to hex --layout " + h + " " + puzzle,
      "generate --needs " + h,
      "generate --level 1 --symmetry " + h,
      "pdf --per-page " + h + " -o x.pdf " + puzzle,
      "generate --level 1 --seed 1 -o " + missing + ".tvl16",
      "generate --level 1 --seed 1 --count 2 -o " + missing,
      "adjust --level 1 --seed 1 -o " + missing + ".tvl16 " + puzzle,
      "pdf -o " + missing + ".pdf " + puzzle,
  };
  for (const std::string& args : cases) {
    const CliRun r = testing::RunCommand(std::string(TAVELO_CLI) + " " + args + " 2>&1 >/dev/null");
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.out.find("\\x1b[2J\\x07"), std::string::npos) << args << " → " << r.out;
    EXPECT_TRUE(std::none_of(r.out.begin(), r.out.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }))
        << args << " → " << r.out;
  }
}

// The system's reasons come in French whatever the machine's language.
TEST(Cli, AFileThatCannotBeWrittenIsSaidInFrench) {
  const std::string dir = ::testing::TempDir();
  const std::pair<std::string, std::string> cases[] = {
      {dir, "c'est un dossier"},
      {dir + "/" + std::string(300, 'n') + ".tvl16", "nom de fichier trop long"},
      {dir + "/absent/grille.tvl16", "fichier ou dossier introuvable"},
      // A folder that takes no new file, whose name the system says it does not know.
      {"/proc/grille.tvl16", ::geteuid() == 0 ? "son dossier n'accepte pas de nouveau fichier"
                                              : "permission refusée"},
  };
  for (const auto& [path, french] : cases) {
    const CliRun r = Cli("generate --level 1 --seed 1 -o " + path, true);
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_NE(r.out.find(" : " + french + "\n"), std::string::npos) << r.out;
  }
}

// Writes `count` of our grids, cycling through the files, one a line; returns the file's path.
std::string WriteCollection(const std::string& name, const std::vector<std::string>& files,
                            int count) {
  std::vector<std::string> own;
  for (const std::string& f : files)
    for (const std::string& g : testing::OwnGrids(f)) own.push_back(g);
  const std::string path = ::testing::TempDir() + name;
  std::ofstream out(path);
  for (int i = 0; i < count; ++i) out << own[static_cast<std::size_t>(i) % own.size()] << '\n';
  return path;
}

// A write to standard output that fails (a full disk: /dev/full) ends with status 1 and the
// reason on standard error, for every command and the programs it runs, help included.
TEST(Cli, AFailedWriteToStandardOutputEndsWithOneAndTheReason) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string three = WriteCollection("trois-grilles.txt", {"own-givens200.txt"}, 3);
  std::vector<std::string> cases = {
      "--help", "help rate", "rate --help", "download --help", "info " + puzzle,
      "info --all " + three, "solve --json " + puzzle, "solve --all " + three, "steps " + puzzle,
      "count " + puzzle, "count --all --jobs 2 " + three, "check " + puzzle + " --puzzle " + puzzle,
      "hint " + puzzle, "explain " + puzzle, "explain --json " + puzzle, "rate " + puzzle,
      "rate --all --jobs 2 " + three, "game --json " + puzzle, "convert --to hex " + puzzle,
      "convert --all --to letters " + three, "generate --level 1 --seed 1",
      "generate --level 1 --seed 1 --count 3",
  };
  const std::string self = TAVELO_CLI;
  if (::access((self.substr(0, self.rfind('/') + 1) + "tavelo-cli-pdf").c_str(), X_OK) == 0)
    cases.push_back("pdf --help");
  const std::string reason =
      "tavelo-cli : écriture impossible sur la sortie standard : plus de place sur le disque\n";
  for (const std::string& args : cases) {
    // Standard error only: the output goes to the full device.
    const CliRun r = testing::RunCommand(self + " " + args + " 2>&1 >/dev/full");
    EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
    const std::size_t at = r.out.find(reason);
    EXPECT_NE(at, std::string::npos) << args << "\n" << r.out;
    EXPECT_EQ(r.out.find(reason, at + 1), std::string::npos) << args << "\n" << r.out;
  }
}

// A reader that stops reading ends the program as the system ends it, quietly; only when the
// signal is ignored does the write fail, and that is said.
TEST(Cli, AClosedPipeEndsTheProgramQuietly) {
  // Far more than a pipe holds, so that the program writes after the reader is gone.
  const std::string many = WriteCollection("deux-mille.txt", {"own-givens200.txt"}, 2000);
  const std::string run = "{ " + std::string(TAVELO_CLI) +
                          " convert --all --to hex --layout framed " + many +
                          "; echo \"statut $?\" >&2; } | head -c 1 >/dev/null";
  EXPECT_EQ(testing::RunCommand("sh -c '" + run + "' 2>&1").out, "statut 141\n");
  EXPECT_EQ(testing::RunCommand("sh -c 'trap \"\" PIPE; " + run + "' 2>&1").out,
            "tavelo-cli : écriture impossible sur la sortie standard : tube rompu\nstatut 1\n");
}

TEST(Cli, ConvertWritesEveryNotationAndReadsItBack) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::pair<std::string, std::string> cases[] = {
      {"--to ours", puzzle + "\n"},
      {"--to hex", ""},
      {"--to letters --layout rows", ""},
      {"--to numbers --layout framed", ""},
      {"--to tvl16", ""},
  };
  for (const auto& [options, expected] : cases) {
    const CliRun there = Cli("convert " + options + " " + puzzle);
    ASSERT_EQ(there.status, 0) << options;
    if (!expected.empty()) {
      EXPECT_EQ(there.out, expected);
    }
    const CliRun back = Cli("convert --to ours -", false, there.out);
    ASSERT_EQ(back.status, 0) << options << "\n" << there.out;
    EXPECT_EQ(back.out, puzzle + "\n") << options;
  }
  EXPECT_EQ(Cli("convert --to hex " + puzzle).out.substr(0, 12), "D647.F.2.5BE");
}

TEST(Cli, AllReadsEveryGridOfEveryArgumentOneJsonLineEach) {
  const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
  const std::string collection = own[0] + "\n" + own[1] + "\n" + own[2] + "\n";
  const std::string hexLine = Cli("convert --to hex " + own[3]).out.substr(0, 256);
  for (const char* command : {"info", "solve"}) {
    const CliRun r = Cli(std::string(command) + " --all - " + hexLine, false, collection);
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    for (int n = 1; n <= 4; ++n) {
      ASSERT_TRUE(std::getline(lines, line)) << r.out;
      EXPECT_EQ(JsonField(line, "number"), std::to_string(n));
      // The same object a run of that grid alone gives.
      const CliRun alone = Cli(std::string(command) + " --json " + own[n - 1]);
      EXPECT_EQ("{\"number\":" + std::to_string(n) + "," + alone.out.substr(1), line + "\n");
    }
    EXPECT_FALSE(std::getline(lines, line));
  }
  // count --all: the count of each grid, as count --json gives it alone.
  const CliRun counted = Cli("count --all - " + hexLine, false, collection);
  ASSERT_EQ(counted.status, 0) << counted.out;
  std::istringstream countLines(counted.out);
  std::string countLine;
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(std::getline(countLines, countLine)) << counted.out;
    EXPECT_EQ(JsonField(countLine, "number"), std::to_string(n));
    EXPECT_EQ(countLine + "\n",
              "{\"number\":" + std::to_string(n) + "," + Cli("count --json " + own[n - 1]).out.substr(1));
  }
  EXPECT_FALSE(std::getline(countLines, countLine));
  EXPECT_EQ(Cli("count " + own[0] + " " + own[1], true).status, 2);  // two grids need --all

  const CliRun converted = Cli("convert --all --to letters -", false, collection);
  EXPECT_EQ(std::count(converted.out.begin(), converted.out.end(), '\n'), 3);
  EXPECT_EQ(JsonField(converted.out.substr(converted.out.rfind("{")), "number"), "3");

  // Without --all a collection is refused rather than cut to its first grid.
  const CliRun single = Cli("info -", true, collection);
  EXPECT_EQ(single.status, 2);
  EXPECT_NE(single.out.find("entrée standard : 3 grilles ; --all les lit toutes"), std::string::npos)
      << single.out;
}

TEST(Cli, AmbiguousNotationsAreReadByTheRulesAndSaidOnStandardError) {
  // A hexadecimal grid without any 0 reads as ours; the other reading is named.
  std::string puzzle = OwnGrid("own-givens125.txt", 0);
  std::replace(puzzle.begin(), puzzle.end(), '1', '0');
  const std::string hex = Cli("convert --to hex " + puzzle).out.substr(0, 256);
  const CliRun r = Cli("convert --to ours " + hex, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("lu en notation « ours », lisible aussi en notation « hex »"),
            std::string::npos) << r.out;
}

// The commands that do not download never load curl, libsecret, GIO or GnuTLS: the download
// is a program of its own, which tavelo-cli runs.
TEST(Cli, OnlyTheDownloadLoadsTheDownloadLibraries) {
  const CliRun ldd = testing::RunCommand(std::string("ldd ") + TAVELO_CLI + " 2>&1");
  for (const char* library : {"libcurl", "libsecret", "libgio", "libgnutls"})
    EXPECT_EQ(ldd.out.find(library), std::string::npos) << library << "\n" << ldd.out;
  // The download answers through tavelo-cli, here without a site to ask.
  const std::string dir = testing::RunCommand("mktemp -d").out;
  const CliRun r = testing::RunCommand("env -u TAVELO_SITE XDG_CONFIG_HOME=" +
                                       dir.substr(0, dir.size() - 1) + " " + TAVELO_CLI +
                                       " download --level 1 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("site"), std::string::npos) << r.out;
  testing::RunCommand("rm -rf " + dir);
}

TEST(Cli, EndlessAndSpecialInputsAreRefusedAtOnce) {
  // Before, standard input was read whole however long (an endless one until memory ran out),
  // and a FIFO named as the grid made the tool wait forever; `timeout` ends such a run (124).
  char dir[] = "/tmp/tavelo-cli-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/grille.tvl16";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"timeout 60 " + std::string(TAVELO_CLI) + " info - </dev/zero", "bien trop longue"},
      {"head -c 1000000 /dev/zero | timeout 60 " + std::string(TAVELO_CLI) + " info -",
       "bien trop longue"},
      {"timeout 60 " + std::string(TAVELO_CLI) + " info " + fifo, "pas un fichier ordinaire"},
      {"timeout 60 " + std::string(TAVELO_CLI) + " info " + dir, "pas un fichier ordinaire"},
  };
  for (const auto& [command, message] : cases) {
    const CliRun r = testing::RunCommand(command + " 2>&1");
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_NE(r.out.find(message), std::string::npos) << command << " → " << r.out;
  }
  std::remove(fifo.c_str());
  ::rmdir(dir);
}

// Whatever the puzzle, a solve ends with a valid solution holding the givens, or with one of
// the driver's failure messages: never an invalid grid reported as solved.
TEST(Cli, EverySolveEndsWithASolutionOrAFailureMessage) {
  for (const char* file : {"own-givens200.txt", "own-givens140.txt", "own-givens115.txt",
                           "own-givens0.txt"}) {
    for (const std::string& puzzle : testing::OwnGrids(file)) {
      const CliRun r = Cli("solve --json " + puzzle);
      ASSERT_EQ(r.status, 0);
      const std::string grid = JsonField(r.out, "grid").substr(1, 256);
      if (grid.find('0') == std::string::npos) {
        EXPECT_TRUE(testing::IsValidSolution(grid)) << puzzle;
        EXPECT_TRUE(testing::KeepsGivens(puzzle, grid)) << puzzle;
      } else {
        const bool failed = r.out.find("Solutions multiples !") != std::string::npos ||
                            r.out.find(kMsgImpossible) != std::string::npos;
        EXPECT_TRUE(failed) << puzzle << " → " << r.out;
      }
    }
  }
}

// A game's file: the puzzle's givens, two of the player's symbols (the second one wrong when
// asked), a pencil mark, the clock paused at 12 s.
std::string WriteGame(const std::string& name, bool wrongSymbol) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const CliRun solved = Cli("solve --json " + puzzle);
  const std::string solution = JsonField(solved.out, "grid").substr(1, 256);
  Game g;
  int played = 0;
  for (int i = 0; i < kCells; ++i) {
    if (puzzle[i] != '0') {
      g.givens[i] = puzzle[i];
    } else if (played < 2) {
      g.played[i] = solution[i];
      if (wrongSymbol && played == 1) g.played[i] = solution[i] == '1' ? '2' : '1';
      ++played;
    } else if (g.marks[i].empty() && played == 2) {
      g.marks[i] = "5B";
      ++played;
    }
  }
  g.clock = Game::Clock::Paused;
  g.clockSeconds = 12;
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << FormatGameFile(g);
  return path;
}

TEST(Cli, GameShowsTheGivensThePlayersSymbolsThePencilMarksAndTheClock) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string path = WriteGame("jeu.tvl16", false);
  const CliRun r = Cli("game --json " + path);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(JsonField(r.out, "section"), "\"ok\"");
  EXPECT_EQ(JsonField(r.out, "givens"), "\"" + puzzle + "\"");
  const std::string player = JsonField(r.out, "player");
  EXPECT_EQ(std::count_if(player.begin() + 1, player.end() - 1, [](char c) { return c != '0'; }),
            2);
  EXPECT_NE(r.out.find("\"marks\":{\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(":\"5B\"}"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"clock\":{\"seconds\":12,\"state\":\"pause\"}"), std::string::npos);

  // A plain grid is all givens; a damaged section says so.
  const CliRun plain = Cli("game --json " + puzzle);
  EXPECT_EQ(JsonField(plain.out, "section"), "\"absente\"");
  EXPECT_EQ(JsonField(plain.out, "givens"), "\"" + puzzle + "\"");
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(path, std::ios::binary) << text.substr(0, text.size() - 5);
  EXPECT_EQ(JsonField(Cli("game --json " + path).out, "section"), "\"abimee\"");
}

TEST(Cli, SolvingAGameWorksOnItsGivensAndThePlayersSymbols) {
  // With the player's symbols right, the solve finishes the grid and keeps them.
  const CliRun good = Cli("solve --json " + WriteGame("bon.tvl16", false));
  ASSERT_EQ(good.status, 0);
  EXPECT_TRUE(testing::IsValidSolution(JsonField(good.out, "grid").substr(1, 256))) << good.out;
  // A wrong symbol of the player's is on the board, as it is in the window: the grid cannot be
  // finished from it, where its givens alone would be.
  const std::string wrong = WriteGame("faux.tvl16", true);
  for (const char* command : {"solve", "info"}) {
    const CliRun r = Cli(std::string(command) + " --json " + wrong);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("Méthodes utilisées"), std::string::npos) << command << ": " << r.out;
  }
}

// count, check and hint on one of our puzzles, its solution, and a player's grid with one right
// and one wrong symbol.
TEST(Cli, CountCheckAndHint) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = *testing::FirstSolution(puzzle);
  EXPECT_EQ(Cli("count " + puzzle).out, "1\n");
  EXPECT_EQ(JsonField(Cli("count --json " + puzzle).out, "first"), "\"" + solution + "\"");
  EXPECT_EQ(Cli("count " + std::string(256, '0')).out, "2+\n");
  std::string clash(256, '0');
  clash[0] = clash[1] = '3';
  EXPECT_EQ(Cli("count " + clash).out, "0\n");

  std::string player = puzzle;
  const std::size_t right = puzzle.find('0'), wrong = puzzle.find('0', right + 1);
  player[right] = solution[right];
  player[wrong] = solution[wrong] == '1' ? '2' : '1';
  const std::string cell = "C" + std::to_string(wrong % 16 + 1) + " L" + std::to_string(wrong / 16 + 1);
  CliRun r = Cli("check " + player + " --puzzle " + puzzle);
  EXPECT_EQ(r.out, cell + " : " + player[wrong] + " au lieu de " + solution[wrong] + "\n1 case fausse\n");
  EXPECT_EQ(Cli("check " + puzzle + " --puzzle " + puzzle).out, "Aucune erreur pour l'instant.\n");
  EXPECT_EQ(Cli("check " + puzzle).status, 2);  // no puzzle
  EXPECT_EQ(Cli("hint " + player + " --puzzle " + puzzle).out, "Une de vos cases est fausse.\n");

  r = Cli("hint --json " + puzzle);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(JsonField(r.out, "kind"), "\"step\"");
  EXPECT_EQ(JsonField(r.out, "technique"), "\"Elimination simple de candidats\"") << r.out;
  EXPECT_EQ(JsonField(r.out, "sentence"), "\"ELIMINATION SIMPLE DE CANDIDAT (1) en C8 L2, car 1 en C10 L2\"");
  EXPECT_NE(r.out.find("\"placed\":[{\"cell\":\"C8 L2\",\"symbol\":\"C\"}]"), std::string::npos) << r.out;
  r = Cli("hint " + puzzle);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Technique : Elimination simple de candidats");
  EXPECT_EQ(Cli("hint " + solution).out, "La grille est complète.\n");
  // A game's file gives its own givens and the player's symbols.
  EXPECT_EQ(Cli("hint " + WriteGame("faux.tvl16", true)).out, "Une de vos cases est fausse.\n");
  r = Cli("check " + WriteGame("faux.tvl16", true));
  EXPECT_NE(r.out.find("1 case fausse\n"), std::string::npos) << r.out;
  EXPECT_EQ(Cli("check " + WriteGame("bon.tvl16", false)).out, "Aucune erreur pour l'instant.\n");
}

// A grid whose symbol contradicts a given of its puzzle is wrong there, named as any wrong cell
// is: the check counts it, the hint says so instead of taking the given.
TEST(Cli, AGridAgainstAGivenOfItsPuzzleIsReported) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::size_t given = puzzle.find_first_not_of('0');
  std::string grid = puzzle;
  grid[given] = puzzle[given] == 'A' ? 'B' : 'A';
  const std::string cell = "C" + std::to_string(given % 16 + 1) + " L" + std::to_string(given / 16 + 1);
  CliRun r = Cli("check " + grid + " --puzzle " + puzzle);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, cell + " : " + grid[given] + " au lieu de " + puzzle[given] + "\n1 case fausse\n");
  r = Cli("check --json " + grid + " --puzzle " + puzzle);
  EXPECT_EQ(r.out, "{\"wrong\":[\"" + cell + "\"],\"message\":\"1 case fausse\"}\n");
  const std::string said = "La grille contredit la grille de départ : " + std::string(1, grid[given]) +
                           " en " + cell + " au lieu du " + puzzle[given] + " donné.";
  r = Cli("hint " + grid + " --puzzle " + puzzle);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, said + "\n");
  r = Cli("hint --json " + grid + " --puzzle " + puzzle);
  EXPECT_EQ(r.out, "{\"kind\":\"wrong\",\"message\":\"" + said + "\",\"cells\":[\"" + cell + "\"]}\n");
  // A cell left empty where the puzzle has its given contradicts nothing.
  grid[given] = '0';
  EXPECT_EQ(Cli("check " + grid + " --puzzle " + puzzle).out, "Aucune erreur pour l'instant.\n");
}

// The hint on the command line is the window's: the steps at a glance made first and counted,
// and a game's file read as its board showed it, candidates included.
TEST(Cli, TheHintMakesTheStepsAtAGlanceFirstAndStartsFromTheCandidatesOfAGame) {
  const std::string puzzle = OwnGrid("own-hard.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  CliRun r = Cli("hint " + puzzle);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "D'abord : 8 cases évidentes remplies (candidats isolés)")
      << r.out;
  EXPECT_NE(r.out.find("\nTechnique : Doublons alignés seuls dans une région\n"), std::string::npos) << r.out;
  r = Cli("hint --json " + puzzle);
  const std::size_t folded = r.out.find("\"folded\":{\"placed\":[");
  ASSERT_NE(folded, std::string::npos) << r.out;
  const std::string placed = r.out.substr(folded, r.out.find(']', folded) - folded);
  int count = 0;
  for (std::size_t at = placed.find("{\"cell\":\"C"); at != std::string::npos;
       at = placed.find("{\"cell\":\"C", at + 1), ++count) {
    int column = 0, row = 0;
    char symbol = 0;
    ASSERT_EQ(std::sscanf(placed.c_str() + at, "{\"cell\":\"C%d L%d\",\"symbol\":\"%c", &column, &row, &symbol), 3);
    EXPECT_EQ(symbol, solution[16 * (row - 1) + column - 1]) << placed;
  }
  EXPECT_EQ(count, 8) << placed;

  // The board "Résoudre" leaves where the ten are stuck: the hint goes on from its candidates.
  testing::TestProgram t;
  t.load(puzzle);
  Go(t.p);
  const Game stuck = CaptureGame(t.p);
  const std::string path = ::testing::TempDir() + "bloquee.tvl16";
  std::ofstream(path, std::ios::binary) << FormatGameFile(stuck);
  r = Cli("hint --json " + path);
  ASSERT_EQ(JsonField(r.out, "kind"), "\"step\"") << r.out;
  EXPECT_NE(r.out.find("\"folded\":{\"placed\":[],\"removed\":[]}"), std::string::npos) << r.out;
  const std::size_t removed = r.out.find("\"removed\":[");
  const std::string removals = r.out.substr(removed, r.out.find(']', removed) - removed);
  count = 0;
  for (std::size_t at = removals.find("{\"cell\":\"C"); at != std::string::npos;
       at = removals.find("{\"cell\":\"C", at + 1), ++count) {
    int column = 0, row = 0;
    char symbol = 0;
    ASSERT_EQ(std::sscanf(removals.c_str() + at, "{\"cell\":\"C%d L%d\",\"symbol\":\"%c", &column, &row, &symbol), 3);
    const int cell = 16 * (row - 1) + column - 1;
    EXPECT_NE(stuck.candidates[cell].find(symbol), std::string::npos)
        << "C" << column << " L" << row << " shows " << stuck.candidates[cell] << ", not " << symbol;
    EXPECT_NE(symbol, solution[cell]);
  }
  EXPECT_GT(count, 0) << r.out;
}

TEST(Cli, CountAllOnSeveralThreadsKeepsTheCollectionsOrder) {
  // Grids whose counts differ (one solution, several, none), so that a line out of its place
  // shows.
  const std::vector<std::string> own = testing::OwnGrids("own-givens110.txt");
  std::string clash(256, '0');
  clash[0] = clash[1] = '3';
  std::string collection;
  for (const std::string& grid : {own[0], std::string(256, '0'), own[1], clash, own[2], own[3]})
    collection += grid + "\n";
  const CliRun one = Cli("count --all -", false, collection);
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 6) << one.out;
  for (const char* jobs : {"2", "3", "64"}) {
    const CliRun many = Cli(std::string("count --all --jobs ") + jobs + " -", false, collection);
    ASSERT_EQ(many.status, 0) << jobs;
    EXPECT_EQ(many.out, one.out) << jobs;
  }
  const std::pair<const char*, const char*> refused[] = {
      {"count --all --jobs 0 -", "--jobs : un nombre de 1 à 256"},
      {"count --all --jobs 257 -", "--jobs : un nombre de 1 à 256"},
      {"count --all --jobs deux -", "--jobs : un nombre de 1 à 256"},
      {"count --all - --jobs", "il manque la valeur de --jobs"},
      {"count --jobs 2 -", "--jobs va avec --all"},
  };
  for (const auto& [args, message] : refused) {
    const CliRun r = Cli(args, true, collection);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(message), std::string::npos) << args << "\n" << r.out;
  }
}

// --jobs is one rule for every command that takes it: 1 to 256.
TEST(Cli, JobsTakeTheSameBoundsEverywhere) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 0);
  for (const std::string& command : {"count --all " + puzzle, "rate " + puzzle,
                                    "rate --all " + puzzle, std::string("generate --level 1 --seed 1")}) {
    EXPECT_EQ(Cli(command + " --jobs 256").status, 0) << command;
    EXPECT_EQ(Cli(command + " --jobs 1").status, 0) << command;
    for (const char* jobs : {"0", "257"}) {
      const CliRun r = Cli(command + " --jobs " + jobs, true);
      EXPECT_EQ(r.status, 2) << command << " --jobs " << jobs;
      EXPECT_EQ(r.out, "tavelo-cli : --jobs : un nombre de 1 à 256, pas « " + std::string(jobs) +
                           " »\n") << command;
    }
  }
}

// rate's lines without the time each grid took.
std::string WithoutTimes(std::string text) {
  for (std::size_t at = text.find(",\"seconds\":"); at != std::string::npos; at = text.find(",\"seconds\":"))
    text.erase(at, text.find('}', at) - at);
  for (std::size_t at = text.find(" pas, "); at != std::string::npos; at = text.find(" pas, ", at + 1))
    text.erase(at + 4, text.find('\n', at) - at - 4);
  return text;
}

// Threads the system will not start (a limit of processes for the user the run becomes) are
// done without by count and rate as by generate: the same lines, and a sentence saying so,
// instead of an abort.
TEST(Cli, CountAndRateGoOnWithTheThreadsTheSystemAllows) {
  if (::geteuid() != 0 ||
      testing::RunCommand("command -v setpriv prlimit >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "needs root, setpriv and prlimit";
  // The program runs as an unprivileged user, who must reach it: a checkout in a private
  // folder (mktemp -d makes them 0700) hides it.
  if (testing::RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups test -x " +
                          std::string(TAVELO_CLI)).status != 0)
    GTEST_SKIP() << "the program is out of reach of an unprivileged user";
  const std::vector<std::string> own = testing::OwnGrids("own-givens200.txt");
  std::string collection;
  for (int i = 0; i < 4; ++i) collection += own[static_cast<std::size_t>(i)] + "\n";
  const std::string four = own[0] + " " + own[1] + " " + own[2] + " " + own[3];
  const std::pair<std::string, std::string> cases[] = {
      {"count --all --jobs 4 -", "les grilles se comptent avec, dans le même ordre"},
      {"rate --all --jobs 4 -", "les grilles se cotent avec, dans le même ordre"},
      {"rate --jobs 4 " + four, "les grilles se cotent avec, dans le même ordre"},
  };
  for (const auto& [args, goesOn] : cases) {
    const CliRun alone = Cli(args, false, collection);
    ASSERT_EQ(alone.status, 0) << args;
    // The limit counts every thread of the user: the program and one more.
    const CliRun limited = testing::RunCommand(
        "printf '%s' '" + collection + "' | ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=65534 "
        "--regid=65534 --clear-groups prlimit --nproc=2 " + std::string(TAVELO_CLI) + " " + args +
        " 2>&1");
    EXPECT_EQ(limited.status, 0) << args << "\n" << limited.out;
    EXPECT_NE(limited.out.find("tavelo-cli : le système n'a laissé lancer que "), std::string::npos)
        << args << "\n" << limited.out;
    EXPECT_NE(limited.out.find(" d'exécution sur 4 (--jobs) ; " + goesOn + "\n"), std::string::npos)
        << args << "\n" << limited.out;
    EXPECT_NE(WithoutTimes(limited.out).find(WithoutTimes(alone.out)), std::string::npos)
        << args << "\n" << limited.out;
  }
}

// rate --all prints each line as soon as the grids before it are done: those of a file come
// while the next argument, standard input, is still open. On one thread and on several.
TEST(Cli, RateAllPrintsEachLineWithoutWaitingForTheRest) {
  const std::string first = WriteCollection("une-grille.txt", {"own-givens200.txt"}, 1);
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::execl(TAVELO_CLI, TAVELO_CLI, "rate", "--all", "--jobs", jobs, first.c_str(), "-",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The first line, read while standard input stays open (the wait is bounded so that a
    // program that prints nothing before its input ends fails instead of hanging).
    std::string text;
    char buffer[4096];
    while (text.find('\n') == std::string::npos) {
      pollfd ready{out[0], POLLIN, 0};
      if (::poll(&ready, 1, 120000) <= 0) break;
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(text.starts_with("{\"number\":1,")) << text;
    const std::string second = OwnGrid("own-givens200.txt", 1) + "\n";
    EXPECT_EQ(::write(in[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
    ::close(in[1]);
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(text.find("\n{\"number\":2,"), std::string::npos) << text;
  }
}

// Many more grids than the threads keep in hand at once, of different difficulties: the same
// lines in the same order on one thread and on several.
TEST(Cli, RateAllKeepsTheOrderOfALongCollection) {
  const std::string many =
      WriteCollection("cent.txt", {"own-givens200.txt", "own-givens160.txt", "own-givens140.txt"}, 100);
  const CliRun one = Cli("rate --all " + many);
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 100);
  for (const char* jobs : {"2", "3"}) {
    const CliRun several = Cli(std::string("rate --all --jobs ") + jobs + " " + many);
    ASSERT_EQ(several.status, 0) << jobs;
    EXPECT_EQ(WithoutTimes(several.out), WithoutTimes(one.out)) << jobs;
  }
}

// A puzzle without a solution gets one answer from count, check and hint alike, whether two
// givens clash or a given merely contradicts the rest.
TEST(Cli, CountCheckAndHintAgreeOnAPuzzleWithoutSolution) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = *testing::FirstSolution(puzzle);
  std::string clash = puzzle;
  clash[puzzle.find('0')] = puzzle[0] != '0' ? puzzle[0] : puzzle[puzzle.find_first_not_of('0')];
  // A symbol that no given of its row, column or region holds, other than the solution's.
  std::string wrong = puzzle;
  for (int i = 0; i < 256 && wrong == puzzle; ++i) {
    if (puzzle[i] != '0') continue;
    for (char s : std::string("123456789ABCDEFG")) {
      bool seen = s == solution[i];
      for (int j = 0; j < 256; ++j)
        if (puzzle[j] == s && (j / 16 == i / 16 || j % 16 == i % 16 ||
                               (j / 64 == i / 64 && j % 16 / 4 == i % 16 / 4)))
          seen = true;
      if (!seen) {
        wrong[i] = s;
        break;
      }
    }
  }
  ASSERT_NE(wrong, puzzle);
  for (const std::string& grid : {clash, wrong}) {
    SCOPED_TRACE(grid);
    EXPECT_EQ(Cli("count " + grid).out, "0\n");
    const CliRun check = Cli("check " + grid + " --puzzle " + grid, true);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "La grille de départ n'a pas de solution.\n");
    EXPECT_EQ(Cli("hint " + grid).out, "Cette grille n'a pas de solution.\n");
    EXPECT_EQ(JsonField(Cli("hint --json " + grid).out, "kind"), "\"unsolvable\"");
  }
}

// A full grid with two symbols swapped has no solution: rate says so as explain does, and its
// JSON gives the count of solutions as explain's.
TEST(Cli, RateSaysAGridHasNoSolutionAndCountsThemAsExplainDoes) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 0);
  std::string swapped = *testing::FirstSolution(puzzle);
  std::swap(swapped[0], swapped[1]);  // the row stays whole, two columns clash
  for (const auto& [grid, count] : {std::pair{puzzle, "\"1\""}, std::pair{swapped, "\"0\""}}) {
    EXPECT_EQ(JsonField(Cli("rate --json " + grid).out, "solutions"), count);
    EXPECT_EQ(JsonField(Cli("rate --all " + grid).out, "solutions"), count);
    EXPECT_EQ(JsonField(Cli("explain --json " + grid).out, "solutions"), count);
  }
  EXPECT_TRUE(Cli("rate " + swapped).out.starts_with("Pas de cote : cette grille n'a pas de solution., 0 pas, "))
      << Cli("rate " + swapped).out;
  EXPECT_TRUE(Cli("explain " + swapped).out.starts_with("Cette grille n'a pas de solution.\n"));
  // The fields keep their order: the count after "finished", as in explain.
  EXPECT_NE(Cli("rate --json " + puzzle).out.find("\"finished\":true,\"solutions\":\"1\",\"rating\":"),
            std::string::npos);
}

// The weights the steps of an explanation carry, as the JSON writes them.
std::vector<double> Weights(const std::string& json) {
  std::vector<double> weights;
  for (std::size_t at = json.find("\"weight\":"); at != std::string::npos;
       at = json.find("\"weight\":", at + 1))
    weights.push_back(std::stod(json.substr(at + 9)));
  return weights;
}

// explain: every step of the whole ladder, in hint's shape, the grid it ends with and the
// rating; rate: the ratings of many grids, the same on one thread or two.
TEST(Cli, ExplainAndRate) {
  const std::string puzzle = OwnGrid("own-givens110.txt", 2);  // needs a chain
  const std::string solution = *testing::FirstSolution(puzzle);
  CliRun r = Cli("explain --json " + puzzle);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(JsonField(r.out, "finished"), "true");
  EXPECT_EQ(JsonField(r.out, "guessed"), "false");
  EXPECT_EQ(JsonField(r.out, "grid"), "\"" + solution + "\"");
  const std::vector<double> weights = Weights(r.out);
  ASSERT_FALSE(weights.empty());
  const double hardest = *std::max_element(weights.begin(), weights.end());
  EXPECT_EQ(std::stod(JsonField(r.out, "rating")), hardest);
  EXPECT_GE(hardest, 6.5);  // a chain
  EXPECT_NE(r.out.find("\"chains\":[{\"premise\":[{\"cells\":["), std::string::npos);
  // Its first step past the singles is the hint's, in the same words and shape; the singles
  // before it are the placements the hint makes first.
  const CliRun hint = Cli("hint --json " + puzzle);
  std::string first = r.out.substr(r.out.find("\"steps\":[") + 9);
  std::vector<std::string> singles;
  for (;;) {
    const std::string technique = JsonField(first, "technique");
    if (technique != "\"Dernière case libre d'une unité\"" &&
        technique != "\"Candidat isolé dans une région\"" &&
        technique != "\"Candidat isolé sur une ligne ou une colonne\"" &&
        technique != "\"Elimination simple de candidats\"")
      break;
    const std::size_t at = first.find("\"placed\":[") + 10;
    singles.push_back(first.substr(at, first.find(']', at) - at));
    first = first.substr(first.find("},{\"technique\"") + 2);
  }
  ASSERT_FALSE(singles.empty());
  EXPECT_EQ(JsonField(first, "sentence"), JsonField(hint.out, "sentence"));
  const std::size_t placed = hint.out.find("\"placed\":");
  const std::string change = hint.out.substr(placed, hint.out.find(']', hint.out.find("\"removed\":")) - placed);
  EXPECT_NE(first.find(change), std::string::npos) << change;
  const std::size_t folded = hint.out.find("\"folded\":{\"placed\":[") + 20;
  const std::string foldedPlaced = hint.out.substr(folded, hint.out.find(']', folded) - folded);
  std::size_t count = 0;
  for (const std::string& single : singles) {
    EXPECT_NE(foldedPlaced.find(single), std::string::npos) << single;
    count += std::count(single.begin(), single.end(), '{');
  }
  EXPECT_EQ(count, static_cast<std::size_t>(std::count(foldedPlaced.begin(), foldedPlaced.end(), '{')));

  r = Cli("explain " + puzzle);
  ASSERT_EQ(r.status, 0);
  std::string last = r.out.substr(0, r.out.size() - 1);
  last = last.substr(last.rfind('\n') + 1);
  EXPECT_TRUE(last.starts_with("Cote " + JsonField(Cli("explain --json " + puzzle).out, "rating") + " — "))
      << last;
  EXPECT_NE(r.out.find("1. "), std::string::npos);

  // A collection of three grids, on one thread and on two.
  const std::string file = ::testing::TempDir() + "trois.txt";
  {
    std::ofstream out(file);
    for (int i = 0; i < 3; ++i) out << OwnGrid("own-givens110.txt", i) << '\n';
  }
  auto withoutTimes = [](std::string text) {
    for (std::size_t at = text.find(",\"seconds\":"); at != std::string::npos; at = text.find(",\"seconds\":"))
      text.erase(at, text.find('}', at) - at);
    return text;
  };
  const CliRun one = Cli("rate --all " + file), two = Cli("rate --all --jobs 2 " + file);
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(withoutTimes(one.out), withoutTimes(two.out));
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 3);
  EXPECT_EQ(JsonField(one.out.substr(one.out.find("\"number\":3")), "rating"),
            JsonField(Cli("explain --json " + puzzle).out, "rating"));
  r = Cli("rate " + puzzle);
  EXPECT_TRUE(r.out.starts_with("Cote ")) << r.out;
  EXPECT_NE(r.out.find(" pas, "), std::string::npos);

  // Several solutions: no rating, never a finished grid.
  std::string open = puzzle;
  for (int i = 0, n = 0; i < 256 && n < 40; ++i)
    if (open[i] != '0') open[i] = '0', ++n;
  r = Cli("explain --json " + open);
  EXPECT_EQ(JsonField(r.out, "finished"), "false");
  EXPECT_EQ(JsonField(r.out, "rating"), "null");
  EXPECT_EQ(JsonField(r.out, "solutions"), "\"2+\"");
  EXPECT_TRUE(Cli("rate " + open).out.starts_with("Pas de cote"));

  EXPECT_EQ(Cli("explain " + puzzle + " " + puzzle).status, 2);
  EXPECT_EQ(Cli("rate --jobs 0 " + puzzle).status, 2);
  EXPECT_EQ(Cli("rate").status, 2);
  EXPECT_EQ(Cli("explain --all " + puzzle).status, 2);
}

// explain --max-seconds: a limit the explanation cannot meet (none at all, or a thousandth of a
// second for a grid that needs nested forcing chains) stops it with status 1, the reason on
// standard error and nothing on standard output; a limit it meets changes nothing; a value
// outside 0 to a day is refused.
TEST(Cli, ExplainWithinATimeLimit) {
  const std::string puzzle = OwnGrid("own-nested.txt", 0);
  for (const std::string limit : {"0", "0.001"}) {
    SCOPED_TRACE(limit);
    const CliRun stopped = Cli("explain --max-seconds " + limit + " " + puzzle);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.out, "");
    EXPECT_EQ(Cli("explain --max-seconds " + limit + " " + puzzle, true).out,
              "tavelo-cli : l'explication n'a pas pu finir en " + limit +
                  " s (--max-seconds) ; rien n'est écrit. Les techniques les plus poussées "
                  "demandent plus de temps sur cette grille.\n");
  }
  const std::string easy = OwnGrid("own-givens200.txt", 0);
  const CliRun within = Cli("explain --json --max-seconds 3600 " + easy);
  EXPECT_EQ(within.status, 0);
  EXPECT_EQ(within.out, Cli("explain --json " + easy).out);
  for (const std::string bad : {"-1", "86401", "x", "1e9", ""}) {
    const CliRun refused = Cli("explain --max-seconds='" + bad + "' " + easy, true);
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.out.find("--max-seconds : un nombre de secondes de 0 à 86400, pas « " + bad + " »"),
              std::string::npos)
        << refused.out;
  }
  EXPECT_NE(Cli("explain --help").out.find("--max-seconds S"), std::string::npos);
}

// explain --json tells every chain as a tree a reader can follow and check: read back from the
// JSON alone, each tree holds link by link and branch by branch on the position its step was
// found on (the judge of ChainCheck.h), and every sentence stays short. --detail writes every
// link of those trees, one a line, under its step.
TEST(Cli, ExplainTellsEachChainAsATreeThatHolds) {
  // Plain chains, colours, forcing chains of several branches and nested ones (minimal grid 4),
  // a dynamic unit's forcing chains (minimal grid 8), an X-chain (own-givens110 line 3).
  const std::pair<const char*, int> sample[] = {{"own-givens0.txt", 3}, {"own-givens0.txt", 7}, {"own-givens110.txt", 2}};
  for (const auto& [file, line] : sample) {
    SCOPED_TRACE(std::string(file) + " line " + std::to_string(line + 1));
    const std::string puzzle = OwnGrid(file, line);
    const CliRun json = Cli("explain --json " + puzzle);
    ASSERT_EQ(json.status, 0);
    const testing::ExplainJsonReport report = testing::CheckExplainJson(puzzle, json.out);
    EXPECT_EQ(report.fault, "");
    EXPECT_GT(report.trees, 0);
    EXPECT_LE(report.longest, kLongestSentence) << report.longestTechnique;

    // Every link of the trees on a numbered line of its own, below its step's lines; colours
    // are written by colour.
    const CliRun detail = Cli("explain --detail " + puzzle);
    ASSERT_EQ(detail.status, 0);
    int numbered = 0;
    std::istringstream lines(detail.out);
    for (std::string l; std::getline(lines, l);) {
      const std::size_t text = l.find_first_not_of(' ');
      if (text < 5 || text == std::string::npos) continue;
      const std::size_t dot = l.find(". ", text);
      numbered += dot != std::string::npos && dot > text &&
                  l.find_first_not_of("0123456789", text) == dot;
    }
    EXPECT_EQ(numbered, report.links - report.colourLinks);
    // Without --detail, the text is the same less those lines.
    EXPECT_LT(Cli("explain " + puzzle).out.size(), detail.out.size());
  }
}

}  // namespace
}  // namespace tavelo
