#include "Help.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "files/Settings.h"

namespace tavelo {

namespace {

namespace fs = std::filesystem;

// Set by the build: the data folder of the installation, absolute and as seen from bin/.
#ifndef TAVELO_DATADIR
#define TAVELO_DATADIR "/usr/local/share/tavelo"
#endif
#ifndef TAVELO_RELATIVE_DATADIR
#define TAVELO_RELATIVE_DATADIR "../share/tavelo"
#endif

// Said when Image2 is clicked and no outside page is set: where to set one.
std::string NoThanksAddressMessage() {
  return "Aucune page de remerciement n'est réglée.\n\n"
         "Pour en choisir une, écrivez la ligne\n\n    " +
         std::string(kThanksKey) + "=https://adresse.de.la.page\n\ndans le fichier " +
         SettingsPath() + " (une adresse http:// ou https://).";
}

bool IsReadableFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Opened as the guide will be: a file we may see but not read is as good as missing.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The host part of an http(s) address: "www.example.org" in "https://user@www.example.org:8080/x".
std::string HostOf(std::string_view address) {
  const std::size_t start = address.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = address.substr(start + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (!rest.empty() && rest.front() != '[') rest = rest.substr(0, rest.find(':'));
  return std::string(rest);
}

}  // namespace

std::string ProgramDirectory() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  return exe.parent_path().string();
}

std::vector<std::string> DataSearchPath() {
  std::vector<std::string> folders;
  auto add = [&folders](const fs::path& folder) {
    const std::string normal = folder.lexically_normal().string();
    if (!normal.empty() && std::find(folders.begin(), folders.end(), normal) == folders.end())
      folders.push_back(normal);
  };
  const std::string program = ProgramDirectory();
  if (!program.empty()) {
    add(program);
    add(fs::path(program) / TAVELO_RELATIVE_DATADIR);
  }
  add(TAVELO_DATADIR);
  return folders;
}

std::string FindDataFile(std::string_view name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const std::string path = (fs::path(folder) / fs::path(name)).string();
    if (IsReadableFile(path)) return path;
  }
  return {};
}

std::string ThanksAddress() {
  // The settings keep only a web address: nothing that could pass for one of the opener's
  // options, a local file or another program's scheme.
  std::string address = LoadSettings().thanks;
  if (!IsValidWebAddress(address) || HostOf(address).empty()) return {};
  return address;
}

std::string Image2Hint() {
  const std::string host = HostOf(ThanksAddress());
  return "Merci à " + (host.empty() ? std::string("vous !") : host);
}

void RememberTitle(Program& p, TitleAnimation& title) {
  title.SavedCaption = p.screen.text(Ctl::Form);
  title.TitleOffset = 0;
}

void OpenLocalPage(Program& p, const std::string& file) {
  if (!p.platform.openExternal(file)) p.screen.showHtmlPage(file);
}

void OpenOutsideAddress(Program& p, const std::string& address) {
  if (!p.platform.openExternal(address)) p.screen.showMessage(kNoBrowser + address);
}

void SpeedButton1Click(Program& p) { SpeedButton1Click(p, DataSearchPath()); }

void SpeedButton1Click(Program& p, const std::vector<std::string>& folders) {
  const std::string guide = FindDataFile(kGuideFile, folders);
  if (guide.empty()) {
    p.screen.showMessage(kGuideMissing);
    return;
  }
  OpenLocalPage(p, guide);
}

void Label2Click(Program& p) { Label2Click(p, DataSearchPath()); }

void Label2Click(Program& p, const std::vector<std::string>& folders) {
  // A missing page is said as the guide's is: with no browser, nobody else would say it.
  const std::string page = FindDataFile(kContactFile, folders);
  if (page.empty()) {
    p.screen.showMessage(kContactMissing);
    return;
  }
  OpenLocalPage(p, page);
}

void Image2Click(Program& p) {
  const std::string address = ThanksAddress();
  if (address.empty()) {
    p.screen.showMessage(NoThanksAddressMessage());
    return;
  }
  OpenOutsideAddress(p, address);
}

void Image3Click(Program& p, TitleAnimation& title) {
  title.Running = !title.Running;
  p.screen.setEnabled(Ctl::Timer1, title.Running);
}

void Timer1Timer(Program& p, TitleAnimation& title) {
  title.TitlePrefix.clear();
  const int turn = p.screen.width(Ctl::Form) - 545;
  // Turning at "at least" rather than "exactly" the far end keeps the title within the window
  // should the window ever be narrower than the end already reached.
  if (title.TitleOffset <= 0)
    title.TitleStep = 1;
  else if (title.TitleOffset >= turn)
    title.TitleStep = -1;
  title.TitleOffset += title.TitleStep;
  title.TitlePrefix.append(static_cast<std::size_t>(std::max(title.TitleOffset, 0)), ' ');
  p.screen.setText(Ctl::Form, title.TitlePrefix + title.SavedCaption);
}

}  // namespace tavelo
