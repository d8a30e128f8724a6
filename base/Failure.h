#pragma once
// Every failure the user may see carries its text as UTF-16; what() gives the same text in UTF-8.

#include <exception>
#include <string>

namespace base {

class Failure : public std::exception {
 public:
  explicit Failure(std::u16string text);
  const std::u16string& text() const noexcept { return text_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string text_;
  std::string utf8_;
};

// The text of the exception being handled; call only inside a catch block.
std::u16string describeCurrentException();

}  // namespace base
