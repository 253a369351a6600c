/* Eight independent chains of adds and exclusive ors: it keeps a core's
 * integer units busy, as the road's field reading and writing do, so it
 * slows when another thread shares the physical core. Prints its seconds. */
#include <stdio.h>
#include <time.h>

int main(void) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  unsigned long x0 = 1, x1 = 2, x2 = 3, x3 = 4, x4 = 5, x5 = 6, x6 = 7, x7 = 8;
  for (unsigned long i = 0; i < 300000000UL; i++) {
    x0 += i; x1 ^= i; x2 += x0; x3 ^= x1; x4 += 3; x5 ^= x4; x6 += x5; x7 ^= x6;
    __asm__ volatile("" : "+r"(x0), "+r"(x1), "+r"(x2), "+r"(x3), "+r"(x4), "+r"(x5), "+r"(x6), "+r"(x7));
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  printf("%.3f\n", (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9);
  return x0 + x1 + x2 + x3 + x4 + x5 + x6 + x7 == 0;  /* never: keeps the loop */
}
