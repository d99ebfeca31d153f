#include "Techniques.h"

namespace tavelo {

// Not built yet: its place in the cascade finds nothing.
bool EliminateNakedPairs(Program& /*p*/) { return false; }

}  // namespace tavelo
