#pragma once
// The converted-data stream to a serial port: one line per output scan and,
// in XML form, the settings document at the start of each cast, whole and
// before the first line.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "castview/outputs/SerialWriter.h"
#include "castview/outputs/Textexport.h"

namespace CV2004 {

// The message the data provider shows when the port cannot be opened.
inline constexpr int kSerialOutputPortFailure = 61325;

class CTextexportSerialPort : public CTextexport {
 public:
  CTextexportSerialPort();
  ~CTextexportSerialPort() override;

  using CTextexport::FinalConstruct;
  // Ends a send that waits for room, then stops the queue thread.
  void StopThread();

  // 0 without settings or when the port cannot be opened, else 1.
  int DoOpenPort();
  // Ends a send in progress, then closes the port.
  void DoClosePort();
  // The hub's whole text-output record; with `reopen` 0 (the hub
  // re-initialising calculations) only the variables are rebuilt.
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings, BOOL reopen);
  // The data provider clears it when playback starts, so that its first
  // scan is kept.
  void ClearSkipCount();

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override;
  void EndOfCast() override;

  // 1; the document goes out on a thread of its own.
  int SendSettings();
  int StartThreadToSendSettings();
  // Sends the settings document; 0.
  virtual int ThreadFunctionPublishSettings();

  // The port of the settings held (0 for COM1), for the message shown when
  // it cannot be opened.
  int GetPortNumber() const;
  bool IsPortOpen() const { return m_writer.IsOpen() != 0; }
  // Lines dropped in this cast because the port had no room for them on a
  // thread that must not wait.
  long GetDroppedLines() const { return m_nDroppedLines.load(); }

 private:
  // Sets the abort flag and wakes a scan line waiting for the document.
  void Abort();
  void JoinSender();
  // Writes one line on the wire, waiting for room only when `mayWait`.
  // Called with the lock held.
  void SendLine(const std::string& line, bool mayWait);
  // The port went away or refused: nothing more this cast, said once.
  void NoteFailure();
  // The line from a thread that must never wait (the hub hands records
  // over directly during playback).
  void SendWithoutWaiting(CProcessedData* data);

  CSuperComOut m_writer;
  std::thread m_sender;
  SSerialPortConfig m_lastPortSettings;
  std::atomic<int> m_nSkipCount{0};
  CSerialPortOutputData* m_pSerialSettings = nullptr;
  // Guards opening and closing the port and everything written on it.
  std::mutex m_lock;
  std::condition_variable m_documentDone;
  // The cast's settings document is still to go out; scan lines wait.
  std::atomic<bool> m_bDocumentPending{false};
  // The cast's settings document has not yet gone out whole.
  std::atomic<bool> m_bDocumentOwed{false};
  // The port failed in this cast: nothing more is written until the next.
  std::atomic<bool> m_bLineLost{false};
  std::atomic<long> m_nDroppedLines{0};
  // The hub hands this cast's records over directly (playback).
  std::atomic<bool> m_bHandedOver{false};
};

}  // namespace CV2004
