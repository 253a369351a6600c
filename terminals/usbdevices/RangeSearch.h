#pragma once
// The arithmetic of the TWL 97's address-range search: its 512-byte memory
// pages, each a header of 32-bit little-endian numbers (sample interval,
// logical page, number of the first sample, a word not used, time of the
// first sample in seconds since 2000) and sample words (those above 0 as
// signed numbers count), and how a page compares with a target time or
// sample number.
#include <cstdint>
#include <string>

namespace usbDevices {

inline constexpr int kPageBytes = 512;
inline constexpr int kPageHeaderBytes = 20;
// An interval longer than nine hours marks a page that cannot be the logger's.
inline constexpr int kLongestSampleInterval = 32400;

struct PageInfoForBinarySearch {
  int sampleInterval = 0;  // seconds; 0 or less: two samples a second
  int logicalPage = 0;
  int firstSample = 0;
  int firstTime = 0;
  int count = 0;
  short result = 5;  // the comparison of the search that read it (5 until compared)
  int low = 0, high = 0;
};

enum EPageComparison { PAGE_TARGET_BEFORE = 1, PAGE_TARGET_INSIDE = 2, PAGE_TARGET_BEHIND = 3, PAGE_BAD = 4 };

// False when fewer than the header's 20 bytes came.
bool ParsePage(const std::string& bytes, PageInfoForBinarySearch* page);
// The page's end: first time + interval x count, or + count / 2 at two a
// second (by time); first sample + count (by sample number).
int ComparePage(bool byTime, const PageInfoForBinarySearch& page, int target);
// The last page of a memory of `bytes` (a remainder of 6 bytes or fewer
// makes no page), and the iterations a search over it may take
// (ceiling of log2 of the bytes, plus 1). Both need a memory of at least
// one page.
int LastPageOf(int bytes);
int SearchIterationsFor(int bytes);

}  // namespace usbDevices
