// bench_usb_link: every .cpp of the folder is one group of benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
