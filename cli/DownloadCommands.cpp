// download: a grid of the download site, fetched as a click on the site's picture does.

#include <iostream>

#include "Cli.h"
#include "Options.h"
#include "files/OutsideInput.h"
#include "files/FileHandlers.h"
#include "files/GridFile.h"
#include "online/Download.h"
#include "online/Online.h"

namespace tavelo::cli {

namespace {

struct DownloadCommand {
  bool json = false;
  // 0 means no --level was given; ParseDownloadCommand refuses it.
  int level = 0;
  std::optional<std::string> site;
  std::optional<std::string> output;
};

const CommandLine kDownloadLine{
    "download", "--level N [--site URL] [-o FICHIER] [--json]",
    "Une grille du site de téléchargement, comme un clic sur l'image du site : la ligne de 256\n"
    "caractères sur la sortie standard, ou le fichier .tvl16 avec -o. L'adresse du site\n"
    "(site=...) et Proxy.ini se lisent dans ~/.config/tavelo/ ($XDG_CONFIG_HOME/tavelo/).\n"
    "Statut 1 quand aucune grille n'est venue.",
    {{"level", 0, "N", "le niveau, de 1 à 6"},
     {"site", 0, "URL", "cette adresse au lieu de celle des réglages"},
     {"output", 'o', "FICHIER", "le fichier .tvl16"},
     {"json", 0, "", "un objet JSON (ok, error, grid, messages) au lieu de la ligne"}}};

DownloadCommand ParseDownloadCommand(const std::vector<std::string>& args) {
  const Arguments a = Parse(kDownloadLine, args);
  DownloadCommand c;
  c.json = a.has("json");
  // Only 1 to 6 is accepted, matching the levels of the site.
  if (a.has("level")) c.level = static_cast<int>(NumberValue(a, "level", 1, 6));
  c.site = a.value("site");
  c.output = a.value("output");
  // Refused before the level is checked, so "download x" reports the extra argument first.
  if (!a.operands().empty()) throw UsageError{"argument en trop : " + Shown(a.operands().front())};
  if (c.level == 0) throw UsageError{"il manque le niveau (--level 1 à 6)"};
  return c;
}

}  // namespace

int RunDownload(const std::vector<std::string>& args) {
  const DownloadCommand c = ParseDownloadCommand(args);
  Session session(c.json);
  // Standard output carries only the grid (or the JSON object): messages go to standard error.
  if (!c.json)
    session.screen.onMessage = [](std::string_view text) { std::cerr << text << "\n\n"; };
  Online online;
  online.siteOverride = c.site;
  Program& p = session.program;
  // Levels 1 to 6 become items 0 to 5 of the Niveau control, set on the screen before the
  // download, as a choice in the window would.
  session.screen.setItemIndex(Ctl::Niveau, c.level - 1);
  const bool ok = DownloadByLevel(p, online);
  // Only in text mode: in JSON mode the same error travels in the "error" field. The text from
  // outside is shown through ShownOutsideText, cut at 400.
  if (!ok && !online.lastError.empty() && !c.json)
    std::cerr << "tavelo-cli : " << ShownOutsideText(online.lastError, 400) << '\n';
  // The file is written only for a grid that came. A failed write returns kExitFailed through
  // WriteFailed before any JSON or line is printed.
  if (ok && c.output) {
    std::string error;
    if (!WriteGridFile(*c.output, CurrentGrid(p), &error)) return WriteFailed(*c.output, error);
  }
  // The object is printed whether or not a grid came; "grid" is then whatever the board holds.
  if (c.json) {
    std::cout << "{\"ok\":" << (ok ? "true" : "false")
              << ",\"error\":" << JsonString(online.lastError)
              << ",\"grid\":" << JsonString(GridAsLine(p))
              << ",\"messages\":[";
    for (std::size_t i = 0; i < session.screen.messages.size(); ++i)
      std::cout << (i ? "," : "") << JsonString(session.screen.messages[i]);
    std::cout << "]}\n";
  } else if (ok && !c.output) {
    std::cout << GridAsLine(p) << '\n';
  }
  // A failed download gives status 1 even though the JSON object was printed.
  return ok ? kExitOk : kExitFailed;
}

}  // namespace tavelo::cli
