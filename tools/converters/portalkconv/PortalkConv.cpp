/*
 * Gives the terminal two kinds of entry point: conversion of an upload from file to file, and
 * decoding of a memory block into the caller's buffer. The first kind packs its arguments into
 * options and returns a status, the second returns a text length whose sign tells whether the CRC
 * matched. Both do their work inside one guard that turns exceptions into a failure value.
 */
#include "tools/converters/portalkconv/PortalkConv.h"

#include <climits>
#include <cstring>
#include <string>

#include "tools/converters/portalkconv/BinaryBlocks.h"
#include "tools/converters/portalkconv/UploadConvert.h"

namespace {

using namespace tw::portalkconv;

// No exception may reach the terminal that calls us.
template <class F>
int32_t Guarded(int32_t onFailure, F&& f) {
  try {
    return f();
  } catch (...) {
    return onFailure;
  }
}

int32_t RunUpload(Upload kind, const char* input, const char* output, const UploadOptions& options) {
  if (!input) return kInputNotOpened;
  if (!output) return kOutputNotOpened;
  // An exception during the conversion is reported with the same code as a missing output name.
  return Guarded(kOutputNotOpened,
                 [&] { return ConvertUpload(kind, input, output, options); });
}

// The terminal sizes the block and the text buffer from the record count and
// the format; the count must also keep the text length within the result.
int32_t CopyText(const std::optional<DecodedBlock>& decoded, char* text) {
  if (!decoded) return 0;
  // No terminating zero is written; the caller must go by the length. Two records of format 1 give
  // 86, or -86 with the text still copied when the CRC differs.
  std::memcpy(text, decoded->text.data(), decoded->text.size());
  auto n = static_cast<int32_t>(decoded->text.size());
  return decoded->crcMatches ? n : -n;
}

bool UsableCount(int32_t records) {
  // The longer line sets the limit for either format: 2147483647 / 43 allows 49941480 records. The
  // sign is tested first because a negative count would turn huge in the cast.
  return records > 0 && static_cast<std::size_t>(records) <= INT_MAX / kLineWithPressure;
}

}  // namespace

int32_t Convert83(const char* input, const char* output, int16_t julianWrap, double latitude) {
  UploadOptions options;
  options.julianWrap = julianWrap != 0;
  options.latitude = latitude;
  return RunUpload(Upload::TWL83, input, output, options);
}

int32_t Convert83IM(const char* input, const char* output, int16_t julianWrap, double latitude) {
  UploadOptions options;
  options.julianWrap = julianWrap != 0;
  options.latitude = latitude;
  return RunUpload(Upload::TWL83IM, input, output, options);
}

int32_t Convert81(const char* input, const char* output, int16_t julianWrap,
                  int16_t timeDifference, double deploymentPressure) {
  UploadOptions options;
  options.julianWrap = julianWrap != 0;
  options.timeDifference = timeDifference != 0;
  options.deploymentPressure = deploymentPressure;
  return RunUpload(Upload::TWL81, input, output, options);
}

int32_t Binary83(const uint8_t* block, char* text, int16_t format, int32_t records,
                 int32_t interval, const double coefficients[4]) {
  if (!UsableCount(records) || !block || !text || !coefficients) return 0;
  // No block length is passed in, so it is derived from format and count, and the caller must
  // supply that many readable bytes: 4 + 2 * 5 + 4 = 18 for two records of format 1.
  std::size_t size = BlockSize83(format, static_cast<std::size_t>(records));
  if (size == 0) return 0;
  const double(&c)[4] = *reinterpret_cast<const double(*)[4]>(coefficients);
  return Guarded(0, [&] {
    return CopyText(Decode83({block, size}, format, static_cast<std::size_t>(records), interval, c),
                    text);
  });
}

int32_t Binary83IM(const uint8_t* block, char* text, int16_t format, int32_t records,
                   int32_t /*unused*/, const double coefficients[17]) {
  // The interval goes unused because each record of this instrument carries its own time.
  if (!UsableCount(records) || !block || !text || !coefficients) return 0;
  std::size_t size = BlockSize83IM(format, static_cast<std::size_t>(records));
  if (size == 0) return 0;
  const double(&c)[17] = *reinterpret_cast<const double(*)[17]>(coefficients);
  return Guarded(0, [&] {
    return CopyText(Decode83IM({block, size}, format, static_cast<std::size_t>(records), c), text);
  });
}
