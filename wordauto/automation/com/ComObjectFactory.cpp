#include "automation/com/ComObjectFactory.h"

#include <objbase.h>

#include "automation/AutomationError.h"
#include "automation/com/ComDispatch.h"

namespace automation::com {

Variant createComObject(std::u16string_view progId) {
  const std::wstring id = wide(progId);
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(id.c_str(), &clsid);
  if (FAILED(hr)) throw AutomationError::creationFailed(static_cast<std::uint32_t>(hr), progId);
  ComPtr<IDispatch> object;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, object.putVoid());
  if (FAILED(hr)) throw AutomationError::creationFailed(static_cast<std::uint32_t>(hr), progId);
  return Variant(std::make_shared<ComDispatch>(std::move(object)));
}

}  // namespace automation::com
