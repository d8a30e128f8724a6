#pragma once
// Creation of a COM automation object by ProgID. Kept free of Windows headers, so the core's
// factory can fall back to it without taking them in.

#include <string_view>

#include "wordauto/automation/ObjectFactory.h"

namespace automation::com {

// CLSIDFromProgID, then CoCreateInstance in-process or as a local server, asking for IDispatch.
// Needs COM initialised on the calling thread.
Variant createComObject(std::u16string_view progId);

// The same, telling whether the object is the one the running object table held for the class
// before (compared by COM identity, their IUnknown): the instance the user had running. The
// server may then take the foreground, so that a dialog of its own comes to the front.
StartedApplication startComApplication(std::u16string_view progId);

}  // namespace automation::com
