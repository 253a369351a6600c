#pragma once
// CastviewAcq's two outputs: raw scans on standard output, status frames on
// standard error, each a NUL-terminated text and nothing else. Several
// threads send; each text goes out whole, never mixed with another.
#include <mutex>
#include <string>
#include <string_view>

#include "platform/os/Pipe.h"

namespace tw::acq {

class COutputStream {
 public:
  COutputStream(HANDLE handle, bool trickle) : m_hOutput(handle), m_bTrickle(trickle) {}
  // Writes the bytes whole; false once the reader has gone.
  bool Write(std::string_view bytes);

 private:
  std::mutex m_lock;
  HANDLE m_hOutput;
  bool m_bTrickle;  // a few bytes at a time with pauses, as a slow writer does
};

class CAcqOutput {
 public:
  CAcqOutput(HANDLE scans, HANDLE statuses, bool trickle) : m_scans(scans, trickle), m_statuses(statuses, trickle) {}
  // The scan text, its line end and a NUL.
  bool SendScan(std::string_view scan);
  bool SendStatus(unsigned id, std::string_view payload);
  COutputStream& Scans() { return m_scans; }
  COutputStream& Statuses() { return m_statuses; }

 private:
  COutputStream m_scans;
  COutputStream m_statuses;
};

}  // namespace tw::acq
