#pragma once
// A property every input must keep. A broken one says which and aborts: libFuzzer takes that as a
// finding and keeps the input.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz
