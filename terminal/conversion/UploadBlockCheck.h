#pragma once
// The check of an uploaded data file's blocks before anything is converted:
// the frame's closing tags are there, each TWLDataUpload block starts where
// the one before ended, holds digits for exactly its Bytes bytes, and its
// DataCRC is the CRC of those digits (a hexadecimal upload) or of the bytes
// they encode (a binary upload). A file that fails is not converted; the
// failure names the block's address and what is wrong with it.
#include <cstdint>
#include <string>

#include "terminal/conversion/CRC.h"
#include "terminal/conversion/UploadFileScanner.h"

namespace TWTerminal {

class CUploadBlockCheck : private CUploadFileScanner {
 public:
  // 1 when the file passes; else 0 with GetFailure telling why.
  int Check(const std::string& path);

  const std::string& GetFailure() const { return m_strFailure; }
  // What the blocks hold, after a check that passed.
  int GetNumberOfBlocks() const { return m_nBlocks; }
  long long GetFirstAddress() const { return m_nFirstAddress; }
  long long GetTotalBytes() const { return m_nTotalBytes; }

 private:
  enum EChild { NO_CHILD, CHILD_BYTES, CHILD_DATA, CHILD_DATACRC, CHILD_OTHER };

  int OnStartTag(const std::string& name, const std::string& attributes) override;
  int OnEndTag(const std::string& name) override;
  int OnText(const char* text, std::size_t size) override;
  int OnEndOfFile(bool inTag) override;
  int EndOfBlock();
  int Fail(const std::string& what);
  int FailBlock(const std::string& what);

  std::string m_strFailure;
  bool m_bInRoot = false, m_bRootClosed = false;
  bool m_bInRawData = false, m_bRawDataClosed = false;
  bool m_bInBlock = false;
  EChild m_child = NO_CHILD;
  long long m_nBlockAddress = 0;
  bool m_bHasAddress = false;
  std::string m_strBytes, m_strDataCRC;
  bool m_bHasBytes = false, m_bHasDataCRC = false;
  long long m_nDigits = 0;
  int m_nPendingNibble = -1;
  CCRC m_digitCRC, m_byteCRC;
  int m_nBlocks = 0;
  long long m_nFirstAddress = 0, m_nNextAddress = 0, m_nTotalBytes = 0;
};

}  // namespace TWTerminal
