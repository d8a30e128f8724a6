#include "automation/AutomationError.h"

namespace automation {

// Away from Windows there is no system message table; these are the few statuses the layer
// raises itself, in the words Windows uses for them.
std::u16string systemMessage(std::uint32_t code) {
  switch (code) {
    case status::kInvalidClassString: return u"Invalid class string";
    case status::kUnknownName: return u"Unknown name";
    case status::kTypeMismatch: return u"Type mismatch";
    case status::kParamNotFound: return u"Parameter not found";
    case status::kException: return u"Exception occurred";
    case 0x80020003: return u"Member not found";
    case 0x8002000F: return u"Parameter not optional";
    default: return {};
  }
}

}  // namespace automation
