#pragma once
// Word's sections as the office lays them out: each section starts a page style, and one whose
// first page differs starts a style of its own for that page, followed by the style of its
// other pages.

#include <cstdint>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

struct SectionStyles {
  rtl::OUString firstPageName, otherPagesName;  // the same when the first page does not differ
  css::uno::Reference<css::beans::XPropertySet> firstPage, otherPages;
};

// In document order. Within one exchange with the office.
std::vector<SectionStyles> sectionsOf(const css::uno::Reference<css::text::XTextDocument>& document);

// Word's WdHeaderFooterIndex.
enum class HeaderFooterIndex : std::int32_t { Primary = 1, FirstPage = 2, EvenPages = 3 };

// The text of the section's header (or footer) of that index as its pages show it; nothing when
// they show none. Within one exchange with the office.
css::uno::Reference<css::text::XText> headerFooterText(const SectionStyles& section, bool footer,
                                                       HeaderFooterIndex index);

}  // namespace wordserver
