/*
 * Records each requested sound, in the order the calls take the lock, in one process-wide list
 * that may be used from several threads. MessageBeep and Beep append to it through Record, and
 * readers get a copy or a count.
 */
#include "platform/mfc/Sound.h"

#include <mutex>

#include "platform/mfc/WinUser.h"
#include "platform/os/Clock.h"

namespace tw::mfc {

namespace {

struct SRecorder {
  std::mutex lock;
  std::vector<SSoundCall> calls;
};

SRecorder& Recorder() {
  static auto* recorder = new SRecorder;  // sound threads may outlive statics
  return *recorder;
}

void Record(const SSoundCall& call) {
  SRecorder& recorder = Recorder();
  std::lock_guard<std::mutex> hold(recorder.lock);
  recorder.calls.push_back(call);
}

}  // namespace

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<SSoundCall> RecordedSounds() {
  SRecorder& recorder = Recorder();
  std::lock_guard<std::mutex> hold(recorder.lock);
  return recorder.calls;
}

std::size_t RecordedSoundCount() {
  SRecorder& recorder = Recorder();
  std::lock_guard<std::mutex> hold(recorder.lock);
  return recorder.calls.size();
}

void ClearRecordedSounds() {
  SRecorder& recorder = Recorder();
  std::lock_guard<std::mutex> hold(recorder.lock);
  recorder.calls.clear();
}

}  // namespace tw::mfc

BOOL MessageBeep(UINT type) {
  tw::mfc::SSoundCall call;
  call.type = type;
  tw::mfc::Record(call);
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration) {
  tw::mfc::SSoundCall call;
  call.tone = true;
  call.frequency = frequency;
  call.duration = duration;
  // Recorded before the wait and with the lock released again, so a reader sees the tone while its
  // caller still sleeps.
  tw::mfc::Record(call);
  // The caller's rhythm depends on the tone lasting its time.
  Sleep(duration);
  return TRUE;
}
