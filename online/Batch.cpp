#include "Batch.h"

#include <string>

#include "Download.h"
#include "Proxy.h"
#include "board/BoardView.h"
#include "board/LongRun.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"

namespace tavelo {

void NiveauKeyUp(Program& p, int key, ShiftState shift) {
  if (key != Key::S || !shift.ctrl || !shift.alt) return;
  p.screen.setVisible(Ctl::nbAppels, true);
  p.screen.setFocus(Ctl::nbAppels);
  p.state.BatchStop = true;  // armed: Enter starts a run
  p.screen.setText(Ctl::nbAppels, kDefaultBatchCount);
}

void nbAppelsKeyPress(Program& p, Online& o, int key) {
  // While a run works, every key (a second Enter too) only asks it to stop: a run is never
  // started inside another.
  if (key == Key::Enter && p.state.BatchStop && !o.batchRunning) {
    p.state.BatchStop = false;
    StartLongRun(p, BatchRun(p, o, ReadInteger(p.screen.text(Ctl::nbAppels))));
  } else {
    // During a run: stop after the current grid. Outside: arm the next Enter.
    p.state.BatchStop = true;
  }
  if (ReadInteger(p.screen.text(Ctl::nbAppels)) == 0) p.screen.setText(Ctl::nbAppels, "0");
}

void RunBatch(Program& p, Online& o, int count, const std::function<void()>& between) {
  RunToEnd(BatchRun(p, o, count), between);
}

Steps BatchRun(Program& p, Online& o, int count) {
  // A run (or a download) that is already under way goes on alone.
  if (o.batchRunning || o.downloading) co_return false;
  o.batchRunning = true;
  Screen& ui = p.screen;
  p.state.ShowSolveReport = false;
  ui.setBusyCursor(Ctl::Panel1, true);
  int i = 0;
  for (; i < count; ++i) {
    ui.setText(Ctl::nbAppels, std::to_string(count - i));
    // Without a new grid the board holds the last one (or the player's): nothing to solve.
    if (!co_await DownloadRun(p, o)) {
      if (!LongRunsEnding(p)) ui.showMessage(kMsgBatchNoGrid);  // not as the window closes
      break;
    }
    SolveToEnd(p);
    DrawBoard(p, true);
    co_yield WaitHere{};  // keys typed into nbAppels arrive here
    if (p.state.BatchStop) break;
  }
  ui.setText(Ctl::nbAppels, std::to_string(count - i));
  ui.setBusyCursor(Ctl::Panel1, false);
  p.state.ShowSolveReport = true;
  p.state.BatchStop = false;
  ui.setVisible(Ctl::nbAppels, false);
  o.batchRunning = false;
  co_return true;
}

}  // namespace tavelo
