#pragma once
// Where the program's text goes: standard output or standard error, each a terminal, a console,
// a file or a pipe. Each platform writes it in its own way.

#include <string_view>

namespace cli {

class Output {
 public:
  virtual ~Output() = default;
  // text ends its lines with "\n"; it is shown at once.
  virtual void write(std::u16string_view text) = 0;
  // A terminal or console, where a person is watching.
  virtual bool isTerminal() const = 0;
};

}  // namespace cli
