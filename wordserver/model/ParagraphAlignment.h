#pragma once
// Word's paragraph alignments (0 left, 1 centre, 2 right, 3 justified) as the office's
// ParaAdjust, for the selection's paragraphs and a range's alike.

#include <cstdint>

#include <com/sun/star/uno/Any.hxx>

namespace wordserver {

// Fails as Word does on any other number.
sal_Int16 officeAlignment(std::int32_t alignment);
// From ParaAdjust as it reads back, a short or the enumeration; left for what Word has no name for.
std::int32_t wordAlignment(const css::uno::Any& paraAdjust);

}  // namespace wordserver
