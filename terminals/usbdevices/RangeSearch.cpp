/*
 * Turns a raw memory page into its header numbers and a sample count, then tells where a target
 * time or sample number lies against that page. A search can read a page, parse it, compare and
 * pick the next half, bounded by the last page and the iteration limit computed here; no state is
 * kept between calls.
 */
#include "terminals/usbdevices/RangeSearch.h"

#include <cmath>

namespace usbDevices {

namespace {

int32_t Word(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(value);
}

}  // namespace

bool ParsePage(const std::string& bytes, PageInfoForBinarySearch* page) {
  if (bytes.size() < static_cast<std::size_t>(kPageHeaderBytes)) return false;
  page->sampleInterval = Word(bytes, 0);
  page->logicalPage = Word(bytes, 4);
  page->firstSample = Word(bytes, 8);
  page->firstTime = Word(bytes, 16);
  page->count = 0;
  for (std::size_t at = kPageHeaderBytes; at + 4 <= bytes.size(); at += 4)
    if (Word(bytes, at) > 0) ++page->count;
  return true;
}

int ComparePage(bool byTime, const PageInfoForBinarySearch& page, int target) {
  if (byTime) {
    if (target < page.firstTime) return PAGE_TARGET_BEFORE;
    if (page.sampleInterval > kLongestSampleInterval) return PAGE_BAD;
    // The sums are widened to 64 bits so that a late first time cannot overflow an int. With
    // interval 0, first time 100 and 5 samples, the end is 100 + 5 / 2 = 102.
    const long long end = page.sampleInterval > 0
                              ? static_cast<long long>(page.firstTime) + static_cast<long long>(page.sampleInterval) * page.count
                              : static_cast<long long>(page.firstTime) + page.count / 2;
    return target >= end ? PAGE_TARGET_BEHIND : PAGE_TARGET_INSIDE;
  }
  if (target < page.firstSample) return PAGE_TARGET_BEFORE;
  return static_cast<long long>(target) >= static_cast<long long>(page.firstSample) + page.count ? PAGE_TARGET_BEHIND
                                                                                                  : PAGE_TARGET_INSIDE;
}

// 1030 bytes leave a remainder of 6 and give page 1; 1031 bytes give page 2.
int LastPageOf(int bytes) { return bytes / kPageBytes - 1 + (bytes % kPageBytes > 6 ? 1 : 0); }

int SearchIterationsFor(int bytes) { return static_cast<int>(std::ceil(std::log2(static_cast<double>(bytes)))) + 1; }

}  // namespace usbDevices
