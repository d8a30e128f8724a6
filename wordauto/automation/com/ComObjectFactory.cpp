/*
 * Turns a ProgID into a Variant over a ComDispatch: class lookup, then creation, either of which
 * throws with the ProgID on failure. startComApplication also compares the new object with the one
 * registered as active beforehand.
 */
#include "wordauto/automation/com/ComObjectFactory.h"

#include <objbase.h>
#include <oleauto.h>

#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/com/ComDispatch.h"

namespace automation::com {

namespace {

CLSID classOf(std::u16string_view progId) {
  CLSID clsid;
  const HRESULT hr = CLSIDFromProgID(base::wide(progId).c_str(), &clsid);
  if (FAILED(hr)) throw AutomationError::creationFailed(static_cast<std::uint32_t>(hr), progId);
  return clsid;
}

ComPtr<IDispatch> created(const CLSID& clsid, std::u16string_view progId) {
  ComPtr<IDispatch> object;
  const HRESULT hr =
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, object.putVoid());
  if (FAILED(hr)) throw AutomationError::creationFailed(static_cast<std::uint32_t>(hr), progId);
  return object;
}

// The object's COM identity: the IUnknown every interface of it answers.
ComPtr<IUnknown> identityOf(IUnknown* object) {
  ComPtr<IUnknown> identity;
  if (object) object->QueryInterface(IID_IUnknown, identity.putVoid());
  return identity;
}

}  // namespace

Variant createComObject(std::u16string_view progId) {
  return Variant(std::make_shared<ComDispatch>(created(classOf(progId), progId)));
}

StartedApplication startComApplication(std::u16string_view progId) {
  const CLSID clsid = classOf(progId);
  ComPtr<IUnknown> running;
  // Must come before created(): a server that registers itself while starting would otherwise be
  // taken for one already running. Failure here is no error, only the absence of a registered
  // instance.
  if (FAILED(GetActiveObject(clsid, nullptr, running.put()))) running.reset();
  const ComPtr<IUnknown> before = identityOf(running.get());
  ComPtr<IDispatch> object = created(clsid, progId);
  const ComPtr<IUnknown> ours = identityOf(object.get());
  // Without it Windows keeps a window the server brings up behind ours.
  CoAllowSetForegroundWindow(object.get(), nullptr);
  // Pointers to different interfaces of one object may differ, so the IUnknown pointers are
  // compared. Both references are still held, so equal addresses cannot come from reused memory.
  const bool wasRunning = before && ours && before.get() == ours.get();
  return {Variant(std::make_shared<ComDispatch>(std::move(object))), std::u16string(progId), wasRunning};
}

}  // namespace automation::com
