// The techniques' fast implementations against plain literal ones.
//
// A solve runs the cascade and the guess stage as the driver does, with every step shown and
// released at once. At every call of one of the eight techniques, the same call is made on a
// second program holding the same grid, with the literal version; both must return the same
// result, write the same lines, colour the same cells while they wait, and leave the same grid.
// The solve then goes on with the fast program's grid. Finally the solve's lines and grid must
// be those of the driver's own GoClick, so that what was compared is what the program does.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <sstream>

#include "board/BoardView.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "solver/Techniques.h"
#include "tests/solver/LiteralTechniques.h"
#include "tests/solver/TechniqueFixture.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::ShownStep;
using testing::TestProgram;

struct Literal {
  const char* name;
  bool (*run)(Program&);
};

// The literal versions, indexed as the driver's table; the first two are not compared.
const Literal kLiterals[kTechniqueCount] = {
    {"EliminateSimple", nullptr},
    {"FindIsolatedCandidates", nullptr},
    {"EliminateNakedPairs", literal::EliminateNakedPairs},
    {"EliminateAlignedPairs", literal::EliminateAlignedPairs},
    {"EliminateHiddenPairs", literal::EliminateHiddenPairs},
    {"EliminateNakedTriples", literal::EliminateNakedTriples},
    {"EliminateHiddenTriples", literal::EliminateHiddenTriples},
    {"ApplyUniquenessRule", literal::ApplyUniquenessRule},
    {"EliminateNakedQuadruplets", literal::EliminateNakedQuadruplets},
    {"EliminateHiddenQuadruplets", literal::EliminateHiddenQuadruplets},
};

// A program in step-by-step mode with every box ticked, whose waits are recorded and released
// at once.
struct Recorded {
  TestProgram t;
  std::vector<ShownStep> steps;
  // After the grid is loaded (loading selects direct solving).
  void stepByStep() {
    t.selectStepByStep();
    Button1Click(t.p);
    t.screen.onWait = [this] {
      ShownStep s;
      s.line = t.screen.log.empty() ? std::string() : t.screen.log.back();
      for (int i = 0; i < kCells; ++i) {
        if (t.screen.cell(i).background() == clYellow) s.yellow.push_back(i);
        if (t.screen.cell(i).background() == clAqua) s.aqua.push_back(i);
      }
      steps.push_back(s);
      SuivantClick(t.p);
    };
  }
};

std::string Describe(const Cell& c) {
  std::ostringstream o;
  o << "value '" << (c.value ? c.value : '.') << "' count " << c.candidateCount << " string \""
    << c.candidateString.str() << "\" list \"" << std::string(c.candidates.data(), 16) << "\"";
  return o.str();
}

class LockStep {
 public:
  Recorded a;  // the fast program: the solve goes on with its grid
  Recorded b;  // the literal program, set to a's state before every compared call
  std::string grid;
  int calls = 0;
  bool diverged = false;
  // Per technique: calls, and calls that made progress.
  static inline std::array<int, 10> callsOf{}, progressOf{};

  // Runs technique k on both programs and compares; returns the fast result.
  bool run(int k) {
    Program& pa = a.t.p;
    Program& pb = b.t.p;
    copyState();
    const std::size_t logA = a.t.screen.log.size(), logB = b.t.screen.log.size();
    const std::size_t stepsA = a.steps.size(), stepsB = b.steps.size();
    const bool fast = Follow(pa, kTechniques[k].run(SolvingOf(pa)));
    const bool literal = kLiterals[k].run(pb);
    ++calls;
    ++callsOf[k];
    progressOf[k] += fast;
    if (diverged) return fast;
    const std::string where = grid + ", call " + std::to_string(calls) + " of " + kLiterals[k].name;
    auto fail = [&](const std::string& what) {
      diverged = true;
      ADD_FAILURE() << where << ": " << what;
    };
    if (fast != literal) fail("result " + std::to_string(fast) + " vs " + std::to_string(literal));
    const std::vector<std::string> linesA(a.t.screen.log.begin() + logA, a.t.screen.log.end());
    const std::vector<std::string> linesB(b.t.screen.log.begin() + logB, b.t.screen.log.end());
    if (!diverged && linesA != linesB) {
      std::string first;
      for (std::size_t i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
        const std::string la = i < linesA.size() ? linesA[i] : "(none)";
        const std::string lb = i < linesB.size() ? linesB[i] : "(none)";
        if (la != lb) {
          first = "line " + std::to_string(i) + ": fast \"" + la + "\" literal \"" + lb + "\"";
          break;
        }
      }
      fail(first);
    }
    if (!diverged) {
      for (std::size_t i = 0; i < a.steps.size() - stepsA && !diverged; ++i) {
        const ShownStep& sa = a.steps[stepsA + i];
        const ShownStep& sb = b.steps[stepsB + i];
        if (sa.yellow != sb.yellow || sa.aqua != sb.aqua)
          fail("colours of step \"" + sa.line + "\" differ");
      }
    }
    for (int i = 0; i < kCells && !diverged; ++i) {
      const Cell& ca = pa.grand.WorkGrid[i];
      const Cell& cb = pb.grand.WorkGrid[i];
      if (ca.value != cb.value || ca.candidateCount != cb.candidateCount ||
          !(ca.candidateString == cb.candidateString) || ca.candidates != cb.candidates)
        fail("cell " + std::to_string(i) + ": fast " + Describe(ca) + ", literal " + Describe(cb));
      else if (a.t.screen.cell(i).text() != b.t.screen.cell(i).text())
        fail("view text of cell " + std::to_string(i));
    }
    const State &sa = pa.state, &sb = pb.state;
    if (!diverged && (sa.GridComplete != sb.GridComplete || sa.StopSearch != sb.StopSearch ||
                      sa.TechniquesUsed != sb.TechniquesUsed || sa.HoldStep != sb.HoldStep))
      fail("flags differ");
    return fast;
  }

