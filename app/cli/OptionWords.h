#pragma once
// How a command line's words make options: "--row=2", or "--row" followed by "2"; a flag such as
// "--help" takes no value. Shared by batchprint-cli and the benchmarks.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string name;
  std::string value;  // empty for a flag
};

// The option at args[i], moving i past it and its value. Throws UsageError when a flag is given a
// value or an option lacks one.
Option nextOption(const std::vector<std::string>& args, std::size_t& i, const std::vector<std::string_view>& flags);

}  // namespace cli
