// download: a grid of the download site, fetched as a click on the site's picture does.

#include <iostream>

#include "Cli.h"
#include "files/OutsideInput.h"
#include "files/FileHandlers.h"
#include "files/GridFile.h"
#include "online/Download.h"
#include "online/Online.h"

namespace tavelo::cli {

namespace {

struct DownloadCommand {
  bool json = false;
  int level = 0;
  std::optional<std::string> site;
  std::optional<std::string> output;
};

std::string NextValue(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw UsageError{"il manque la valeur de " + args[i]};
  return args[++i];
}

DownloadCommand ParseDownloadCommand(const std::vector<std::string>& args) {
  DownloadCommand c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      c.json = true;
    } else if (a == "--level") {
      const std::string v = NextValue(args, i);
      if (v.size() != 1 || v[0] < '1' || v[0] > '6')
        throw UsageError{"niveau attendu de 1 à 6 : " + ShownOutsideText(v)};
      c.level = v[0] - '0';
    } else if (a == "--site") {
      c.site = NextValue(args, i);
    } else if (a == "-o") {
      c.output = NextValue(args, i);
    } else {
      throw UsageError{"argument inconnu : " + ShownOutsideText(a)};
    }
  }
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
  session.screen.setItemIndex(Ctl::Niveau, c.level - 1);
  const bool ok = DownloadByLevel(p, online);
  if (!ok && !online.lastError.empty() && !c.json)
    std::cerr << "tavelo-cli : " << ShownOutsideText(online.lastError, 400) << '\n';
  if (ok && c.output) {
    std::string error;
    if (!WriteGridFile(*c.output, CurrentGrid(p), &error)) {
      std::cerr << "tavelo-cli : " << *c.output << " : " << error << '\n';
      return kExitFailed;
    }
  }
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
  return ok ? kExitOk : kExitFailed;
}

}  // namespace tavelo::cli
