/*
 * Enters the apartment or throws; after a throw the destructor never runs, so no unmatched
 * CoUninitialize follows.
 */
#include "wordauto/automation/com/Apartment.h"

#include "wordauto/automation/AutomationError.h"

namespace automation::com {

Apartment::Apartment(DWORD model) {
  const HRESULT hr = CoInitializeEx(nullptr, model);
  if (FAILED(hr)) {
    throw base::Failure(u"无法初始化 COM：" + AutomationError::failedStatus(static_cast<std::uint32_t>(hr)).text());
  }
}

}  // namespace automation::com
