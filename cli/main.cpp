// tavelo-cli: the solving engine from the command line, through the same handlers as the window.

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Cli.h"
#include "files/OutsideInput.h"
#include "files/SystemError.h"

namespace {

// "download" is tavelo-cli-download and "pdf" tavelo-cli-pdf, beside this program (in the build
// tree and once installed alike): only they load the download's libraries and Qt's.
int RunHelper(const std::string& name, char** argv) {
  // The buffer has 4096 bytes with one kept back, because readlink writes no terminating null and
  // returns the length it wrote, or -1 on failure.
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  std::string helper = name;
  // When the link cannot be read, helper stays the bare name; execv searches no PATH, so the name
  // is then taken relative to the current directory.
  if (n > 0) {
    self.resize(static_cast<std::size_t>(n));
    // This keeps everything up to and including the last slash of this program's path, then adds
    // the helper's name: a/b/tavelo-cli gives a/b/tavelo-cli-pdf.
    helper = self.substr(0, self.rfind('/') + 1) + helper;
  }
  // The command word is overwritten with the helper's path and the vector is passed from there, so
  // the helper's argv[0] is itself and the rest are the command's own arguments: "tavelo-cli pdf
  // -o x g" runs the helper with "-o x g". The array's null end, argv[argc], ends it for execv,
  // and helper outlives the call.
  argv[1] = helper.data();
  ::execv(helper.c_str(), argv + 1);
  // execv returns only when it failed, with errno saying why; the helper's path is outside text
  // and is shown escaped.
  std::cerr << "tavelo-cli : " << tavelo::ShownOutsideText(helper, 400) << " : "
            << tavelo::SystemErrorText(errno) << '\n';
  // The failure status means the tool could not do its work, not that the arguments were wrong.
  return tavelo::cli::kExitFailed;
}

// This is the general help: it goes to standard output when asked for, and to standard error with
// the usage-error status when no command or an unknown one is given.
const char kUsage[] =
    "Usage : tavelo-cli COMMANDE [--json] GRILLE\n"
    "        tavelo-cli download --level N [--site URL] [-o FICHIER] [--json]\n"
    "        tavelo-cli generate --level N [--seed S] [-o FICHIER]\n"
    "        tavelo-cli generate (--level N [--exact] | --needs T | --min-level N | --rating C[-C])\n"
    "                   [--symmetry central|mirror|none] [--count N] [--jobs J] [--tries N]\n"
    "                   [--seed S] [-o FICHIER|DOSSIER]\n"
    "        tavelo-cli adjust --level N [--seed S] [-o FICHIER] GRILLE\n"
    "        tavelo-cli game [--json] GRILLE\n"
    "        tavelo-cli count [--json] GRILLE | count --all [--jobs J] GRILLE...\n"
    "        tavelo-cli check [--json] GRILLE [--puzzle GRILLE]\n"
    "        tavelo-cli hint [--json] GRILLE [--puzzle GRILLE]\n"
    "        tavelo-cli explain [--json] [--max-seconds S] GRILLE\n"
    "        tavelo-cli rate [--all] [--json] [--jobs J] GRILLE...\n"
    "        tavelo-cli info|solve|count|convert --all [...] GRILLE...\n"
    "        tavelo-cli pdf [--per-page 1|2|4|6] [--solutions] [--title TEXTE] -o FICHIER\n"
    "                   GRILLE...\n"
    "        tavelo-cli convert --to hex|letters|numbers|ours|tvl16 [--layout line|rows|framed]\n"
    "                   GRILLE...\n"
    "\n"
    "Commandes :\n"
    "  info GRILLE    techniques nécessaires et niveau (comme \"Info grille\")\n"
    "  solve GRILLE   résolution directe (comme \"Résoudre\")\n"
    "  steps GRILLE   résolution pas à pas, toutes les techniques visualisées\n"
    "  download       une grille du site de téléchargement, niveau N de 1 à 6 (comme un clic\n"
    "                 sur l'image du site) ; --site remplace l'adresse réglée, -o l'écrit dans\n"
    "                 un fichier .tvl16, sinon la ligne de 256 caractères est affichée ;\n"
    "                 l'adresse du site (site=...) et Proxy.ini se lisent dans\n"
    "                 ~/.config/tavelo/ ($XDG_CONFIG_HOME/tavelo/)\n"
    "  generate       une nouvelle grille du niveau N, 1 à 4 (comme \"Générateur automatique\n"
    "                 de grille\")\n"
    "  adjust GRILLE  la grille mise au niveau N, 1 à 4 (comme \"Ajustage\")\n"
    "                 Ces deux-là affichent les chiffres donnés en une ligne de 256 caractères\n"
    "                 ou, avec -o, les écrivent dans un fichier .tvl16 ; une même graine S\n"
    "                 redonne la même grille ; les messages vont sur la sortie d'erreur\n"
    "  --exact        la grille a besoin de son niveau : II, les candidats isolés ; III, les\n"
    "                 jumeaux ou les doublons alignés, rien au-delà ; IV, une technique des\n"
    "                 jumeaux ou au-delà, niveau 3 ou plus selon \"Info grille\"\n"
    "  --needs T      la grille a besoin de la technique T (isolated, pairs, aligned-pairs,\n"
    "                 hidden-pairs, triples, hidden-triples, quadruplets, hidden-quadruplets)\n"
    "                 et d'aucune technique qui vient après elle ; ou une technique de\n"
    "                 l'échelle avancée (x-wing, xy-chain… : un nom inconnu les liste), alors\n"
    "                 la plus difficile de l'explication : rien n'y pèse plus qu'elle\n"
    "  --rating C[-C] la cote de la grille (7.4, ou de 7.0 à 8.5), sur l'échelle de 1.0 à 12.1\n"
    "  --tries N      avec --rating ou une technique de l'échelle avancée : au plus N grilles\n"
    "                 remplies essayées par grille (50 par défaut) ; sinon rien n'est écrit,\n"
    "                 statut 1\n"
    "  --min-level N  \"Info grille\" donne au moins le niveau N (3 à 6 ; 5 et 6 : \"4+\")\n"
    "  --symmetry     chiffres donnés symétriques : central (180°), mirror (gauche-droite)\n"
    "  --count N      N grilles différentes, une par ligne, ou dans DOSSIER avec -o\n"
    "                 (grille-1.tvl16…) ; --jobs J : sur J fils d'exécution ; la série se\n"
    "                 refait avec la même graine\n"
    "  game GRILLE    la partie qu'un fichier enregistré garde : chiffres donnés, chiffres du\n"
    "                 joueur, candidats au crayon, mode et chrono\n"
    "  count GRILLE   nombre de solutions : 0, 1 ou 2+ (--json : et la première) ;\n"
    "                 avec --all, --jobs J compte sur J fils d'exécution (1 à 256)\n"
    "  check GRILLE --puzzle DEPART\n"
    "                 les cases de GRILLE qui contredisent la solution de DEPART (une\n"
    "                 partie enregistrée donne elle-même ses chiffres donnés)\n"
    "  hint GRILLE    la prochaine déduction depuis la position de GRILLE : technique,\n"
    "                 unité, cases, phrase du pas à pas et changement ; --puzzle DEPART\n"
    "                 sépare les chiffres donnés de ceux du joueur\n"
    "  explain GRILLE l'explication complète sans essai : les dix techniques de la cascade,\n"
    "                 puis l'échelle avancée (poissons, ailes, coloriages, chaînes…) là où\n"
    "                 elles bloquent ; chaque pas, sa phrase et ses changements, et la cote\n"
    "                 de la grille à la fin (--json : finished, guessed, rating, hardest,\n"
    "                 grid, steps) ; --max-seconds S : au plus S secondes, sinon le\n"
    "                 statut 1 et rien d'écrit\n"
    "  rate GRILLE... la cote de chaque grille, sa technique la plus dure, le nombre de pas\n"
    "                 et le temps ; --all : toutes les grilles de chaque GRILLE, un objet\n"
    "                 JSON par ligne ; --jobs J : sur J fils d'exécution\n"
    "  convert        la grille écrite dans une autre notation : hex (0 à F), letters (A à P),\n"
    "                 numbers (1 à 16), ours (1 à G) ou tvl16 (un fichier de grille), sur une\n"
    "                 ligne (line, par défaut), en 16 lignes (rows) ou encadrée (framed)\n"
    "  pdf            un cahier A4 des grilles (toutes celles de chaque GRILLE), chacune avec\n"
    "                 son numéro et son niveau, 1, 2, 4 ou 6 par page ; --solutions ajoute\n"
    "                 leurs solutions sur les dernières pages\n"
    "\n"
    "GRILLE : un fichier .tvl16, un fichier ou une grille écrite dans une notation courante\n"
    "(1 à G, 0 à F, A à P ou 1 à 16 ; 0 . - * _ pour une case vide ; une ligne de 256 ou\n"
    "16 lignes de 16, avec ou sans séparateurs), ou - pour l'entrée standard. Un fichier\n"
    "qui garde une partie est pris tel que la partie l'a laissé : chiffres donnés et\n"
    "chiffres du joueur.\n"
    "--all : toutes les grilles de chaque GRILLE (une par ligne), un objet JSON par ligne\n"
    "avec son numéro (\"number\").\n"
    "--json : un objet JSON (log, messages, grid, level, techniques, guess) au lieu du texte.\n"
    "--jobs J : de 1 à 256 fils d'exécution, pour count --all, rate et generate --count.\n"
    "\n"
    "Les options s'écrivent avant ou après les grilles (--option VALEUR ou --option=VALEUR) ;\n"
    "-- termine les options. tavelo-cli COMMANDE --help : l'aide d'une commande.\n"
    "Statut de sortie : 0 quand la commande a fait son travail, quelle que soit la grille ;\n"
    "1 quand elle n'a pas pu (téléchargement, ajustage impossible, fichier ou sortie\n"
    "standard non écrits) ; 2 pour un argument faux ou une grille illisible.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tavelo::cli;
  // Every command run in this process is listed by the name that must be the first argument;
  // download and pdf are absent, since they run as programs of their own and are tested before the
  // lookup.
  const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
      {"info", RunInfo},
      {"solve", RunSolve},
      {"steps", RunSteps},
      {"convert", RunConvert},
      {"generate", RunGenerate},
      {"adjust", RunAdjust},
      {"game", RunGame},
      {"count", RunCount},
      {"check", RunCheck},
      {"hint", RunHint},
      {"explain", RunExplain},
      {"rate", RunRate},
  };
  // With nothing after the program's name, the usage goes to standard error with the usage-error
  // status.
  if (argc < 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  // Only the first argument names a command: "tavelo-cli --json info g" looks for a command
  // "--json" and is refused.
  std::string command = argv[1];
  // "help COMMAND" is "COMMAND --help".
  static char help[] = "--help";
  // This is built before the test, but argv[2] is read only when there is one; the trailing null
  // ends the array as argv's own does, which execv needs when help goes to a helper.
  char* helpArgv[] = {argv[0], argc > 2 ? argv[2] : nullptr, help, nullptr};
  // "help info" becomes "info --help": argc 3 leaves the single "--help" in args at the lookup,
  // which Parse answers with HelpRequest; for "help pdf" RunHelper overwrites helpArgv[1], so the
  // helper gets only "--help". "help help" and "help" alone fall to the general usage below.
  if (command == "help" && argc > 2 && std::string(argv[2]) != "help") {
    command = argv[2];
    argv = helpArgv;
    argc = 3;
  } else if (command == "-h" || command == "--help" || command == "help") {
    return RunGuarded([] {
      std::cout << kUsage;
      return kExitOk;
    });
  }
  // RunHelper returns only when the helper could not be started; otherwise the helper's process
  // and status replace this one.
  if (command == "download") return RunHelper("tavelo-cli-download", argv);
  if (command == "pdf") return RunHelper("tavelo-cli-pdf", argv);
  const auto found = commands.find(command);
  // An unknown name, including "xyz" from "help xyz", is shown escaped before the usage, with the
  // usage-error status.
  if (found == commands.end()) {
    std::cerr << "tavelo-cli : commande inconnue : " << tavelo::ShownOutsideText(command) << "\n\n"
              << kUsage;
    return kExitUsage;
  }
  // These are the command's arguments without the program's and the command's names, as Parse
  // expects them.
  const std::vector<std::string> args(argv + 2, argv + argc);
  // Each command runs inside RunGuarded, as the general help above does, so a HelpRequest or
  // UsageError thrown by Parse leaves the command from inside that call.
  return RunGuarded([&] { return found->second(args); });
}
