#pragma once
// What batchprint-cli does on every platform once its start-up has prepared the platform: the
// options, the names, the exit code and what the user is told.

#include <atomic>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "Output.h"

namespace cli {

constexpr int kDone = 0;
constexpr int kFailed = 1;     // the failure's message is on standard error
constexpr int kBadUsage = 2;   // the reason and the usage are on standard error
constexpr int kStopped = 130;  // Ctrl+C: the run stopped after the current name

// The options, or nothing when they are wrong: the reason and the usage are then written to err.
std::optional<CliOptions> optionsOrUsage(const std::vector<std::string>& args, Output& err);

// The names file given on the command line (UTF-8, a leading byte-order mark dropped), read
// from in ("-" names in); fails with a message naming the file when it cannot be read.
std::u16string readNames(const std::string& file, std::istream& in);

// Runs run and turns how it ended into the exit code, telling the user on err what failed or
// that the run was stopped.
int exitCodeOf(const std::function<void()>& run, const std::atomic<bool>& stopped, Output& err);

}  // namespace cli
