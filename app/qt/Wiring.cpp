// Which handler answers which control: the one place where the window meets the program's
// logic. Every handler lives in a Qt-free library; the window only forwards its events here.

#include "Wiring.h"

#include "MainWindow.h"
#include "app/shell/Clock.h"
#include "app/shell/Help.h"
#include "app/shell/Shell.h"
#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "files/FileHandlers.h"
#include "generator/Fabrication.h"
#include "generator/Generator.h"
#include "online/Batch.h"
#include "online/Download.h"
#include "online/Proxy.h"
#include "solver/Driver.h"
#include "solver/Givens.h"
#include "solver/StepDisplay.h"

namespace tavelo::qt {

namespace {

// Clicks on buttons, speed buttons, pictures and labels; a new selection in a radio group or
// of a radio button; a choice in a combo box (its change and its close-up); a timer's tick.
struct EventWire {
  Ctl control;
  void (*handler)(Program&);
};
constexpr EventWire kEvents[] = {
    // the solving tab
    {Ctl::Choix, ChoixClick},
    {Ctl::CC, CCChange},
    {Ctl::Direct, PaPClick},
    {Ctl::PaP, PaPClick},
    {Ctl::Go, GoClick},
    {Ctl::Refaire, RefaireClick},
    {Ctl::Info, InfoClick},
    {Ctl::Image2, Image2Click},
    // the Techniques panel
    {Ctl::Aller, GoClick},
    {Ctl::Suivant, SuivantClick},
    {Ctl::Button1, Button1Click},
    // the Fabrication tab
    {Ctl::NivFab, NivFabClick},
    {Ctl::Voir, VoirClick},
    {Ctl::Bcandidats, BcandidatsClick},
    {Ctl::Ajustage, AjustageClick},
    {Ctl::Auto, AutoClick},
    // the speed buttons, the link and the picture of the left panel
    {Ctl::Efface, EffaceClick},
    {Ctl::Ouvre, OuvreClick},
    {Ctl::Sauve, SauveClick},
    {Ctl::SpeedButton1, SpeedButton1Click},
    {Ctl::Label2, Label2Click},
    {Ctl::Image3, Image3Click},
    // the clock and the title animation
    {Ctl::Depart, DepartClick},
    {Ctl::Repos, ReposClick},
    {Ctl::Timer, TimerTimer},
    {Ctl::Timer1, Timer1Timer},
};

// The download tab and the proxy panel: clicks, and the character keys typed into an edit
// before the edit takes them. Their handlers work with the window's Online.
struct OnlineEventWire {
  Ctl control;
  void (*handler)(Program&, Online&);
};
constexpr OnlineEventWire kOnlineEvents[] = {
    {Ctl::SiteLogo, SiteLogoClick},
    {Ctl::Proxy, ProxyClick},
    {Ctl::OK, OKClick},
};

struct KeyPressWire {
  Ctl control;
  void (*handler)(Program&, Online&, int key);
};
constexpr KeyPressWire kKeyPresses[] = {
    {Ctl::Authent, AuthentKeyPress}, {Ctl::PW, AuthentKeyPress}, {Ctl::Pt, AuthentKeyPress},
    {Ctl::PS, AuthentKeyPress},      {Ctl::UN, AuthentKeyPress}, {Ctl::nbAppels, nbAppelsKeyPress},
};

// Key releases.
struct KeyUpWire {
  Ctl control;
  void (*handler)(Program&, int, ShiftState);
};
constexpr KeyUpWire kKeyUps[] = {
    {Ctl::Niveau, NiveauKeyUp},
};

}  // namespace

void Wire(MainWindow& window, Online& online) {
  for (const EventWire& w : kEvents) window.onEvent(w.control, w.handler);
  for (const OnlineEventWire& w : kOnlineEvents)
    window.onEvent(w.control, [&online, h = w.handler](Program& p) { h(p, online); });
  for (const KeyPressWire& w : kKeyPresses) {
    window.onKeyPress(w.control, [&online, h = w.handler](Program& p, char key) {
      h(p, online, static_cast<unsigned char>(key));
    });
  }
  for (const KeyUpWire& w : kKeyUps) window.onKeyUp(w.control, w.handler);
  window.onCellKeys(CellKeyDown, CellKeyUp);
  window.onTabSwitch(MenuUserSwitch);
  window.onHotSpot(DebloqueMouseUp);
  window.onActivate([&online, &window](Program& p, ShellState& shell) {
    if (shell.activated) return;
    FormActivate(p, shell);
    // The picture of the download tab names the site it downloads from.
    window.widget(Ctl::SiteLogo)
        ->setToolTip(QString::fromStdString(
            "Si vous êtes sur le web,\nvous pouvez récupérer directement les grilles de " +
            DownloadSiteName(CurrentSettings(online))));
  });
  window.onCloseQuery(FormCloseQuery);
  window.openGrid = OpenGridFile;
}

}  // namespace tavelo::qt
