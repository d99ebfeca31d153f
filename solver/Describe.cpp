// The sentences of the steps, one place per technique, in the words of the step-by-step log:
// the technique's name in capitals, what it rests on, then what it changes.

#include <algorithm>
#include <string>

#include "model/Names.h"
#include "model/State.h"
#include "solver/Step.h"

namespace tavelo {

namespace {

// Wraps SymbolChar's single character in a std::string, so that the sentences below can join it to
// other text with +.
std::string Sym(int s) { return std::string(1, SymbolChar(s)); }

// "C5", "L12", as ColumnName and RowName write them; built by appending, where GCC 12 warns of
// overlapping copies in the headers' "C" + number once it stops inlining them here.
std::string Column(int column) {
  std::string name = "C";
  // The index is zero-based and the label is one-based, so column 0 is written "C1" and column 15
  // is written "C16".
  return name += std::to_string(column + 1);
}
std::string Row(int row) {
  std::string name = "L";
  return name += std::to_string(row + 1);
}

// "A", "A et B", "A, B et C".
std::string Joined(const std::vector<std::string>& parts) {
  // An empty vector gives an empty string, and a single part comes back alone with no separator.
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Every part after the first is preceded by a separator. The last one gets " et " and the
    // others get ", ". For three parts: i=1 gives ", " and i=2 (i+1 == 3) gives " et ".
    if (i) out += i + 1 == parts.size() ? " et " : ", ";
    out += parts[i];
  }
  return out;
}

// Labels each cell with CellLabel and joins the labels in the given order, without sorting or
// removing duplicates.
std::string Cells(const std::vector<int>& cells) {
  std::vector<std::string> names;
  for (int c : cells) names.push_back(CellLabel(c));
  return Joined(names);
}

std::string Units(const std::vector<int>& units) {
  std::vector<std::string> names;
  for (int u : units) names.push_back(UnitLabel(u));
  return Joined(names);
}

// Runs the symbol characters together with no separator: two symbols written 5 and 7 give "57".
std::string Symbols(const std::vector<int>& symbols) {
  std::string out;
  for (int s : symbols) out += SymbolChar(s);
  return out;
}

// The cells of a unit as the cascade's sets name them: columns along a row, rows down a column,
// whole names in a region.
std::string CellsIn(int unit, const std::vector<int>& cells) {
  std::vector<std::string> names;
  // A cell index is read as row*16+column, as everywhere in this file. Cell 37 is therefore in row
  // 2 (37/16) and column 5 (37%16). Within a row only the column tells cells apart, and within a
  // column only the row does.
  for (int c : cells)
    names.push_back(KindOfUnit(unit) == UnitKind::Row      ? Column(c % 16)
                    : KindOfUnit(unit) == UnitKind::Column ? Row(c / 16)
                                                           : CellLabel(c));
  return Joined(names);
}

// What the step changes: "le 5 va en C3 L4", "élimination du 5 en C2 L12 et C7 L14 ; du 7 en
// C3 L4".
std::string Changes(const Step& step) {
  // Each placement becomes its own part and comes before the removals. An empty step gives an
  // empty string.
  std::vector<std::string> parts;
  for (const Candidate& c : step.placements)
    parts.push_back("le " + Sym(c.symbol) + " va en " + CellLabel(c.cell));
  // Lists each removed symbol once, in the order it first appears in step.removals. Removals
  // (5,a), (7,b), (5,c) give the order 5, 7 and the text "élimination du 5 en a et c ; du 7 en b".
  std::vector<int> order;
  for (const Candidate& r : step.removals)
    if (std::find(order.begin(), order.end(), r.symbol) == order.end()) order.push_back(r.symbol);
  std::string removed;
  for (int s : order) {
    // Collects the cells of this symbol, keeping their order in step.removals.
    std::vector<int> cells;
    for (const Candidate& r : step.removals)
      if (r.symbol == s) cells.push_back(r.cell);
    removed += (removed.empty() ? "élimination du " : " ; du ") + Sym(s) + " en " + Cells(cells);
  }
  if (!removed.empty()) parts.push_back(removed);
  std::string out;
  // Joins the placements and the grouped removals with " ; ", with no separator before the first
  // part.
  for (const std::string& p : parts) out += (out.empty() ? "" : " ; ") + p;
  return out;
}

// A node of a chain: "C3 L4", or a group "C1/C3 L4" (columns of one row) or "C5 L1/L2".
std::string NodeName(const std::vector<int>& cells) {
  // A single cell is handled before the empty check. An empty node gives "", which leaves a
  // sentence starting with the symbol.
  if (cells.size() == 1) return CellLabel(cells[0]);
  if (cells.empty()) return "";
  // The group is written by columns only if every cell shares the row of cells[0].
  const bool oneRow = std::all_of(cells.begin(), cells.end(), [&](int c) { return c / 16 == cells[0] / 16; });
  std::string out;
  if (oneRow) {
    // Cells 35 and 37 are both in row 2, so they give "C4/C6" here and "C4/C6 L3" once the row is
    // added.
    for (int c : cells) out += (out.empty() ? "C" : "/C") + std::to_string(c % 16 + 1);
    return out + " " + Row(cells[0] / 16);
  }
  // Any group not on one row is written as a column group: only the column of cells[0] is named,
  // followed by the row of each cell.
  out = Column(cells[0] % 16) + " ";
  for (std::size_t i = 0; i < cells.size(); ++i)
    out += (i ? "/L" : "L") + std::to_string(cells[i] / 16 + 1);
  return out;
}

// Returns the three contradiction reasons as whole sentences with no "=". Every other link is
// written "node = symbol" or "node ≠ symbol", followed by a note that depends on its reason.
std::string LinkText(const Link& l) {
  switch (l.reason) {
    case LinkReason::NoCandidate: return NodeName(l.cells) + " n'a plus de candidat";
    case LinkReason::NoPlace:
      return "plus de place pour le " + Sym(l.symbol) + " en " + UnitLabel(l.unit);
    case LinkReason::Clash:
      return NodeName(l.cells) + " devrait à la fois avoir et ne pas avoir le " + Sym(l.symbol);
    default: break;
  }
  std::string text = NodeName(l.cells) + (l.on ? " = " : " ≠ ") + Sym(l.symbol);
  switch (l.reason) {
    case LinkReason::OnlyInCell:
      // A non-empty `from` marks a link inside a chain of implications. In a plain chain, the last
      // candidate of a cell needs no note.
      if (!l.from.empty()) text += " (dernier candidat)";  // in a chain of implications
      break;
    case LinkReason::OnlyInUnit:
      // A plain chain names the unit of its strong link; a chain of implications says why.
      if (l.unit >= 0)
        text += l.from.empty() ? " (" + UnitLabel(l.unit) + ")"
                               : " (seule place en " + UnitLabel(l.unit) + ")";
      break;
    case LinkReason::Locked:
      // Locked links always name their unit. Unlike OnlyInUnit, they do not check that l.unit is
      // non-negative.
      text += " (les " + Sym(l.symbol) + " de la " + UnitLabel(l.unit) + " sont alignés)";
      break;
    default: break;
  }
  return text;
}

// A plain chain: each link from the one before.
std::string ChainText(const Chain& chain, std::size_t from = 0) {
  std::string out;
  // `from` is the index of the first link to write. ForcingText passes 1 because it has already
  // written the hypothesis after "si ".
  for (std::size_t i = from; i < chain.links.size(); ++i)
    out += (i > from ? " ⇒ " : "") + LinkText(chain.links[i]);
  return out;
}

// A chain of implications: the hypothesis, then each implication in order; a link proved by a
// chain of its own (nested) carries it in brackets.
std::string ImplicationText(const Step& step, const Chain& chain) {
  // An empty chain gives an empty string, which a nested chain then shows as "[]".
  if (chain.links.empty()) return {};
  // The hypotheses come first: one, or (inside a nested chain) several at once.
  std::size_t first = 0;
  std::vector<std::string> supposed;
  // Gathers every leading Assumed link. Reading stops at the first link with any other reason, so
  // Assumed links later in the chain are treated as ordinary implications.
  while (first < chain.links.size() && chain.links[first].reason == LinkReason::Assumed)
    supposed.push_back(LinkText(chain.links[first++]));
  std::string out = "si " + Joined(supposed) + " : ";
  for (std::size_t i = first; i < chain.links.size(); ++i) {
    const Link& l = chain.links[i];
    out += (i > first ? ", " : "") + LinkText(l);
    // Only a Chained link whose nested index falls inside step.chains is expanded. The expansion
    // recurses through ImplicationText, so chains nested inside nested chains appear as brackets
    // within brackets.
    if (l.reason == LinkReason::Chained && l.nested >= 0 &&
        l.nested < static_cast<int>(step.chains.size()))
      out += " [" + ImplicationText(step, step.chains[l.nested]) + "]";
  }
  return out;
}

std::string Upper(Tech t) {
  switch (t) {
    case Tech::XWing: return "X-WING";
    case Tech::Swordfish: return "SWORDFISH";
    case Tech::Jellyfish: return "JELLYFISH";
    default: break;
  }
  // Techniques from XWing on are read in groups of three per size, starting at size 2. Offset 9
  // gives 9/3+2 = 5, which is written "POISSON DE 5". The three named fish are returned before
  // this point.
  const int i = static_cast<int>(t) - static_cast<int>(Tech::XWing);
  return "POISSON DE " + std::to_string(i / 3 + 2);
}

std::string FishText(const Step& s) {
  const int i = static_cast<int>(s.technique) - static_cast<int>(Tech::XWing);
  // form 0 is the plain fish, form 1 the finned one and form 2 the sashimi one. Offset 4 gives
  // size 3 and form 1.
  const int size = i / 3 + 2, form = i % 3;
  // Drops the form to get the plain technique of the same size, at offset 3*(size-2), so that
  // Upper names the size. Offset 4 maps to offset 3.
  const Tech plain = static_cast<Tech>(static_cast<int>(Tech::XWing) + 3 * (size - 2));
  std::string text = Upper(plain);
  if (form == 1) text += " A NAGEOIRE";
  if (form == 2) text += " SASHIMI";
  text += " de " + Sym(s.symbols[0]) + " sur les " + Units(s.baseUnits) + " (" +
          Units(s.coverUnits) + ")";
  // The word for fin becomes plural when there is more than one fin cell.
  if (!s.fins.empty()) text += (s.fins.size() > 1 ? ", nageoires en " : ", nageoire en ") + Cells(s.fins);
  return text + " : " + Changes(s);
}

std::string SetText(const Step& s, bool hidden) {
  static const char* const kWords[] = {"QUINTUPLETS", "SEXTUPLETS", "SEPTUPLETS", "OCTUPLETS"};
  // kWords is indexed by half the offset from NakedSet5, so this code takes each size's naked and
  // hidden techniques as neighbours. Offsets 2 and 3 both give "SEXTUPLETS". Any offset of 8 or
  // more falls outside the array.
  const int i = (static_cast<int>(s.technique) - static_cast<int>(Tech::NakedSet5)) / 2;
  std::string text = kWords[i];
  if (hidden) text += " CACHES";
  return text + " (" + Symbols(s.symbols) + ") dans la " + UnitLabel(s.unit) + " en " +
         CellsIn(s.unit, s.causes) + " : " + Changes(s);
}

// Needs four cells in causes and two base units. Since the two near ends see each other, at most
// one of them holds x, so one of the far ends must.
std::string TwoLinksText(const Step& s, const char* name) {
  // causes: far end a, near end x, near end y, far end d.
  const std::string x = Sym(s.symbols[0]);
  return std::string(name) + " de " + x + " : le " + x + " de la " + UnitLabel(s.baseUnits[0]) +
         " est en " + CellLabel(s.causes[0]) + " ou " + CellLabel(s.causes[1]) + ", celui de la " +
         UnitLabel(s.baseUnits[1]) + " en " + CellLabel(s.causes[2]) + " ou " +
         CellLabel(s.causes[3]) + " ; " + CellLabel(s.causes[1]) + " et " + CellLabel(s.causes[2]) +
         " se voient, donc " + CellLabel(s.causes[0]) + " ou " + CellLabel(s.causes[3]) +
         " a le " + x + " : " + Changes(s);
}

std::string WingText(const Step& s, const char* name) {
  // causes[0] is the pivot and every later cause is a wing.
  std::vector<int> wings(s.causes.begin() + 1, s.causes.end());
  // The symbol the sentence concludes on is the last one in s.symbols.
  const std::string z = Sym(s.symbols.back());
  return std::string(name) + " (" + Symbols(s.symbols) + ") : pivot " + CellLabel(s.causes[0]) +
         ", ailes " + Cells(wings) + " ; l'une d'elles a le " + z + " : " + Changes(s);
}

// Each chain of the step is one group, and the first group's colours follow " : " while later
// groups follow " ; autre groupe : ".
std::string ColourText(const Step& s, const char* name) {
  std::string text = std::string(name) + " de " + Sym(s.symbols[0]);
  for (std::size_t k = 0; k < s.chains.size(); ++k) {
    std::vector<int> colour[2];
    // A link that is on goes to the first colour and an off link goes to the second. Only the
    // first cell of each link is named.
    for (const Link& l : s.chains[k].links) colour[l.on ? 0 : 1].push_back(l.cells[0]);
    text += (k ? " ; autre groupe : " : " : ") + Cells(colour[0]) + " d'une couleur, " +
            Cells(colour[1]) + " de l'autre";
  }
  return text + " : " + Changes(s);
}

std::string ChainStepText(const Step& s, const char* name) {
  // Only the first chain is described. The conclusion is that its first node or its last node
  // holds its symbol.
  const Chain& c = s.chains[0];
  const Link& first = c.links.front();
  const Link& last = c.links.back();
  std::string text = std::string(name);
  // Only the X-chain names its symbol in the title, because its links all concern that one symbol.
  if (s.technique == Tech::XChain) text += " de " + Sym(first.symbol);
  text += " : " + ChainText(c) + ", donc " + NodeName(first.cells) + " = " + Sym(first.symbol) +
          " ou " + NodeName(last.cells) + " = " + Sym(last.symbol);
  return text + " : " + Changes(s);
}

// The chains of a forcing step that no link of another chain points to: its branches.
std::size_t BranchCount(const Step& s) {
  // A chain is inner when any link of any chain refers to it through `nested`. Out-of-range
  // indices are ignored. The count is the number of chains that are not inner.
  std::vector<bool> inner(s.chains.size(), false);
  for (const Chain& c : s.chains)
    for (const Link& l : c.links)
      if (l.nested >= 0 && l.nested < static_cast<int>(inner.size())) inner[l.nested] = true;
  return static_cast<std::size_t>(std::count(inner.begin(), inner.end(), false));
}

std::string ForcingText(const Step& s, const std::string& name, bool plain) {
  std::string text = name + " : ";
  // The branches come first; the chains behind them (a nested step's) sit inside them.
  const std::size_t branches = BranchCount(s);
  // Takes the first `branches` chains as the branches. This is only correct if the branches are
  // stored before every nested chain in s.chains.
  for (std::size_t k = 0; k < branches; ++k) {
    if (k) text += " ; ";
    const Chain& c = s.chains[k];
    // A plain forcing step writes its first link as the hypothesis and then the rest of the chain
    // with arrows. The other forcing steps use the implication form, with nested chains in
    // brackets.
    text += plain ? "si " + LinkText(c.links[0]) + " : " + ChainText(c, 1) : ImplicationText(s, c);
  }
  return text + " ; donc " + Changes(s);
}

std::string ForcingName(const Step& s) {
  switch (s.technique) {
    // A cell forcing step starts from causes[0]. A unit forcing step names the symbol of its first
    // chain's first link and the step's unit.
    case Tech::CellForcing: return "CHAINES FORCEES depuis " + CellLabel(s.causes[0]);
    case Tech::UnitForcing:
      return "CHAINES FORCEES depuis le " + Sym(s.chains[0].links[0].symbol) + " de la " +
             UnitLabel(s.unit);
    default: break;
  }
  if (s.technique == Tech::Nested) return "CHAINES FORCEES IMBRIQUEES";
  if (s.technique == Tech::NestedPlus) return "CHAINES FORCEES IMBRIQUEES ETENDUES";
  if (s.technique == Tech::Nested2) return "CHAINES FORCEES IMBRIQUEES SUR DEUX NIVEAUX";
  if (s.technique == Tech::NestedCell)
    return "CHAINES FORCEES IMBRIQUEES depuis " + CellLabel(s.chains[0].links[0].cells[0]);
  if (s.technique == Tech::NestedUnit)
    return "CHAINES FORCEES IMBRIQUEES depuis le " + Sym(s.chains[0].links[0].symbol) + " de la " +
           UnitLabel(s.unit);
  // Only dynamic techniques reach this point. The wording is singular for one chain and plural for
  // several, and the extended variant adds ETENDUE(S).
  std::string name = s.chains.size() == 1 ? "CHAINE FORCEE DYNAMIQUE" : "CHAINES FORCEES DYNAMIQUES";
  if (s.technique == Tech::DynamicPlus) name += s.chains.size() == 1 ? " ETENDUE" : " ETENDUES";
  // Two chains that start on the same node with the same symbol are read as the two cases of one
  // candidate, so the candidate's cell is named. Otherwise the step's unit is named if it has one,
  // and then the cell in causes[0] if there are several chains.
  if (s.chains.size() > 1 && s.chains[0].links[0].cells == s.chains[1].links[0].cells &&
      s.chains[0].links[0].symbol == s.chains[1].links[0].symbol)
    return name + " depuis le " + Sym(s.chains[0].links[0].symbol) + " en " +
           CellLabel(s.chains[0].links[0].cells[0]);
  if (s.unit >= 0) return name + " depuis le " + Sym(s.chains[0].links[0].symbol) + " de la " + UnitLabel(s.unit);
  if (s.chains.size() > 1) return name + " depuis " + CellLabel(s.causes[0]);
  return name;
}

// The cascade's sets name a unit's cells by what tells them apart within it: the column along a
// row, the row down a column, the whole name in a region.
std::string CellInUnit(int unit, int cell) {
  // Covers all three unit kinds. The empty return after the switch is only reached for a value
  // outside the enumeration.
  switch (KindOfUnit(unit)) {
    case UnitKind::Row: return Column(cell % 16);
    case UnitKind::Column: return Row(cell / 16);
    case UnitKind::Region: return CellLabel(cell);
  }
  return {};
}

// "C3, C5 et C9" after " en ", as the triples and quadruplets list their cells.
std::string SetCells(const Step& s) {
  std::string out;
  const std::size_t n = s.causes.size();
  for (std::size_t i = 0; i < n; ++i)
    out += (i == 0 ? " en " : i + 1 == n ? " et " : ", ") + CellInUnit(s.unit, s.causes[i]);
  return out;
}

// The cascade's sentences, spellings included, as its log has always written them.
std::string CascadeText(const Step& s) {
  // x is empty when there are no symbols. removal is a value-initialised Candidate when there are
  // no removals.
  const std::string x = s.symbols.empty() ? std::string() : Sym(s.symbols[0]);
  const Candidate removal = s.removals.empty() ? Candidate{} : s.removals[0];
  const std::string removed = Sym(removal.symbol);
  // A step without a unit is phrased as if its unit were a row.
  const UnitKind kind = s.unit >= 0 ? KindOfUnit(s.unit) : UnitKind::Row;
  switch (s.cascade) {
    case kSimpleElimination:
      return "ELIMINATION SIMPLE DE CANDIDAT (" + x + ") en " + CellLabel(s.targets[0]) +
             ", car " + x + " en " + CellLabel(s.causes[0]);
    case kIsolatedCandidates: {
      const int c = s.causes[0];
      std::string line = "CANDIDAT ISOLE : " + x;
      switch (kind) {
        // A row unit names the row and then the column of the cell. A column unit reverses the
        // order, and a region unit names the region and the full cell label.
        case UnitKind::Row: return line + " seul sur la " + Row(c / 16) + " en " + Column(c % 16);
        case UnitKind::Column:
          return line + " seul sur la " + Column(c % 16) + " en " + Row(c / 16);
        case UnitKind::Region:
          return line + " seul en " + RegionName(RegionOf(c)) + " en " + CellLabel(c);
      }
      return line;
    }
    case kNakedPairs:
      return "JUMEAUX " + Symbols(s.symbols) + " en " + UnitLabel(s.unit) + " (" +
             CellInUnit(s.unit, s.causes[0]) + " et " + CellInUnit(s.unit, s.causes[1]) +
             ") : élimination du " + removed + " en " + CellInUnit(s.unit, s.targets[0]);
    case kAlignedPairs: {
      const std::string region = std::to_string(RegionOf(s.causes[0]) + 1);
      const std::string line = UnitLabel(s.unit);
      // A Pointing step names its target by its place within the line. The other aligned form uses
      // the full cell label.
      if (s.technique == Tech::Pointing)
        return "DOUBLON de " + x + " alignés sur la " + line + " et seuls en région " + region +
               " : suppession du " + x + " en " + CellInUnit(s.unit, s.targets[0]);
      return "DOUBLON de " + x + " alignés et seuls sur la " + line + " en région " + region +
             " : suppession du " + x + " en " + CellLabel(s.targets[0]);
    }
    case kHiddenPairs:
      return "JUMEAUX CACHES : " + Symbols(s.symbols) + " en " + UnitLabel(s.unit) + " (" +
             CellInUnit(s.unit, s.causes[0]) + " et " + CellInUnit(s.unit, s.causes[1]) +
             ") : dégraissage...";
    case kNakedTriples:
    case kNakedQuadruplets:
    case kHiddenTriples:
    case kHiddenQuadruplets: {
      // The four cascade kinds share one sentence. hidden and four choose among the opening words,
      // whose case and number also change with the unit's kind for naked quadruplets.
      const bool hidden = s.cascade == kHiddenTriples || s.cascade == kHiddenQuadruplets;
      const bool four = s.cascade == kNakedQuadruplets || s.cascade == kHiddenQuadruplets;
      // The spellings of the opening word and of "suppression" are the log's own.
      std::string line = hidden ? (four ? "QUADRUPLETS CACHES (" : "TRIPLETS CACHES (")
                         : !four ? "TRIPLETS ("
                         : kind == UnitKind::Row    ? "Quadruplets ("
                         : kind == UnitKind::Column ? "QUADRUPLETS ("
                                                    : "QUADRUPLET (";
      line += Symbols(s.symbols) + ") dans la " + UnitLabel(s.unit) + SetCells(s);
      // In a region the removal is written as "élimination" with its full cell label. In a row or
      // column it is written as "suppression" or "suppession", with only the cell's place in the
      // unit.
      if (kind == UnitKind::Region) return line + " : élimination du " + removed + " en " + CellLabel(removal.cell);
      return line + (hidden ? " : suppession du " : " : suppression du ") + removed + " en " +
             CellInUnit(s.unit, removal.cell);
    }
    case kUniquenessRule: {
      const std::string y = Sym(s.symbols[1]);
      const std::string t = CellLabel(s.targets[0]);
      // Needs two symbols, three cells in causes and a target, which is the fourth corner that
      // holds both symbols plus others.
      return "UNICITE DE SOLUTION : nous avons " + x + y + " en " + CellLabel(s.causes[0]) + ", " +
             CellLabel(s.causes[1]) + ", " + CellLabel(s.causes[2]) + ", et la présence de " + x +
             " et " + y + " en " + t + ". Nous pouvons supprimer " + x + " et " + y + " en " + t;
    }
    default: break;
  }
  // Any other cascade value falls back to the plain list of changes.
  return Changes(s);
}

// The sentence as it tells everything: every link of every chain, every change.
std::string FullText(const Step& s) {
  // x is empty when the step has no symbols. The technique-specific texts below still read
  // s.symbols[0] through Sym without that check.
  const std::string x = s.symbols.empty() ? std::string() : Sym(s.symbols[0]);
  switch (s.technique) {
    case Tech::LockedRegion:
      // baseUnits[1] is the line that holds every x of s.unit, and the changes come from the rest
      // of that line.
      return "CANDIDATS ALIGNES : les " + x + " de la " + UnitLabel(s.unit) +
             " sont tous sur la " + UnitLabel(s.baseUnits[1]) + " : " + Changes(s);
    case Tech::LockedLine:
      return "CANDIDATS ALIGNES : les " + x + " de la " + UnitLabel(s.unit) + " sont tous en " +
             UnitLabel(s.baseUnits[1]) + " : " + Changes(s);
    case Tech::Skyscraper: return TwoLinksText(s, "GRATTE-CIEL");
    case Tech::TwoStringKite: return TwoLinksText(s, "CERF-VOLANT");
    case Tech::TurbotFish: return TwoLinksText(s, "TURBOT");
    case Tech::EmptyRectangle: {
      // The last two causes are the two ends of the strong link in baseUnits[2]. Any earlier
      // causes do not appear in the sentence.
      const std::size_t n = s.causes.size();
      return "RECTANGLE VIDE de " + x + " : les " + x + " de la " + UnitLabel(s.unit) +
             " sont sur la " + UnitLabel(s.baseUnits[0]) + " ou la " + UnitLabel(s.baseUnits[1]) +
             " ; le " + x + " de la " + UnitLabel(s.baseUnits[2]) + " est en " +
             CellLabel(s.causes[n - 2]) + " ou " + CellLabel(s.causes[n - 1]) + " : " + Changes(s);
    }
    case Tech::XYWing: return WingText(s, "XY-WING");
    case Tech::XYZWing: return WingText(s, "XYZ-WING");
    case Tech::WXYZWing: return WingText(s, "WXYZ-WING");
    case Tech::WWing: {
      const std::string y = Sym(s.symbols[1]);
      // causes[0] and causes[3] are the two cells that hold both x and y, and causes[1] and
      // causes[2] are the two places of x in baseUnits[0].
      return "W-WING : " + CellLabel(s.causes[0]) + " et " + CellLabel(s.causes[3]) + " ont " + x +
             " et " + y + " ; le " + x + " de la " + UnitLabel(s.baseUnits[0]) + " est en " +
             CellLabel(s.causes[1]) + " ou " + CellLabel(s.causes[2]) + ", donc l'une des deux a le " +
             y + " : " + Changes(s);
    }
    case Tech::NakedSet5:
    case Tech::NakedSet6:
    case Tech::NakedSet7:
    case Tech::NakedSet8: return SetText(s, false);
    case Tech::HiddenSet5:
    case Tech::HiddenSet6:
    case Tech::HiddenSet7:
    case Tech::HiddenSet8: return SetText(s, true);
    case Tech::UniqueRectangle1:
    case Tech::UniqueRectangle2:
    case Tech::UniqueRectangle3:
    case Tech::UniqueRectangle4: {
      // The type is the offset from UniqueRectangle1 plus one, which reads the four types as
      // consecutive techniques. Type 3 adds its extra cells from groups[0], and type 4 adds the
      // strong link in s.unit.
      const int type = static_cast<int>(s.technique) - static_cast<int>(Tech::UniqueRectangle1) + 1;
      std::string text = "RECTANGLE UNIQUE (type " + std::to_string(type) + ") de " + x + " et " +
                         Sym(s.symbols[1]) + " en " + Cells(s.causes);
      if (type == 3) text += ", avec " + Cells(s.groups[0]) + " en " + UnitLabel(s.unit);
      if (type == 4)
        text += " ; le " + x + " de la " + UnitLabel(s.unit) + " est dans l'une des deux cases";
      return text + " ; sans quoi la grille aurait deux solutions : " + Changes(s);
    }
    case Tech::Bug1:
      return "BUG+1 : toutes les cases vides ont deux candidats sauf " + CellLabel(s.causes[0]) +
             " ; sans le " + x + " la grille aurait plusieurs solutions : " + Changes(s);
    case Tech::SimpleColours: return ColourText(s, "COLORIAGE SIMPLE");
    case Tech::MultiColours: return ColourText(s, "COLORIAGE MULTIPLE");
    case Tech::XChain: return ChainStepText(s, "CHAINE X");
    case Tech::XYChain: return ChainStepText(s, "CHAINE XY");
    case Tech::Aic: return ChainStepText(s, "CHAINE ALTERNEE");
    case Tech::GroupedAic: return ChainStepText(s, "CHAINE ALTERNEE GROUPEE");
    case Tech::AlsXz:
      // Needs two groups with one base unit each. x is the symbol linking them, and symbols[1] is
      // the one that one of the two sets must hold.
      return "ALS-XZ : " + Cells(s.groups[0]) + " (" + UnitLabel(s.baseUnits[0]) + ") ; " +
             Cells(s.groups[1]) + " (" + UnitLabel(s.baseUnits[1]) + ") ; liés par le " + x +
             ", l'un des deux ensembles a le " + Sym(s.symbols[1]) + " : " + Changes(s);
    case Tech::CellForcing:
    case Tech::UnitForcing: return ForcingText(s, ForcingName(s), true);
    case Tech::DynamicContradiction:
    case Tech::DynamicDouble:
    case Tech::DynamicCell:
    case Tech::DynamicUnit:
    case Tech::DynamicPlus:
    case Tech::Nested:
    case Tech::NestedPlus:
    case Tech::NestedCell:
    case Tech::NestedUnit:
    case Tech::Nested2: return ForcingText(s, ForcingName(s), false);
    default: break;
  }
  // Every technique from XWing to SashimiFish8 inclusive is treated as a fish, relying on the
  // enumeration order. Techniques without a sentence get only their changes.
  if (s.technique >= Tech::XWing && s.technique <= Tech::SashimiFish8) return FishText(s);
  return Changes(s);
}

// Characters, not bytes: the sentences are in UTF-8.
int Characters(const std::string& text) {
  int n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "≠" takes three bytes but
  // counts as one character, and "é" takes two.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// "1 maillon", "14 maillons".
std::string Count(int n, const std::string& one, const std::string& many) {
  // Only 1 takes the singular, so 0 is written "0 maillons".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool IsContradiction(const Link& l) {
  return l.reason == LinkReason::NoCandidate || l.reason == LinkReason::NoPlace ||
         l.reason == LinkReason::Clash;
}

// A link without why it holds: "C3 L4 = 5", or the contradiction it is.
std::string Fact(const Link& l) {
  // Contradictions keep the full text from LinkText, because they have no "node = symbol" form.
  if (IsContradiction(l)) return LinkText(l);
  return NodeName(l.cells) + (l.on ? " = " : " ≠ ") + Sym(l.symbol);
}

// The changes with only the first `keep` of them named (placements first, then the removals
// by symbol, as Changes writes them), and how many are left: "élimination du 5 en C2 L12, C7
// L14 et 12 autres éliminations".
std::string SomeChanges(const Step& step, std::size_t keep) {
  std::vector<std::string> parts;
  std::size_t named = 0;
  // The comma operator puts the push_back and the increment of named in the same if body. named
  // counts placements and removed cells together.
  for (const Candidate& c : step.placements)
    if (named < keep) parts.push_back("le " + Sym(c.symbol) + " va en " + CellLabel(c.cell)), ++named;
  std::vector<int> order;
  for (const Candidate& r : step.removals)
    if (std::find(order.begin(), order.end(), r.symbol) == order.end()) order.push_back(r.symbol);
  std::string removed;
  for (int s : order) {
    std::string cells;
    for (const Candidate& r : step.removals)
      if (r.symbol == s && named < keep) cells += (cells.empty() ? "" : ", ") + CellLabel(r.cell), ++named;
    if (!cells.empty()) removed += (removed.empty() ? "élimination du " : " ; du ") + Sym(s) + " en " + cells;
  }
  if (!removed.empty()) parts.push_back(removed);
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ; ") + p;
  const std::size_t total = step.placements.size() + step.removals.size();
  // Example: with keep 2 and removals of 5 in cells A, B, C and of 7 in D, named is 2 and left is
  // 2. The result is "élimination du 5 en A, B et 2 autres éliminations".
  const int left = static_cast<int>(total - named);
  if (left <= 0) return out;
  // When a placement is still unnamed, the remaining count mixes both kinds of change and is
  // worded as "changements".
  if (named < step.placements.size()) return out + " et " + Count(left, "autre changement", "autres changements");
  return out + (left == 1 ? " et une autre élimination" : " et " + std::to_string(left) + " autres éliminations");
}

// The changes in at most `room` characters when they can be: all of them, or as many as fit
// before the count of the others (at least one).
std::string ChangesWithin(const Step& step, int room) {
  // Returns the full list unchanged when it fits. room is a count of characters, not bytes.
  std::string all = Changes(step);
  if (Characters(all) <= room) return all;
  const std::size_t total = step.placements.size() + step.removals.size();
  // One named change is always kept, even if it alone is longer than room.
  std::string best = SomeChanges(step, 1);
  // Grows keep until the text no longer fits. It stops before total, because naming every change
  // is the full list, which already failed to fit. Each try rebuilds the text from scratch.
  for (std::size_t keep = 2; keep < total; ++keep) {
    std::string some = SomeChanges(step, keep);
    if (Characters(some) > room) break;
    best = std::move(some);
  }
  return best;
}

std::string SizeText(const ChainTree& tree) {
  // The counts come from SizeOf. A zero count of branches or nested chains is left out, but the
  // link count is always written.
  const TreeSize size = SizeOf(tree);
  std::string text;
  if (size.branches) text = Count(size.branches, "branche", "branches") + ", ";
  text += Count(size.links, "maillon", "maillons");
  if (size.nested) text += ", " + Count(size.nested, "chaîne imbriquée", "chaînes imbriquées");
  return text;
}

// The cases of a forcing step's branches, as the short sentence names them before what each
// leads to.
std::string CasesText(const ChainTree& tree) {
  const std::vector<Link>& cases = tree.premise;
  const std::size_t n = cases.size();
  // Two cases on the same node and symbol, one on and one off, are read as a single candidate that
  // is either true or false.
  if (n == 2 && cases[0].cells == cases[1].cells && cases[0].symbol == cases[1].symbol &&
      cases[0].on != cases[1].on)
    return "que " + NodeName(cases[0].cells) + " ait le " + Sym(cases[0].symbol) + " ou non, on arrive à ";
  const bool allOn = std::all_of(cases.begin(), cases.end(), [](const Link& l) { return l.on; });
  // oneCell and oneSymbol are only true when every case is on. oneCell is tested first, so a
  // single case is always phrased as a candidate.
  const bool oneCell = allOn && std::all_of(cases.begin(), cases.end(),
                                            [&](const Link& l) { return l.cells == cases[0].cells; });
  const bool oneSymbol = allOn && std::all_of(cases.begin(), cases.end(),
                                              [&](const Link& l) { return l.symbol == cases[0].symbol; });
  if (oneCell) {
    std::vector<std::string> symbols;
    for (const Link& l : cases) symbols.push_back(Sym(l.symbol));
    return "chacun des candidats " + Joined(symbols) + " mène à ";
  }
  // Up to four places are named. Beyond that, only their count is given.
  if (oneSymbol && n <= 4) {
    std::vector<std::string> places;
    for (const Link& l : cases) places.push_back(NodeName(l.cells));
    return "chacune des places " + Joined(places) + " mène à ";
  }
  if (oneSymbol) return "chacune des " + std::to_string(n) + " places mène à ";
  return "chacune des " + std::to_string(n) + " branches mène à ";
}

// What a long sentence keeps of a chain: where it starts, where it ends and its size, in front
// of the changes.
std::string ShortBody(const Step& s) {
  // An empty result tells ShortText that there is nothing shorter, and it then keeps the full
  // sentence.
  const std::vector<ChainTree> trees = ChainTrees(s);
  if (trees.empty()) return {};
  const std::string x = s.symbols.empty() ? std::string() : Sym(s.symbols[0]);
  switch (s.technique) {
    case Tech::XChain:
    case Tech::XYChain:
    case Tech::Aic:
    case Tech::GroupedAic: {
      const char* name = s.technique == Tech::XChain    ? "CHAINE X"
                         : s.technique == Tech::XYChain ? "CHAINE XY"
                         : s.technique == Tech::Aic     ? "CHAINE ALTERNEE"
                                                        : "CHAINE ALTERNEE GROUPEE";
      const ChainTree& t = trees[0];
      if (t.links.empty()) return {};
      // The chain starts from its premise when it has one, or else from its first link. The
      // conclusion ties that start to the last link, as in ChainStepText.
      const Link& first = t.premise.empty() ? t.links.front() : t.premise.front();
      const Link& last = t.links.back();
      std::string text = name;
      if (s.technique == Tech::XChain) text += " de " + Sym(first.symbol);
      return text + " : de " + Fact(first) + " à " + Fact(last) + " en " + SizeText(t) + ", donc " +
             NodeName(first.cells) + " = " + Sym(first.symbol) + " ou " + NodeName(last.cells) +
             " = " + Sym(last.symbol) + " : ";
    }
    case Tech::SimpleColours:
    case Tech::MultiColours: {
      std::string text = std::string(s.technique == Tech::SimpleColours ? "COLORIAGE SIMPLE" : "COLORIAGE MULTIPLE") +
                         " de " + x;
      for (std::size_t k = 0; k < trees.size(); ++k)
        text += (k ? " ; autre groupe : " : " : ") +
                Count(static_cast<int>(trees[k].premise.size() + trees[k].links.size()), "case", "cases") +
                " en deux couleurs";
      return text + " : ";
    }
    default: break;
  }
  // Relies on the enumeration order: only CellForcing and the techniques after it get a forcing
  // summary.
  if (s.technique < Tech::CellForcing) return {};
  const ChainTree& t = trees[0];
  std::string text = ForcingName(s) + " : ";
  if (!t.branches.empty()) {
    const ChainTree& b = t.branches[0];
    if (b.links.empty()) return {};
    // With branches, the last link of the first branch stands for the conclusion that all branches
    // reach.
    text += CasesText(t) + Fact(b.links.back());
  } else {
    std::vector<std::string> supposed;
    for (const Link& l : t.premise) supposed.push_back(Fact(l));
    text += "si " + Joined(supposed) + ", ";
    if (t.links.empty()) return {};
    // Without branches, the chain either ends in a contradiction, written in full, or in a result
    // given as a bare fact.
    text += t.end == ChainEnd::Contradiction ? "on aboutit à une contradiction : " + LinkText(t.links.back())
                                             : "on arrive à " + Fact(t.links.back());
  }
  return text + " (" + SizeText(t) + ") ; donc ";
}

// A sentence too long to read: the same with its changes counted past what fits, and for a
// chain its start, end and size instead of every link.
std::string ShortText(const Step& s, const std::string& full) {
  // The shortest changes worth writing: one of them and the count of the others.
  constexpr int kChangesRoom = 70;
  // The full sentences end with this same Changes text. Removing it leaves the body that comes
  // before the changes.
  const std::string changes = Changes(s);
  std::string body;
  if (full.size() > changes.size() && full.ends_with(changes))
    body = full.substr(0, full.size() - changes.size());
  // The body is replaced by the summary when the full sentence does not end with the changes, or
  // when it would leave fewer than kChangesRoom characters for them.
  if (body.empty() || Characters(body) > kLongestSentence - kChangesRoom) {
    std::string shorter = ShortBody(s);
    if (shorter.empty()) return full;
    body = std::move(shorter);
  }
  // The changes get whatever room the body leaves. ChangesWithin still writes one change when that
  // room is short.
  return body + ChangesWithin(s, kLongestSentence - Characters(body));
}
}  // namespace

std::string Describe(const Step& s) {
  // A sentence already stored in the step always takes priority. Cascade sentences come next and
  // are never shortened.
  if (!s.sentence.empty()) return s.sentence;
  if (s.cascade >= 0) return CascadeText(s);
  std::string full = FullText(s);
  // A sentence within kLongestSentence characters is returned whole. Anything longer goes through
  // ShortText.
  if (Characters(full) <= kLongestSentence) return full;
  return ShortText(s, full);
}

namespace {

// A link as the detail writes it on its line: what it says and why it holds.
std::string DetailText(const Link& l) {
  if (IsContradiction(l)) return LinkText(l);
  const std::string x = Sym(l.symbol);
  // The unit appears in the reason only when the link has one (unit >= 0).
  const std::string in = l.unit >= 0 ? " en " + UnitLabel(l.unit) : std::string();
  std::string why;
  switch (l.reason) {
    case LinkReason::Assumed: why = "supposé"; break;
    case LinkReason::SameCell: why = "la case est prise"; break;
    case LinkReason::SameUnit: why = "le " + x + " est pris" + in; break;
    case LinkReason::OnlyInCell: why = "dernier candidat"; break;
    case LinkReason::OnlyInUnit: why = "seule place" + in; break;
    case LinkReason::Locked: why = "les " + x + " de la " + UnitLabel(l.unit) + " sont alignés"; break;
    case LinkReason::Chained: why = "chaîne imbriquée"; break;
    default: break;
  }
  // A reason outside the list leaves `why` empty and no brackets are written.
  return Fact(l) + (why.empty() ? "" : " (" + why + ")");
}

// `proves`: the link a nested chain proves, by the contradiction its opposite leads to.
void TreeLines(const ChainTree& t, int depth, std::vector<TreeLine>& out, const Link* proves = nullptr) {
  // A tree with branches writes a header for each branch with its cases, then the branch's own
  // lines one level deeper. It closes with one shared conclusion.
  if (!t.branches.empty()) {
    for (std::size_t k = 0; k < t.branches.size(); ++k) {
      const ChainTree& b = t.branches[k];
      std::vector<std::string> supposed;
      for (const Link& l : b.premise) supposed.push_back(Fact(l));
      out.push_back({depth, "Branche " + std::to_string(k + 1) + " : si " + Joined(supposed)});
      TreeLines(b, depth + 1, out);
    }
    const ChainTree& first = t.branches.front();
    // The first branch's last link stands for what every branch reaches. If that branch has no
    // links, no conclusion line is written.
    if (!first.links.empty()) out.push_back({depth, "Chaque branche mène à " + Fact(first.links.back()) + "."});
    return;
  }
  if (t.end == ChainEnd::Colours) {
    std::vector<int> colour[2];
    for (const std::vector<Link>* part : {&t.premise, &t.links})
      for (const Link& l : *part) colour[l.on ? 0 : 1].insert(colour[l.on ? 0 : 1].end(), l.cells.begin(), l.cells.end());
    const std::string x = t.premise.empty() ? std::string() : Sym(t.premise.front().symbol);
    out.push_back({depth, "Une couleur : " + Cells(colour[0])});
    out.push_back({depth, "L'autre : " + Cells(colour[1])});
    out.push_back({depth, "L'une des deux couleurs a le " + x + "."});
    return;
  }
  // Numbered as `from` numbers them: the premise first.
  int n = 0;
  // Premise lines and link lines share one counter starting at 1, so the zero-based indices in
  // `from` are shown plus one and match these numbers.
  for (const Link& l : t.premise) out.push_back({depth, std::to_string(++n) + ". " + DetailText(l)});
  for (const Link& l : t.links) {
    std::string line = std::to_string(++n) + ". " + DetailText(l);
    if (!l.from.empty()) {
      std::vector<std::string> from;
      for (int f : l.from) from.push_back(std::to_string(f + 1));
      line += ", d'après " + Joined(from);
    }
    // A nested chain is written right under the link it proves, one level deeper. That link is
    // passed down so the nested chain's contradiction can name it.
    const bool proved = l.nested >= 0 && l.nested < static_cast<int>(t.nested.size());
    out.push_back({depth, line + (proved ? ", car :" : "")});
    if (proved) TreeLines(t.nested[l.nested], depth + 1, out, &l);
  }
  if (t.links.empty()) return;
  const Link& last = t.links.back();
  switch (t.end) {
    case ChainEnd::Either: {
      // Either mirrors the plain chain: its start, taken from the premise when there is one, or
      // else its last link holds.
      const Link& first = t.premise.empty() ? t.links.front() : t.premise.front();
      out.push_back({depth, "Donc " + NodeName(first.cells) + " = " + Sym(first.symbol) + " ou " +
                                NodeName(last.cells) + " = " + Sym(last.symbol) + "."});
      break;
    }
    case ChainEnd::Contradiction:
      // A nested chain concludes the link it was called for. A single hypothesis concludes its
      // opposite: with "C3 L4 = 5" assumed, the line reads "C3 L4 ≠ 5". Several hypotheses only
      // conclude that they cannot all hold.
      if (proves) {
        out.push_back({depth, "Contradiction : donc " + Fact(*proves) + "."});
      } else if (t.premise.size() == 1) {
        Link opposite = t.premise.front();
        opposite.on = !opposite.on;
        out.push_back({depth, "Contradiction : donc " + Fact(opposite) + "."});
      } else {
        out.push_back({depth, "Contradiction : ces hypothèses ne tiennent pas ensemble."});
      }
      break;
    case ChainEnd::Result: out.push_back({depth, "Elle mène à " + Fact(last) + "."}); break;
    default: break;
  }
}

}  // namespace

std::vector<TreeLine> DescribeChains(const Step& step) {
  std::vector<TreeLine> out;
  const std::vector<ChainTree> trees = ChainTrees(step);
  for (std::size_t k = 0; k < trees.size(); ++k) {
    const ChainTree& t = trees[k];
    // Colour trees are headed "Groupe" and all other trees "Chaîne". They are numbered only when
    // the step has several.
    std::string head = t.end == ChainEnd::Colours ? "Groupe" : "Chaîne";
    if (trees.size() > 1) head += ' ' + std::to_string(k + 1);
    out.push_back({0, head + " :"});
    // The tree's own lines start at depth 1, under the header at depth 0.
    TreeLines(t, 1, out);
  }
  return out;
}

void Apply(const Step& step, Position& position) {
  // Applies every placement and then every removal, each in the step's order.
  for (const Candidate& c : step.placements) position.place(c.cell, c.symbol);
  for (const Candidate& c : step.removals) position.remove(c.cell, c.symbol);
}

}  // namespace tavelo
