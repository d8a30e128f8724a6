#pragma once
// The text of the failure an action ends in, for tests that compare messages.

#include <string>

#include "base/Failure.h"

namespace testsupport {

template <typename F>
std::u16string failureText(F&& action) {
  try {
    action();
  } catch (const base::Failure& failure) {
    return failure.text();
  }
  return u"(no failure)";
}

}  // namespace testsupport
