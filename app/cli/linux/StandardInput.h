#pragma once
// Standard input read to its end, or until a stop is asked for: names typed at a terminal, or
// piped by a program that is still writing, must not hold back Ctrl+C.

#include <atomic>
#include <string>

namespace cli {

// What arrived until the end of input, or until stop; throws base::Failure when reading
// fails.
std::string readStandardInput(const std::atomic<bool>& stop);

}  // namespace cli
