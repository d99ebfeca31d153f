#pragma once
#include <string>

namespace tavelo {

// Every control of the main window that the program's logic reads or changes, by its design
// name. The window maps each one to a widget; the headless screen keeps a record per control.
enum class Ctl : int {
  // the window and its panels
  Form,
  Panel1,      // the cream left panel that holds the buttons, the tabs and the clock
  Fond,        // the maroon frame of the board
  Memo,        // the explanation log under the board
  Techniques,  // the panel "Cocher les opérations à visualiser" with the technique boxes
  ChampProxy,  // the proxy settings panel
  Attente,     // the notice "Veuillez patienter SVP..."
  Temps,       // the clock's time
  Solution,    // the group "Solution et étude"
  // the page control and its three tabs
  Menu, Resolution, TabFab,
  TabSheet3,  // the tab "En ligne" (download)
  // tab "Résolution"
  Choix,     // the mode group: set up a grid, or solve it
  Candidat,  // "Permet candidat seul (F2)": pencil-mark mode
  CC,        // "Voir les": the symbol to highlight, 0 for none
  Direct,    // "Résolution directe"
  PaP,       // "Résolution pas à pas"
  Go,        // "Résoudre"
  Refaire,
  Info,      // "Info grille"
  Avancees,  // "Techniques avancées": the second ladder goes on where the ten are stuck
  Image2,    // the thank-you picture
  // the Techniques panel: the ten check boxes, then its three buttons
  Elimination, CandidatIsole, Jumaux, Alignement, JumauxCaches, Triplets, TripletsCaches, Unicite,
  Quadruplets, Quadrupletscaches,
  Aller,    // "Départ": starts the step-by-step solve
  Suivant,  // "Suite": the next shown step
  Button1,  // "Tout cocher"
  // tab "Fabrication"; then, beyond its design, "Niveau exact", the symmetry of the givens and
  // the button that stops a search for an exact-level grid
  NivFab,      // the level group "Niveaux"
  Voir,        // "Chiffres": shows the givens; enabled only in construction mode
  Bcandidats,  // "Candidats"
  Ajustage,
  Auto,        // "Générateur automatique de grille"
  NivExact, Symetrie, Arret,
  // the download tab
  SiteLogo,     // the site's picture: a click downloads a grid
  Niveau,       // "Niveau de difficulté"
  Numero,       // the list of the last grids downloaded
  StaticText1,  // the label "Dernières grilles téléchargées"
  Proxy,        // "Proxy": opens the proxy panel
  nbAppels,     // the count of the hidden batch mode
  // the proxy panel (ProxyNote: the note shown when the password is kept for the session only)
  Authent,  // "Authentificate": the proxy wants a user name and password
  PW,       // "Password"
  Pt,       // "Port"
  PS,       // "Serveur": the proxy's host
  UN,       // "UserName"
  OK, ProxyNote,
  // speed buttons, link label and pictures of the left panel
  Efface,        // "Nouvelle grille"
  Ouvre,         // "Charger une grille"
  Sauve,         // "Enregistrer l'état de la grille"
  SpeedButton1,  // "Mode d'emploi": opens the user's guide
  Label2,        // the link "Si vous voulez m'envoyer un petit mot..."
  Image3,        // the decoration picture; a click starts or stops the title animation
  // the small buttons "Annuler" and "Rétablir" of the top strip
  Annuler, Retablir,
  // the clock and the title animation
  Depart,  // starts or stops the clock
  Repos,   // "Pause": the clock is paused
  Timer,   // the clock's one-second tick
  Timer1,  // the title animation's 50 ms tick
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
