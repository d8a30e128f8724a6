#pragma once
// COM on the test's thread for as long as the owner lives: single-threaded, as the window has it,
// unless a test asks for the multithreaded apartment.

#include <objbase.h>

#include <stdexcept>

namespace wintest {

class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) {
    if (FAILED(CoInitializeEx(nullptr, model))) throw std::runtime_error("CoInitializeEx failed");
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() { CoUninitialize(); }
};

}  // namespace wintest
