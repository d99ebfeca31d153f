#pragma once
#include "model/Program.h"

// Plain reference versions of the eight techniques: texts, loops over every combination, no
// masks and no pruning, written to be read next to the rules rather than to be fast. The tests
// run them beside the program's own versions and demand the same lines, the same grids and the
// same results.
namespace tavelo::literal {

bool EliminateNakedPairs(Program& p);
bool EliminateAlignedPairs(Program& p);
bool EliminateHiddenPairs(Program& p);
bool EliminateNakedTriples(Program& p);
bool EliminateHiddenTriples(Program& p);
bool ApplyUniquenessRule(Program& p);
bool EliminateNakedQuadruplets(Program& p);
bool EliminateHiddenQuadruplets(Program& p);

}  // namespace tavelo::literal
