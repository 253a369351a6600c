#pragma once
// PortalkAF's upload: the CTD's scans (block by block, each judged and
// written) or the fire log of the auto-fire module (read raw), one file per
// upload or per cast, each with its header lines. The blocks pile up in the
// port's receive buffer while the terminal's upload timer watches their
// count; a block is read when the instrument has fallen silent.
//
// States of UploadTask: 0 a file starts, 1 a block ended, 2 the receive
// buffer passed its threshold and the instrument was halted with XOFF, 3 cancel.
//
// Beyond the old program: a halted block always goes on with XON and is
// judged whole when it ends (the line cut at the halt joins the rest); a
// block that still has bad lines after its third try is written as received
// and counted in the end message; a block the instrument stopped in the
// middle of (no prompt after it) is asked once more and then stops the
// upload, telling the whole scans written; a fire log counts as whole only when the module's closing
// prompt came; every way out of an upload goes through one end (the toolbar
// enabled, the priority normal, the progress window hidden); a file that
// cannot be written stops the upload with a message.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalkaf/main/ScanBlock.h"
#include "platform/utility/CastviewArchive.h"

namespace portalkaf {

class frmMDI;
class CMainCommands;

class CUploadEngine {
 public:
  CUploadEngine(frmMDI& main, CMainCommands& commands);

  void mnuDataUpload_Click();
  void UploadTask(int16_t& state);
  void UploadTask(int16_t&& state) { UploadTask(state); }
  void SendUploadCommand();
  // The upload timer's tick.
  void UploadTimer_Timer();
  // The waiting bytes read into the block under way (the fire log's raw).
  void ProcessData();
  void ProcessAFM(std::string& buffer);
  void PrepareUpload(int32_t& first, int32_t& last);
  bool WriteUploadHeader(bool askName);
  // The header lines of the file under way.
  std::string HeaderText() const;

  // The state, for the progress window and the tests.
  int16_t UploadMethod() const { return uploadMethod_; }
  int32_t UploadStart() const { return uploadStart_; }
  int32_t UploadEnd() const { return uploadEnd_; }
  int32_t CurrentCast() const { return currentCast_; }
  bool CastByCast() const { return castByCast_; }
  int32_t UploadTotal() const { return uploadTotal_; }
  int32_t XmitErrors() const { return xmitErrors_; }
  int32_t TotalScans() const { return totalScans_; }
  int32_t BytesUploaded() const { return bytesUploaded_; }
  bool HighPriority() const { return highPriority_; }
  const std::string& UploadFileName() const { return uploadFileName_; }
  // The files written by the last upload, in order.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  bool FireLogFamily() const;
  void SetNormalPort();
  void StartFile();
  void CompleteBlock(int16_t& state);
  void CompleteFile(int16_t& state);
  void Abort();
  // Writes `text` to the file; false (the upload stopped) when it cannot.
  bool WriteText(const std::string& text);
  // The one end of an upload: the file closed, the module's power off
  // (where it was switched on), the window put back; `message` shown after.
  void EndUpload(const std::string& message, bool powerOff);
  void SetPriority(bool high);
  void ShowProgress();

  frmMDI& main_;
  CMainCommands& commands_;
  int16_t uploadMethod_ = 0;
  int32_t uploadStart_ = 0, uploadEnd_ = 0, currentCast_ = 0;
  bool castByCast_ = false, firstUploadFile_ = false, uploadInProgress_ = false;
  int32_t uploadTotal_ = 0, bytesUploaded_ = 0, lastBufferCount_ = 0;
  int32_t xmitErrors_ = 0, blockRetries_ = 0, shortRetries_ = 0, totalScans_ = 0, plannedScans_ = 0;
  int32_t writtenWithErrors_ = 0, lastScanWritten_ = -1, blockFirst_ = 0;
  std::string uploadCommandText_;
  std::string uploadFileName_, uploadBaseName_, uploadExtension_;
  TWUtility::CCastviewArchive file_;
  CScanBlock block_;
  std::string fireLog_;
  bool highPriority_ = false;
  std::vector<std::string> files_;
  std::array<std::string, 12> answers_{};
  std::vector<std::string> comments_;
};

}  // namespace portalkaf
