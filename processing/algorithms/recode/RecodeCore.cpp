#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/calc/Messages.h"
#include "processing/algorithms/frame/AlgorithmFrame.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/OutputFile.h"
#include "processing/algorithms/frame/ScanLineReader.h"
#include "processing/algorithms/recode/RecodeData.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

enum class EFileType { kMissing, kAscii, kBinary };

// The input's data format, from its "# file_type = " line.
EFileType ReadFileType(CScanLineReader& input) {
  std::vector<char> line(1024);
  std::size_t length = 0;
  while (input.GetLine(line.data(), line.size(), length)) {
    if (std::strncmp(line.data(), "# file_type", 11) != 0) continue;
    char word[32] = {};
    if (std::sscanf(line.data(), "# file_type = %31s", word) == 1 && std::strcmp(word, "binary") == 0)
      return EFileType::kBinary;
    return EFileType::kAscii;
  }
  return EFileType::kMissing;
}

bool Fail(const char* message, const std::string& subject) {
  TWUtility::CDiagnostics::Log((message + subject).c_str(), TWUtility::CDiagnostics::LOG_ERRORS);
  DisplayErrorText(message, subject.c_str());
  return false;
}

// An input already in the target format goes to the output as it is, so
// that the output the caller expects exists.
bool CopyUnchanged(CScanLineReader& input, const SRecodeData& record) {
  COutputFile output;
  if (!output.Open(record.m_strOutputPath, record.m_strInputPath, "cnv")) {
    if (output.IsInPlace()) return Fail("Error, ", "failed to get temporary file name.");
    return Fail("Error, can't open ", record.m_strOutputPath);
  }
  if (output.IsInPlace()) {  // the file is its own copy
    output.Abandon();
    return true;
  }
  if (!input.Seek(0)) return Fail("Error, can't read ", record.m_strInputPath);
  std::vector<char> block(1 << 20);
  for (;;) {
    const std::size_t got = input.Read(block.data(), block.size());
    if (got > 0 && std::fwrite(block.data(), 1, got, output.Get()) != got) {
      output.Abandon();
      return Fail("Error, can't write ", record.m_strOutputPath);
    }
    if (got < block.size()) break;
  }
  if (input.Failed()) {
    output.Abandon();
    return Fail("Error, can't read ", record.m_strInputPath);
  }
  if (!output.Commit()) return Fail("Error, can't write ", record.m_strOutputPath);
  return true;
}

class CRecodeStep : public CCnvStep {
 public:
  explicit CRecodeStep(bool binary) : m_bBinary(binary) {}

  // The scans change their format only: no lines of this step, the
  // input's counts and spans kept, no flag column needed.
  const char* ModuleWord() const override { return ""; }
  const char* Version() const override { return ""; }
  bool KeepsCountsAndSpans() const override { return true; }
  bool Prepare(CCnvPass&) override { return true; }

  bool WriteFileType(CCnvPass& pass, const std::string&) override {
    pass.SetOutputBinary(m_bBinary);
    return pass.WriteHeaderLine(m_bBinary ? "# file_type = binary" : "# file_type = ascii");
  }

  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    while (pass.ReadScan(scan.data())) {
      if (!pass.WriteScan(scan.data(), false)) return false;
      if (pass.AfterScan()) break;
    }
    return true;
  }

 private:
  bool m_bBinary;
};

}  // namespace

int DoRecode(SRecodeData* record) {
  if (record == nullptr) return 0;
  // The input is looked at first: without a file type nothing is written,
  // and in the target format already it is copied as it is.
  EFileType type;
  {
    CScanLineReader input;
    const bool opened = input.Open(record->m_strInputPath);
    type = opened ? ReadFileType(input) : EFileType::kMissing;
    const bool binary =
        record->m_nTarget == 0 ? false : record->m_nTarget == 1 ? true : type != EFileType::kBinary;
    if (!opened || type == EFileType::kMissing || binary == (type == EFileType::kBinary)) {
      AssignMsgWnd(record->m_hProgressWnd);
      SendProgressRange(*record);
      if (!opened) return Fail("Error, can't open ", record->m_strInputPath);
      if (type == EFileType::kMissing) return Fail("Error, can't find # file type in header", "");
      return CopyUnchanged(input, *record) ? 1 : 0;
    }
  }
  CRecodeStep step(type == EFileType::kAscii);
  return RunCnvPass(*record, step);
}
