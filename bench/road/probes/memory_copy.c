/* Copies a 64 MB buffer into another 20 times: bound by the memory's
 * bandwidth, which all cores share. Prints GB/s. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(void) {
  const size_t n = (size_t)64 << 20;
  char* from = malloc(n);
  char* to = malloc(n);
  if (!from || !to) return 1;
  memset(from, 1, n);
  memset(to, 2, n);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int i = 0; i < 20; i++) {
    memcpy(to, from, n);
    from[i] = to[n - 1 - (size_t)i];
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  printf("%.2f\n", 20.0 * (double)n / seconds / 1e9);
  return to[5] == 7;
}