 private:
  void copyState() {
    Program& pa = a.t.p;
    Program& pb = b.t.p;
    for (int i = 0; i < kCells; ++i) {
      const Cell& from = pa.grand.WorkGrid[i];
      Cell& to = pb.grand.WorkGrid[i];
      to.value = from.value;
      to.candidates = from.candidates;
      to.candidateCount = from.candidateCount;
      to.candidateString = from.candidateString;
      pb.grand.ThirdGrid[i].value = pa.grand.ThirdGrid[i].value;
      ShowText(pb, i, TextOf(pa, i));
      Paint(pb, i, pa.look[i]);
    }
    pb.state = pa.state;
  }
};

// The lock step whose solve is under way: the cascade calls plain functions.
LockStep* current = nullptr;

// The cascade's table, each technique's run followed to its end there and then (its steps
// shown and released), and the eight compared techniques run on both programs.
template <int K>
Steps Mirrored(const Solving&) {
  return Steps::Done(current->run(K));
}
template <int K>
Steps Followed(const Solving& solving) {
  return Steps::Done(Follow(current->a.t.p, kTechniques[K].run(solving)));
}

TechniqueTable MirroredTable() {
  TechniqueTable table = kTechniques;
  table[kSimpleElimination].run = Followed<kSimpleElimination>;
  table[kIsolatedCandidates].run = Followed<kIsolatedCandidates>;
  table[kNakedPairs].run = Mirrored<kNakedPairs>;
  table[kAlignedPairs].run = Mirrored<kAlignedPairs>;
  table[kHiddenPairs].run = Mirrored<kHiddenPairs>;
  table[kNakedTriples].run = Mirrored<kNakedTriples>;
  table[kHiddenTriples].run = Mirrored<kHiddenTriples>;
  table[kUniquenessRule].run = Mirrored<kUniquenessRule>;
  table[kNakedQuadruplets].run = Mirrored<kNakedQuadruplets>;
  table[kHiddenQuadruplets].run = Mirrored<kHiddenQuadruplets>;
  return table;
}

// The driver's cascade on the fast program.
bool Cascade(LockStep& ls) {
  static const TechniqueTable table = MirroredTable();
  current = &ls;
  return RunTechniquesToEnd(SolvingOf(ls.a.t.p), CurrentLimit(ls.a.t.p), table);
}

bool SoundGrid(const Program& p) { return IsGridConsistent(p) && AreValuesConsistent(p); }

void PlaceGuess(Cell& c, char guess) {
  c.value = guess;
  c.candidateString.assign(guess);
  c.candidates[0] = guess;
  c.candidateCount = 1;
}

