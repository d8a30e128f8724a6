#pragma once
// COM on the test's thread for as long as the owner lives: single-threaded, as Word's clients
// have it, unless a test asks for the multithreaded apartment.

#include "wordauto/automation/com/Apartment.h"

namespace wintest {

using ComApartment = automation::com::Apartment;

}  // namespace wintest
