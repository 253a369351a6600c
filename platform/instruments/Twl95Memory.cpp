#include "platform/instruments/Twl95Memory.h"

namespace tw::instruments {

namespace {

void Put(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutSample(std::vector<uint8_t>& bytes, const STwl95Counts& c) {
  Put(bytes, c.thermistor, 2);
  Put(bytes, c.hfp, 4);
  Put(bytes, c.lfp, 2);
  Put(bytes, c.hfpt, 4);
  Put(bytes, c.lfpt, 2);
}

// A page's bytes after its first 8 (number and time, which differ by page).
std::vector<uint8_t> PageBody(const STwl95Counts& counts) {
  std::vector<uint8_t> bytes;
  PutSample(bytes, counts);
  bytes.resize(bytes.size() + 16, 0);
  for (int i = 0; i < 33; ++i) PutSample(bytes, counts);
  bytes.resize(CTwl95MemoryImage::kPageBytes - 8, 0);
  return bytes;
}

}  // namespace

CTwl95MemoryImage::CTwl95MemoryImage(uint32_t pages, const STwl95Counts& pressure, const STwl95Counts& reference)
    : m_pages(pages), m_pressurePage(PageBody(pressure)), m_referencePage(PageBody(reference)) {}

uint8_t CTwl95MemoryImage::ByteAt(uint32_t address) const {
  const uint32_t page = address / kPageBytes;
  const uint32_t offset = address % kPageBytes;
  if (offset < 4) return static_cast<uint8_t>(page * kSamplesPerPage >> (8 * offset));
  // A page a minute apart from the one before (34 samples of the reference's second).
  if (offset < 8) return static_cast<uint8_t>(page * 60u * kSamplesPerPage >> (8 * (offset - 4)));
  return (IsReferencePage(page) ? m_referencePage : m_pressurePage)[offset - 8];
}

const char* Twl95CalibrationCoefficients() {
  return "<CalibrationCoefficients>\r\n<FRA0>4000000</FRA0>\r\n<FRA1>0.5</FRA1>\r\n<FRA2>0</FRA2>\r\n<FRA3>0</FRA3>\r\n"
         "<pu0>5.8</pu0>\r\n<py1>-3900</py1>\r\n<py2>-10000</py2>\r\n<py3>0</py3>\r\n<pc1>-22000</pc1>\r\n"
         "<pc2>-1.5</pc2>\r\n<pc3>40</pc3>\r\n<pd1>0.03</pd1>\r\n<pd2>0</pd2>\r\n<pt1>28</pt1>\r\n<pt2>0.8</pt2>\r\n"
         "<pt3>21</pt3>\r\n<pt4>0</pt4>\r\n<poffset>-0.25</poffset>\r\n<prange>1000</prange>\r\n"
         "</CalibrationCoefficients>\r\n";
}

}  // namespace tw::instruments
