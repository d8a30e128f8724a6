#pragma once
// COM for the calling thread while an Apartment lives: a single-threaded apartment, as Word's
// clients have it, unless the multithreaded one is asked for.

#include <objbase.h>

namespace automation::com {

class Apartment {
 public:
  // Fails with the system's text when the thread cannot enter it (another apartment already).
  explicit Apartment(DWORD model = COINIT_APARTMENTTHREADED);
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;
  ~Apartment() { CoUninitialize(); }
};

}  // namespace automation::com
