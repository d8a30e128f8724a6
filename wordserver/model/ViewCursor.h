#pragma once
// Word's selection lives in the office's view cursor: a hidden document has a controller and a
// layout too, so lines and pages are the ones the printed page shows.

#include <com/sun/star/text/XTextViewCursor.hpp>

#include "wordserver/model/WordSession.h"

namespace wordserver {

// Fails when the document is closed. Call inside an exchange with the office.
css::uno::Reference<css::text::XTextViewCursor> viewCursor(const OpenDocument& document);

}  // namespace wordserver
