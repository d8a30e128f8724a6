#pragma once
// Word's selection lives in the office's view cursor: a hidden document has a controller and a
// layout too, so lines and pages are the ones the printed page shows.

#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>

#include "wordserver/model/WordSession.h"

namespace wordserver {

// Fails when the document is closed. Call inside an exchange with the office.
css::uno::Reference<css::text::XTextViewCursor> viewCursor(const OpenDocument& document);

// The view cursor lent out to find where things lie on the pages: the selection is put back
// when the visit ends, as Word's own measuring leaves it.
class ViewCursorVisit {
 public:
  explicit ViewCursorVisit(const OpenDocument& document);
  ~ViewCursorVisit();
  ViewCursorVisit(const ViewCursorVisit&) = delete;
  ViewCursorVisit& operator=(const ViewCursorVisit&) = delete;

  const css::uno::Reference<css::text::XTextViewCursor>& cursor() const { return cursor_; }

 private:
  css::uno::Reference<css::text::XTextViewCursor> cursor_;
  css::uno::Reference<css::text::XTextRange> start_;
  css::uno::Reference<css::text::XTextRange> end_;
};

}  // namespace wordserver
