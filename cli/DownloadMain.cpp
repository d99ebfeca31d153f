// tavelo-cli-download: the download command of tavelo-cli, in a program of its own so that the
// libraries of the download (curl, libsecret and theirs) are loaded only by the command that
// uses them. tavelo-cli runs it for "tavelo-cli download".

#include <iostream>

#include "Cli.h"

int main(int argc, char** argv) {
  using namespace tavelo::cli;
  try {
    return RunDownload(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "tavelo-cli : " << e.message << '\n';
    return kExitUsage;
  }
}
