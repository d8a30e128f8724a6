#pragma once
// What a client calls the print job it is about to start, for a server that titles its jobs
// itself: the Linux stand-in names its PDF files and CUPS jobs after it. Word titles jobs after
// the document and never asks. One title for the whole process, set around the print call.

#include <string>

namespace automation {

// Sets the title for as long as it lives; the one before comes back afterwards.
class JobTitle {
 public:
  explicit JobTitle(std::u16string title);
  ~JobTitle();
  JobTitle(const JobTitle&) = delete;
  JobTitle& operator=(const JobTitle&) = delete;

 private:
  std::u16string previous_;
};

// Empty when no client has named the job; read on whichever thread serves the call.
std::u16string currentJobTitle();

}  // namespace automation
