#pragma once
// The command line of batchprint-cli.

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

struct CliOptions {
  std::u16string templatePath;
  std::u16string row;
  std::u16string column;
  std::u16string prefix;
  std::string namesFile = "-";  // "-" is standard input
  std::chrono::milliseconds pause{5000};  // after each printed name
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError saying what is wrong.
CliOptions parseCliOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace cli
