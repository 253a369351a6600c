#pragma once
// Line and hexadecimal text helpers of the utility library.
#include <cstdio>

// Reads the next line into the buffer (at most size - 1 characters, so a
// longer line arrives in pieces) and removes its line feed; a carriage
// return before it stays. The buffer, or null at the end of the file.
char* TWLfgets(char* buffer, int size, FILE* file);

namespace TWUtility {

// `count` bytes as 2 x count upper-case hexadecimal digits and a terminator
// (the text needs 2 x count + 1 characters).
void BinToHex(const unsigned char* bytes, int count, char* text);

}  // namespace TWUtility
