#pragma once
#include <string>

namespace tavelo {

// Every control of the main window that the program's logic reads or changes, by its design
// name. The window maps each one to a widget; the headless screen keeps a record per control.
enum class Ctl : int {
  // the window and its panels
  Form, Panel1, Fond, Memo, Techniques, ChampProxy, Attente, Temps, Solution,
  // the page control and its three tabs
  Menu, Resolution, TabFab, TabSheet3,
  // tab "Résolution"
  Choix, Candidat, CC, Direct, PaP, Go, Refaire, Info, Image2,
  // the Techniques panel: the ten check boxes, then its three buttons
  Elimination, CandidatIsole, Jumaux, Alignement, JumauxCaches, Triplets, TripletsCaches, Unicite,
  Quadruplets, Quadrupletscaches, Aller, Suivant, Button1,
  // tab "Fabrication"; then, beyond its design, "Niveau exact", the symmetry of the givens and
  // the button that stops a search for an exact-level grid
  NivFab, Voir, Bcandidats, Ajustage, Auto, NivExact, Symetrie, Arret,
  // the download tab
  SiteLogo, Niveau, Numero, StaticText1, Proxy, nbAppels,
  // the proxy panel (ProxyNote: the note shown when the password is kept for the session only)
  Authent, PW, Pt, PS, UN, OK, ProxyNote,
  // speed buttons, link label and pictures of the left panel
  Efface, Ouvre, Sauve, SpeedButton1, Label2, Image3,
  // the small buttons "Annuler" and "Rétablir" of the top strip
  Annuler, Retablir,
  // the clock and the title animation
  Depart, Repos, Timer, Timer1,
  // help beyond the solver: the hint buttons (top strip, "Résolution" tab), the check, and the
  // line under the page control that says what the hint and the solution count found
  Indice, IndiceTab, Verifier, Indication,
  Count
};

inline constexpr int kControlCount = static_cast<int>(Ctl::Count);

// The design name of a control ("Go", "NivFab"...), for diagnostics and tests.
const char* ControlName(Ctl control);

// Page indices of the page control Menu.
inline constexpr int kTabResolution = 0;
inline constexpr int kTabFabrication = 1;
inline constexpr int kTabDownload = 2;

// State of a control as the window's design creates it.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  int itemIndex = -1;
  std::string text;
  int width = 0;
  int height = 0;
};

// The design-time state of every control: what the window shows before any handler ran.
ControlState DesignState(Ctl control);

// Window sizes used by the step display.
inline constexpr int kFormHeightDirect = 640;
inline constexpr int kFormHeightSteps = 750;
inline constexpr int kMemoHeightSteps = 110;
inline constexpr int kTechniquesHeight = 337;

}  // namespace tavelo
