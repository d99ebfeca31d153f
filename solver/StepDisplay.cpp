/*
 * Decides whether a technique's step is shown, which happens only when all three conditions hold.
 */
#include "StepDisplay.h"

namespace tavelo {

bool StepWanted(const Program& p, Ctl box) {
  // The && stops early, so the check box is read only while step display is on.
  return p.state.StepDisplayOn && p.screen.checked(box) && p.state.StepModeOn;
}

}  // namespace tavelo
