#include "Techniques.h"

namespace tavelo {

// Not built yet: their places in the cascade find nothing.
bool EliminateHiddenTriples(Program& /*p*/) { return false; }
bool EliminateHiddenQuadruplets(Program& /*p*/) { return false; }

}  // namespace tavelo
