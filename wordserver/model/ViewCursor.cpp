#include "wordserver/model/ViewCursor.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

#include "wordserver/model/ModelObject.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;

Reference<css::text::XTextViewCursor> viewCursor(const OpenDocument& document) {
  Reference<css::frame::XModel> model(requireOpen(document), UNO_QUERY);
  Reference<css::text::XTextViewCursorSupplier> supplier(model.is() ? model->getCurrentController() : nullptr,
                                                         UNO_QUERY);
  if (!supplier.is())
    throw AutomationError::serverException(u"文档没有窗口，无法取得插入点", status::word::kNoDocument);
  return supplier->getViewCursor();
}

ViewCursorVisit::ViewCursorVisit(const OpenDocument& document)
    : cursor_(viewCursor(document)), start_(cursor_->getStart()), end_(cursor_->getEnd()) {}

// A selection made backwards comes back forwards: the office tells no direction.
ViewCursorVisit::~ViewCursorVisit() {
  try {
    cursor_->gotoRange(start_, false);
    cursor_->gotoRange(end_, true);
  } catch (...) {
    // The office has gone or the text with it; the next request says so.
  }
}

}  // namespace wordserver
