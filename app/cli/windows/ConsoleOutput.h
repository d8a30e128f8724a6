#pragma once
// Output to a standard handle of a Windows program. A console is given UTF-16 through
// WriteConsoleW, which shows Chinese whatever the console's code page; a file or a pipe gets
// UTF-8 bytes. Lines end in CR LF.

#include <windows.h>

#include "app/cli/Output.h"

namespace cli {

class ConsoleOutput : public Output {
 public:
  explicit ConsoleOutput(HANDLE handle);

  void write(std::u16string_view text) override;
  bool isTerminal() const override { return console_; }

 private:
  HANDLE handle_;
  bool console_;
};

}  // namespace cli