// The driver's solve on the solving tab, step by step: cascade, then one guess at a time.
void Solve(LockStep& ls, int maxTries) {
  Program& p = ls.a.t.p;
  State& s = p.state;
  s.StopSearch = false;
  ResetCandidates(p);
  const bool solved = Cascade(ls);
  if (!SoundGrid(p) || solved) {
    if (solved) DrawBoard(p, true);
    return;
  }
  SaveSnapshot(p);
  DrawBoard(p, true);
  s.StepModeOn = false;
  Grid& work = Work(p);
  int tries = 0;
  for (int k = 1; k <= 15; ++k) {
    for (int i = 0; i < kCells; ++i) {
      Cell& c = work[i];
      if (c.candidateCount < k || c.candidateCount == 1) continue;
      if (++tries > maxTries || ls.diverged) return;
      const char guess = c.candidates[k - 1];
      PlaceGuess(c, guess);
      if (Cascade(ls) && SoundGrid(p)) {
        RestoreSnapshot(p);
        Cascade(ls);
        s.StepModeOn = true;
        DrawBoard(p, true);
        p.screen.appendLog("Je propose le " + std::string(1, guess) + " en C" +
                           std::to_string(c.column + 1) + " L" + std::to_string(c.row + 1));
        while (s.HoldStep) ls.a.t.screen.onWait();
        s.HoldStep = true;
        PlaceGuess(work[i], guess);
        Cascade(ls);
        DrawBoard(p, true);
        return;
      }
      RestoreSnapshot(p);
      Cascade(ls);
    }
  }
}

// The driver's own solve of the same grid.
std::pair<std::vector<std::string>, std::string> DriverSolve(const std::string& line) {
  TestProgram t;
  t.load(line);
  t.selectStepByStep();
  Button1Click(t.p);
  t.answerSuiteAtOnce();
  Go(t.p);
  return {t.screen.log, t.grid()};
}

void Compare(const std::string& name, const std::string& line, int maxTries = 1000) {
  SCOPED_TRACE(name);
  LockStep ls;
  ls.grid = name;
  ls.a.t.load(line);
  ls.a.stepByStep();
  ls.b.stepByStep();
  Solve(ls, maxTries);
  if (ls.diverged || maxTries < 1000) return;
  const auto [log, grid] = DriverSolve(line);
  EXPECT_EQ(ls.a.t.screen.log, log) << "the mirrored solve is not the driver's";
  EXPECT_EQ(ls.a.t.grid(), grid) << "the mirrored solve is not the driver's";
}

// Which techniques the comparisons reached, so that a change of grids cannot leave one of them
// untried unnoticed.
class FastVersusLiteral : public ::testing::Test {
 protected:
  void SetUp() override {
    LockStep::callsOf.fill(0);
    LockStep::progressOf.fill(0);
  }
  void expectEveryTechniqueMadeProgress() {
    for (int k = kNakedPairs; k <= kHiddenQuadruplets; ++k) {
      std::cout << "  " << kLiterals[k].name << ": " << LockStep::callsOf[k] << " calls, "
                << LockStep::progressOf[k] << " with progress\n";
      EXPECT_GT(LockStep::progressOf[k], 0) << kLiterals[k].name;
    }
  }
};

TEST_F(FastVersusLiteral, GridsTheCascadeFinishes) {
  // Down to 110 givens the cascade finishes most grids by itself, some with the uniqueness rule
  // or triples; the others go on to guess.
  for (const char* file : {"own-givens110.txt", "own-givens115.txt"}) {
    const auto lines = testing::OwnGrids(file);
    for (std::size_t i = 0; i < lines.size(); ++i)
      Compare(std::string(file) + ":" + std::to_string(i), lines[i]);
  }
}

TEST_F(FastVersusLiteral, GridsThroughTheGuessStage) {
  // Every try of the guess stage runs the cascade from another stuck state: the hardest
  // techniques get many different grids here, each technique a few dozen with progress.
  const auto hundred = testing::OwnGrids("own-givens100.txt");
  for (int i : {2, 4, 6, 7, 8, 9}) Compare("own-givens100.txt:" + std::to_string(i), hundred[i]);
  expectEveryTechniqueMadeProgress();
}

TEST_F(FastVersusLiteral, MinimalGridsFirstTries) {
  const auto minimal = testing::OwnGrids("own-givens0.txt");
  for (int i : {0, 1, 2, 3}) Compare("own-givens0.txt:" + std::to_string(i), minimal[i], 40);
  expectEveryTechniqueMadeProgress();
}

TEST_F(FastVersusLiteral, PublicCorpusWhenPresent) {
  const std::string dir = testing::PublicCorpusDir();
  if (dir.empty()) GTEST_SKIP() << "no public corpus beside the checkout";
  for (const char* file : {"janko-advanced.txt", "janko-extreme.txt", "goomii-advanced.txt",
                           "goomii-extreme.txt", "goomii-unreasonable.txt",
                           "minimal-extreme.txt", "minimal-unreasonable.txt"}) {
    const auto lines = testing::ReadLines(dir + "/" + file);
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i)
      Compare(std::string(file) + ":" + std::to_string(i), lines[i], 60);
  }
}

}  // namespace
}  // namespace tavelo
