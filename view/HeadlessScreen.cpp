/*
 * Answers the screen's dialogs from the scripted queues in order, using one answer per question,
 * and records what was shown. Each ask pops the front of its own queue; an empty queue means No
 * for a question and a cancelled dialog otherwise.
 */
#include "HeadlessScreen.h"

#include <cstdio>
#include <cstdlib>

namespace tavelo {

HeadlessScreen::HeadlessScreen() {
  // Every control starts in its design state, as the real window does before any handler runs.
  for (int i = 0; i < kControlCount; ++i) controls_[i] = DesignState(static_cast<Ctl>(i));
}

void HeadlessScreen::showMessage(std::string_view text) {
  messages.emplace_back(text);
  if (onMessage) onMessage(text);
}

bool HeadlessScreen::askYesNo(std::string_view text, std::string_view /*caption*/) {
  messages.emplace_back(text);
  // The hook runs before the answer is taken, so it can still push the answer this question will
  // get.
  if (onMessage) onMessage(text);
  if (yesNoAnswers.empty()) return false;
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessScreen::askOpenFileName(std::string_view /*filter*/) {
  if (openAnswers.empty()) return std::nullopt;
  auto answer = openAnswers.front();
  openAnswers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessScreen::askSaveFileName(std::string_view /*filter*/) {
  if (saveAnswers.empty()) return std::nullopt;
  auto answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

std::optional<int> HeadlessScreen::askChoice(std::string_view /*title*/, std::string_view prompt,
                                             const std::vector<std::string>& items) {
  // The record is kept even when no answer is scripted: the prompt first, then the items.
  choices.emplace_back(1, std::string(prompt));
  choices.back().insert(choices.back().end(), items.begin(), items.end());
  if (choiceAnswers.empty()) return std::nullopt;
  const auto answer = choiceAnswers.front();
  choiceAnswers.pop_front();
  return answer;
}

void HeadlessScreen::processEvents() {
  ++processEventsCount;
  if (onProcessEvents) onProcessEvents();
}


}  // namespace tavelo
