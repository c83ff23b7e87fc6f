// One log line to the console (standard output sent to /dev/null) and the session log file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "VxLog.h"

static void BM_LogLineConsoleAndFile(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vxlog_bench";
  std::filesystem::create_directories(folder);
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  OpenSessionLog(folder.string());
  std::int64_t i = 0;
  for (auto _ : state) {
    print_("Checking frag" + std::to_string(++i) + "_1.tfd", "LIBRARY");
  }
  CloseSessionLog();
  std::fclose(stdout);
  stdout = saved;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogLineConsoleAndFile)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
