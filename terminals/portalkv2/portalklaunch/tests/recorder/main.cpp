// Stands for a program the launcher starts (placed in its folder under that
// program's name): appends its arguments, each after a blank, as one line to
// "<its path>.args" and its process identifier to "<its path>.pid", then ends
// at once when "<its path>.quick" exists, else
// when "<its path>.stop" appears or its record goes (the test's folder
// removed), and after two minutes at the latest, so that a test that failed
// leaves nothing running for long.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  std::string line;
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  line += "\n";
  if (std::FILE* out = std::fopen((self + ".args").c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
  }
  if (std::FILE* out = std::fopen((self + ".pid").c_str(), "wb")) {
    std::fprintf(out, "%d\n", static_cast<int>(::getpid()));
    std::fclose(out);
  }
  if (Exists(self + ".quick")) return 0;
  for (int waited = 0; waited < 120000 && !Exists(self + ".stop") && Exists(self + ".args"); waited += 5)
    ::usleep(5000);
  return 0;
}
