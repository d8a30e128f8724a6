#pragma once
// A log as a list of lines, and + to build the expected one from its pieces.

#include <string>
#include <vector>

namespace testsupport {
using Lines = std::vector<std::string>;
}  // namespace testsupport

// Outside any namespace, so that every test finds it unqualified.
inline testsupport::Lines operator+(testsupport::Lines a, const testsupport::Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
