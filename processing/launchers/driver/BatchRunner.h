#pragma once
// The batch runner: a batch file of module lines and command lines run one
// after the other, with its resume record in the Batch section of
// StepdeckSuite.ini. LaunchUnitize is the same runner with a few differences.
#include <string>
#include <vector>

namespace Stepdeck {

enum class BatchVariant { StepdeckBatch, LaunchUnitize };

// Exit codes of the batch programs.
inline constexpr int kBatchCompleted = 0;  // every line ran
inline constexpr int kBatchStopped = 1;    // a line failed (a command with a non-zero status), or the user stopped or cancelled
inline constexpr int kBatchUnusable = 2;   // no batch file, or it cannot be opened

inline constexpr size_t kMaxBatchLine = 1023;

// Replaces each %1..%9 by its command-line word. On a module line a word with
// blanks is put in double quotes, so it stays one switch value; on a command
// line it is quoted for the shell, so it stays one word there. False with the
// error message text (without the line) on a bad or missing parameter.
bool SubstituteParameters(const std::string& line, const std::vector<std::string>& words,
                          bool forShell, std::string& out, std::string& error);
// Appends " /<word without '#'>" for each word that begins with '#'.
std::string AppendHashParameters(const std::string& line, const std::vector<std::string>& words);

// Runs the program: `words` are its arguments (word 0 the batch file, 1..9
// the parameters %1..%9). Returns the exit code.
int RunBatchProgram(std::vector<std::string> words, BatchVariant variant);

}  // namespace Stepdeck
