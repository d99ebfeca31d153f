// tavelo-cli-download: the download command of tavelo-cli, in a program of its own so that the
// libraries of the download (curl, libsecret and theirs) are loaded only by the command that
// uses them. tavelo-cli runs it for "tavelo-cli download".

#include <iostream>

#include "Cli.h"

int main(int argc, char** argv) {
  using namespace tavelo::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunGuarded([&] { return RunDownload(args); });
}
