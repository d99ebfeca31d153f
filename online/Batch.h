#pragma once
#include <functional>

#include "Online.h"
#include "model/Program.h"
#include "solver/StepRun.h"
#include "view/Keys.h"

namespace tavelo {

// The hidden batch mode: Ctrl+Alt+S on Niveau shows the count field nbAppels; Enter there
// downloads and solves that many grids, one after the other, with no report in between.

// Key-up handler of Niveau.
void NiveauKeyUp(Program& p, int key, ShiftState shift);
// Key handler of nbAppels, for every character key, before the edit takes the key.
void nbAppelsKeyPress(Program& p, Online& o, int key);
// Downloads and solves count grids; stops early when BatchStop is set (a key typed into
// nbAppels, or an impossible grid), or with kMsgBatchNoGrid when a download brought no grid.
// The run pauses after each grid and while a request waits; the window runs it as a long run
// of its own (Enter in nbAppels), the other form at once, `between` running at each pause.
Steps BatchRun(Program& p, Online& o, int count);
void RunBatch(Program& p, Online& o, int count, const std::function<void()>& between = {});

inline constexpr const char* kDefaultBatchCount = "100";
inline constexpr const char* kMsgBatchNoGrid =
    "Aucune grille n'a été téléchargée : la série s'arrête.";

}  // namespace tavelo
