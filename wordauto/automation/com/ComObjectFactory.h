#pragma once
// Creation of a COM automation object by ProgID. Kept free of Windows headers, so the core's
// factory can fall back to it without taking them in.

#include <string_view>

#include "automation/Variant.h"

namespace automation::com {

// CLSIDFromProgID, then CoCreateInstance in-process or as a local server, asking for IDispatch.
// Needs COM initialised on the calling thread.
Variant createComObject(std::u16string_view progId);

}  // namespace automation::com
