/* One chain of dependent multiplies: bound by the multiplier's latency, it
 * leaves most of a core idle, so a busy neighbour on the same physical core
 * does not slow it. Prints its seconds. */
#include <stdio.h>
#include <time.h>

int main(void) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  unsigned long y = 1;
  for (unsigned long i = 0; i < 400000000UL; i++) {
    y = y * 6364136223846793005UL + 1442695040888963407UL;
    __asm__ volatile("" : "+r"(y));
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  printf("%.3f\n", (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9);
  return y == 0;  /* never: keeps the loop from being optimised away */
}
