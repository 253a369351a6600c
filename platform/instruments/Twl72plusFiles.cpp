/*
 * Turns the casts of a simulated memory into a list of files and words the replies that list them,
 * select one and send a block of it. The position in the vector is the index the program sees:
 * GetFilesReply numbers the files by it, so the list must keep its order between the listing and
 * the selection. File names begin with the cast's start time, and both the log's name and the
 * grouping by date cut that text at fixed lengths.
 */
#include "platform/instruments/Twl72plusFiles.h"

#include <cstdio>
#include <map>

#include "platform/instruments/InstrumentReplies.h"

namespace tw::instruments {

namespace {

// A name as an attribute value (the quote and the markup characters as entities).
std::string Attribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      // A double quote passes unchanged, because the attributes here stand between single quotes.
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<SInstrumentFile> Twl72plusFiles(const CInstrumentReplies& replies, double scanInterval,
                                            std::time_t castStart) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const CMemoryImage& memory = replies.Memory();
  // A sample length of zero would be divided by below; with 1 each byte counts as a sample.
  const uint32_t length = memory.SampleLength() ? memory.SampleLength() : 1;
  std::vector<SInstrumentFile> files;
  std::string log;
  int cast = 0;
  for (const SProfileExtent& extent : memory.Profiles()) {
    ++cast;
    // The whole samples before the cast, times the interval, give its start: address 500 with 10
    // bytes a sample and 0.5 s is 50 samples, 25 s after castStart. Parts of a second are dropped.
    const std::time_t start = castStart + static_cast<std::time_t>((extent.address / length) * scanInterval);
    SInstrumentFile file;
    // The cast number keeps names apart when two casts start within the same second.
    file.name = FormatTime("%Y-%m-%dT%H%M%S", start) + "_" + std::to_string(cast) + ".xml";
    file.bytes = "<TWLDataUploadFile>\r\n<Cast number='" + std::to_string(cast) + "' start='" +
                 FormatTime("%Y-%m-%dT%H:%M:%S", start) + "'>\r\n<Samples>";
    for (uint32_t i = 0; i < extent.length; ++i) {
      // A line break comes before each run of 32 bytes (64 digits), the first included, so the
      // digits never share a line with the Samples tag.
      if (i % 32 == 0) file.bytes += "\r\n";
      const uint8_t byte = memory.ByteAt(extent.address + i);
      file.bytes.push_back(kDigits[byte >> 4]);
      file.bytes.push_back(kDigits[byte & 0x0F]);
    }
    file.bytes += "\r\n</Samples>\r\n</Cast>\r\n</TWLDataUploadFile>\r\n";
    files.push_back(file);
    log += "cast " + std::to_string(cast) + " started " + FormatTime("%d %b %Y %H:%M:%S", start) + ", " +
           std::to_string(extent.length / length) + " samples\r\n";
  }
  if (!files.empty()) {
    SInstrumentFile text;
    // The first 17 characters are the start time, as in "2024-03-05T140000". The log takes that of
    // the last cast and stands last in the list; without casts there is no log.
    text.name = files.back().name.substr(0, 17) + "_log.txt";
    text.bytes = log;
    files.push_back(text);
  }
  return files;
}

std::string GetFilesReply(const std::vector<SInstrumentFile>& files) {
  // One casts element for each date, in the order the dates first come.
  std::vector<std::string> dates;
  // The map would give the dates sorted, so the vector beside it keeps the order of their first
  // coming.
  std::map<std::string, std::string> entries;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string date = files[i].name.substr(0, 10);
    // This must be asked before the line below, whose operator[] creates the entry.
    if (!entries.count(date)) dates.push_back(date);
    entries[date] += "<file index='" + std::to_string(i) + "' name='" + Attribute(files[i].name) + "' size='" +
                     std::to_string(files[i].bytes.size()) + "'/>\r\n";
  }
  std::string reply = "<FileData>\r\n<files>\r\n";
  for (const std::string& date : dates) reply += "<casts>\r\n" + entries[date] + "</casts>\r\n";
  return reply + "</files>\r\n</FileData>\r\n";
}

std::string SetFileReply(int index) {
  return "<file index='" + (index < 0 ? std::string("NONE") : std::to_string(index)) + "'/>\r\n";
}

std::string FileEnvelope(const std::string& bytes, uint32_t address, uint32_t count, uint32_t shortBy,
                         uint32_t crcFlip) {
  // Testing the address first keeps the subtraction from wrapping, and subtracting avoids a sum
  // that could overflow. Of 100 bytes, address 90 allows a count of 10, but 20 gives the empty
  // string.
  if (count == 0 || address > bytes.size() || count > bytes.size() - address) return "";
  // Unsigned, so a shortBy of count or more is caught before it could wrap; 100 shortened by 4
  // sends 96.
  const uint32_t sent = shortBy >= count ? 0 : count - shortBy;
  const std::string block = bytes.substr(address, sent);
  // The CRC is taken over the shortened block, so a short block still carries a CRC that fits its
  // bytes unless crcFlip is other than 0.
  return "<envelope><bytereq>" + std::to_string(count) + "</bytereq><![CDATA[" + block + "]]><bytesent>" +
         std::to_string(count) + "</bytesent><crc>" + std::to_string(UploadBlockCrc(block) ^ crcFlip) +
         "</crc></envelope>\r\n";
}

}  // namespace tw::instruments
