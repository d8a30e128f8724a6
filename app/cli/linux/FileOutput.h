#pragma once
// Output to a C stream, in UTF-8, flushed at once.

#include <unistd.h>

#include <cstdio>

#include "app/cli/Output.h"
#include "base/Utf.h"

namespace cli {

class FileOutput : public Output {
 public:
  explicit FileOutput(std::FILE* file) : file_(file) {}

  void write(std::u16string_view text) override {
    const std::string bytes = base::toUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
  }
  bool isTerminal() const override { return isatty(fileno(file_)); }

 private:
  std::FILE* file_;
};

}  // namespace cli
