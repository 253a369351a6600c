#pragma once
// The process-wide list of the bottles fired in this cast and its text, as
// the plots label themselves with it ("Bottle \nFiring \nSequence \n", then
// the bottles three to a line).
#include <string>
#include <vector>

namespace CV2004 {

// Empties the list and rebuilds the text.
int ClearBottleFiringSequence();
void AddToBottleFiringSequence(int bottle);
void FormatBottleFiringSequenceText();
// The multi-line text: the heading, three bottles to a line, a closing line end.
std::string GetBottleFiringSequenceText();
// The one-line text: each bottle as "%2d ", without heading or line breaks
// (the remote status carries it).
std::string GetBottleFiringSequenceLine();
std::vector<int> GetBottleFiringSequence();

}  // namespace CV2004
