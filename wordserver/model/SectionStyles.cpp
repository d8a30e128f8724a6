#include "wordserver/model/SectionStyles.h"

#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

rtl::OUString stringProperty(const Reference<css::beans::XPropertySet>& properties, const rtl::OUString& name) {
  rtl::OUString value;
  try {
    properties->getPropertyValue(name) >>= value;
  } catch (const css::beans::UnknownPropertyException&) {
  }
  return value;
}

bool flag(const Reference<css::beans::XPropertySet>& style, const rtl::OUString& name) {
  bool value = false;
  style->getPropertyValue(name) >>= value;
  return value;
}

Reference<css::text::XText> text(const Reference<css::beans::XPropertySet>& style, const rtl::OUString& name) {
  Reference<css::text::XText> value;
  style->getPropertyValue(name) >>= value;
  return value;
}

// The page style each section starts with: where a paragraph or table starts a page style.
std::vector<rtl::OUString> sectionStarts(const Reference<css::text::XTextDocument>& document) {
  std::vector<rtl::OUString> starts;
  const Reference<css::container::XEnumerationAccess> body(document->getText(), UNO_QUERY_THROW);
  const auto elements = body->createEnumeration();
  bool first = true;
  while (elements->hasMoreElements()) {
    const Reference<css::beans::XPropertySet> element(elements->nextElement(), UNO_QUERY);
    if (!element.is()) continue;
    rtl::OUString name = stringProperty(element, "PageDescName");
    // The first page's style, when nothing at the start names one.
    if (first && name.isEmpty()) name = stringProperty(element, "PageStyleName");
    if (first && name.isEmpty()) name = "Standard";
    if (!name.isEmpty()) starts.push_back(name);
    first = false;
  }
  if (starts.empty()) starts.push_back("Standard");
  return starts;
}

}  // namespace

std::vector<SectionStyles> sectionsOf(const Reference<css::text::XTextDocument>& document) {
  const Reference<css::style::XStyleFamiliesSupplier> families(document, UNO_QUERY_THROW);
  const Reference<css::container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName("PageStyles"),
                                                          UNO_QUERY_THROW);
  std::vector<SectionStyles> sections;
  for (const rtl::OUString& name : sectionStarts(document)) {
    if (!pageStyles->hasByName(name)) continue;
    SectionStyles section;
    section.firstPageName = name;
    section.firstPage.set(pageStyles->getByName(name), UNO_QUERY_THROW);
    const rtl::OUString follow = stringProperty(section.firstPage, "FollowStyle");
    const bool firstDiffers = !follow.isEmpty() && follow != name && pageStyles->hasByName(follow);
    section.otherPagesName = firstDiffers ? follow : name;
    section.otherPages = firstDiffers
                             ? Reference<css::beans::XPropertySet>(pageStyles->getByName(follow), UNO_QUERY_THROW)
                             : section.firstPage;
    sections.push_back(std::move(section));
  }
  return sections;
}

Reference<css::text::XText> headerFooterText(const SectionStyles& section, bool footer, HeaderFooterIndex index) {
  const rtl::OUString kind = footer ? rtl::OUString("Footer") : rtl::OUString("Header");
  const auto& other = section.otherPages;
  switch (index) {
    case HeaderFooterIndex::Primary:
      if (!flag(other, kind + "IsOn")) return {};
      return text(other, kind + "Text");
    case HeaderFooterIndex::EvenPages:
      if (!flag(other, kind + "IsOn") || flag(other, kind + "IsShared")) return {};
      return text(other, kind + "TextLeft");
    case HeaderFooterIndex::FirstPage:
      // The import gives a differing first page a style of its own, or the style a first page
      // of its own.
      if (section.firstPageName != section.otherPagesName) {
        if (!flag(section.firstPage, kind + "IsOn")) return {};
        return text(section.firstPage, kind + "Text");
      }
      if (!flag(other, kind + "IsOn") || flag(other, "FirstIsShared")) return {};
      return text(other, kind + "TextFirst");
  }
  return {};
}

}  // namespace wordserver
