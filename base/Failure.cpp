#include "base/Failure.h"

#include "base/Utf.h"

namespace base {

Failure::Failure(std::u16string text) : text_(std::move(text)), utf8_(toUtf8(text_)) {}

std::u16string describeCurrentException() {
  try {
    throw;
  } catch (const Failure& failure) {
    return failure.text();
  } catch (const std::exception& e) {
    return fromUtf8(e.what());
  } catch (...) {
    return u"未知错误";
  }
}

}  // namespace base
