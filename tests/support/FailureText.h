#pragma once
// The text of the failure an action ends in, for tests that compare messages.

#include <string>

#include "automation/Failure.h"

namespace testsupport {

template <typename F>
std::u16string failureText(F&& action) {
  try {
    action();
  } catch (const automation::Failure& failure) {
    return failure.text();
  }
  return u"(no failure)";
}

}  // namespace testsupport
