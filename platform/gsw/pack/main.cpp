// Packs the gzipped text atlas for the processes that read it (see
// PackedAtlasPath): run by the build over the atlas it puts beside the
// programs.
//
//   tw_pack_gsw_atlas <gzipped atlas> <packed atlas>
#include <cstdio>
#include <string>

#include "platform/gsw/SaarAtlas.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <gzipped atlas> <packed atlas>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!tw::gsw::PackAtlas(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "%s: %s cannot be packed: %s\n", argv[0], argv[1], error.c_str());
    return 1;
  }
  return 0;
}
