#pragma once
// print_bench's command line, read as batchprint-cli reads its own: named options, each value
// after a space or "=", and a usage error for anything else.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct BenchOptions {
  enum class Mode { perName, firstCopy, longRun, pdfRun, showUsage };
  Mode mode = Mode::perName;
  std::filesystem::path templatePath;  // empty for the example certificate
  int rounds = 0;                      // per name, or first-copy rounds; 0 for the mode's own
  int names = 0;                       // of a long run or a PDF run; 0 for the mode's own
  int badges = 0;                      // of a long run's badges; 0 for its own
};

// Throws cli::UsageError saying what is wrong.
BenchOptions parseBenchOptions(const std::vector<std::string>& args);

extern const char* const kBenchUsage;

}  // namespace bench
