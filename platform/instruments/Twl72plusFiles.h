#pragma once
// The files a simulated TWL 72plus keeps in its memory: an XML file a cast,
// named by the cast's start time, beginning "<TWLDataUploadFile>\r\n", and a
// text log; the GetFiles reply that lists them, the SetFile reply that
// selects one, and the UploadData envelope of a block of the selected file.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tw::instruments {

class CInstrumentReplies;

struct SInstrumentFile {
  std::string name;   // as the instrument gives it ("2024-03-05T140000_1.xml")
  std::string bytes;  // the file's content
  // Faults of this file: its next blocks with a wrong CRC or shorter than
  // asked, and SetFile answered "NONE" that many times.
  uint32_t wrongCrcBlocks = 0;
  uint32_t shortBlocks = 0;
  uint32_t setFileRefusals = 0;
};

// An XML file for each cast of the memory (its samples as hexadecimal
// lines) and one text log, named by the casts' start times from `castStart`.
std::vector<SInstrumentFile> Twl72plusFiles(const CInstrumentReplies& replies, double scanInterval, std::time_t castStart);

// <FileData><files><casts> (one for each cast start date) with one <file
// index='i' name='...' size='n'/> a file (index from 0), CR LF after each element.
std::string GetFilesReply(const std::vector<SInstrumentFile>& files);
// <file index='i'/>, or <file index='NONE'/>.
std::string SetFileReply(int index);
// `count` bytes from `address`: <envelope><bytereq>count</bytereq>, the bytes
// in one CDATA section, <bytesent>, and <crc> (decimal: the CRC-32 register
// without its final inversion over the bytes sent); empty outside the bytes.
// `shortBy` leaves bytes out of the section, `crcFlip` is XORed into the CRC.
std::string FileEnvelope(const std::string& bytes, uint32_t address, uint32_t count, uint32_t shortBy = 0,
                         uint32_t crcFlip = 0);

}  // namespace tw::instruments
