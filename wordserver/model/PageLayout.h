#pragma once
// The pages as the office lays the document out: their sizes and count. Call inside an exchange
// with the office.

#include <cmath>
#include <cstdint>

#include <com/sun/star/beans/XPropertySet.hpp>

#include "wordserver/model/OpenDocument.h"

namespace wordserver {

// Word answers whole points; the office measures in hundredths of a millimetre.
inline std::int32_t pointsOf(double hundredthsOfMillimetre) {
  return static_cast<std::int32_t>(std::lround(hundredthsOfMillimetre * 72.0 / 2540.0));
}

// The page style of that name, in hundredths of a millimetre (Width, Height, LeftMargin...).
css::uno::Reference<css::beans::XPropertySet> pageStyle(const OpenDocument& document, const rtl::OUString& name);
// The page style the main text starts with.
css::uno::Reference<css::beans::XPropertySet> firstPageStyle(const OpenDocument& document);

std::int32_t pageCount(const OpenDocument& document);
// Lays the whole document out now, as printing it does, not when the office is next idle.
void layOutNow(const OpenDocument& document);

}  // namespace wordserver
