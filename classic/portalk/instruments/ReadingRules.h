#pragma once
// The reading rules of the older instruments' status and header parsers:
// positions count from 1 and are held in 16 bits, searches compare
// characters exactly, a value runs from its first position up to a
// delimiter, and whole numbers are converted with their width's range. A
// rule that cannot be followed (no delimiter after a value, a position past
// 32,767, a text that is no number) throws classic::CRuntimeError, which the
// parser turns into its failure result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace portalk::reading {

// The position (from 1) of the first `what` at or after `start`; 0 for none.
std::size_t Find(const std::string& text, const std::string& what, std::size_t start = 1);
// The text from `start` up to, not including, the first `delimiter` at or
// after it. Fails when no delimiter follows or its position passes 32,767.
std::string UpTo(const std::string& text, std::size_t start, const std::string& delimiter);
// The position just after the first `key` (its own position plus its
// length); where the text does not hold it, as if it stood at position 0.
std::size_t After(const std::string& text, const std::string& key);
// `start` moved past the spaces that stand there.
std::size_t SkipSpaces(const std::string& text, std::size_t start);
// The version's first position: after the first "V " (or "V", else 1).
std::size_t VersionStart(const std::string& text);
// The leading number of a text: spaces, tabs and line feeds skipped wherever
// they stand, then a sign, digits and at most one decimal point; 0 without a
// digit. It never fails.
double LeadingNumber(const std::string& text);
// Whole numbers of their width (blanks around them allowed, a fraction
// rounded to even); fail for any other text, the empty one included.
int16_t Whole16(const std::string& text);
int32_t Whole32(const std::string& text);
// A position held in 16 bits: fails past 32,767.
std::size_t Position16(std::size_t position);
// The first value's text to the end of the line as a number of the
// firmware version ("3.1a" is 3.1, 0 when it does not begin with one).
double VersionNumber(const std::string& version);
// The fields of a reply split at its commas (none for an empty reply).
std::vector<std::string> Fields(const std::string& reply);
// Every `what` in `text` replaced by `with`.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);
// `digits` digits with leading zeros, a negative value keeping its sign ("-09").
std::string Id(int16_t id, int digits = 2);

}  // namespace portalk::reading
