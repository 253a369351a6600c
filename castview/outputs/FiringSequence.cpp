/*
 * Keeps the list of fired bottles and two texts built from it, all under one mutex. Adding a
 * bottle changes only the list; the texts stay as they were until FormatBottleFiringSequenceText
 * runs, so a caller adds first and formats afterwards. The getters return copies, which stay valid
 * once the lock is released.
 */
#include "castview/outputs/FiringSequence.h"

#include <cstdio>
#include <mutex>

namespace CV2004 {

namespace {

// The text is at most 255 characters long.
constexpr std::size_t kMaxText = 255;

struct SFiringSequence {
  std::mutex lock;  // the bottle-fire thread adds, the plots read
  std::vector<int> bottles;
  std::string text;
  std::string line;
};

SFiringSequence& Sequence() {
  static SFiringSequence sequence;
  return sequence;
}

// The caller must hold the lock; taking it here again would deadlock, as std::mutex is not
// recursive.
void Format(SFiringSequence& s) {
  std::string text = "Bottle \nFiring \nSequence \n";
  std::string line;
  for (std::size_t i = 0; i < s.bottles.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d ", s.bottles[i]);
    text += number;
    line += number;
    if (i % 3 == 2) text += "\n";
  }
  // The heading and each full row already end the line, so only a partial row, such as four
  // bottles leave, needs this.
  if (text.back() != '\n') text += "\n";
  s.text = text.substr(0, kMaxText);
  // Numbers below 100 take three characters each, so 85 bottles fit.
  s.line = line.substr(0, kMaxText);
}

}  // namespace

int ClearBottleFiringSequence() {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  s.bottles.clear();
  Format(s);
  return 1;
}

void AddToBottleFiringSequence(int bottle) {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  s.bottles.push_back(bottle);
}

void FormatBottleFiringSequenceText() {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  Format(s);
}

std::string GetBottleFiringSequenceText() {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.text;
}

std::string GetBottleFiringSequenceLine() {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.line;
}

std::vector<int> GetBottleFiringSequence() {
  SFiringSequence& s = Sequence();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.bottles;
}

}  // namespace CV2004
