#pragma once
// The exports of PortalkConv, bound by name at run time (dlsym): C linkage,
// 8-bit text paths, 16-bit integers where the terminal passes them.
#include <cstdint>

#define PORTALKCONV_EXPORT extern "C" __attribute__((visibility("default")))

// Recorder uploads (.asc text) to .cnv files. Results: the number of data
// lines written, or -1 (input cannot be opened), -2 (output cannot be
// opened), -3 (no start line after the header), -4 (no data line).
PORTALKCONV_EXPORT int32_t Convert83(const char* input, const char* output, int16_t julianWrap,
                                     double latitude);
PORTALKCONV_EXPORT int32_t Convert83IM(const char* input, const char* output, int16_t julianWrap,
                                       double latitude);
PORTALKCONV_EXPORT int32_t Convert81(const char* input, const char* output, int16_t julianWrap,
                                     int16_t timeDifference, double deploymentPressure);

// Binary memory blocks to the text lines the instrument prints, appended to
// `text` without a terminating NUL. The block holds the records of `format`
// for `records` records (after a 4-byte start time for Binary83 formats 0 and
// 1) and then its CRC-32; `text` takes 33 characters a record without
// pressure and 43 with it. Result: the number of characters written, negated
// when the CRC-32 differs; 0 and nothing written when `records` is 0 or less,
// the format is unknown, or the text would not fit an int.
PORTALKCONV_EXPORT int32_t Binary83(const uint8_t* block, char* text, int16_t format,
                                    int32_t records, int32_t interval,
                                    const double coefficients[4]);
PORTALKCONV_EXPORT int32_t Binary83IM(const uint8_t* block, char* text, int16_t format,
                                      int32_t records, int32_t unused,
                                      const double coefficients[17]);
