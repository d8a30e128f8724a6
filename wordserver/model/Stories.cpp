#include "wordserver/model/Stories.h"

#include <algorithm>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>

#include "wordserver/model/TextBoxes.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using Texts = std::vector<Reference<css::text::XText>>;

namespace {

Texts notesOf(const Reference<css::container::XIndexAccess>& notes) {
  Texts texts;
  for (sal_Int32 i = 0, count = notes->getCount(); i < count; ++i) {
    Reference<css::text::XText> note(notes->getByIndex(i), UNO_QUERY);
    if (note.is()) texts.push_back(note);
  }
  return texts;
}

struct HeaderFooterPlace {
  bool footer;
  HeaderFooterIndex index;
};

HeaderFooterPlace placeOf(StoryType type) {
  switch (type) {
    case StoryType::EvenPagesHeader: return {false, HeaderFooterIndex::EvenPages};
    case StoryType::FirstPageHeader: return {false, HeaderFooterIndex::FirstPage};
    case StoryType::EvenPagesFooter: return {true, HeaderFooterIndex::EvenPages};
    case StoryType::PrimaryFooter: return {true, HeaderFooterIndex::Primary};
    case StoryType::FirstPageFooter: return {true, HeaderFooterIndex::FirstPage};
    default: return {false, HeaderFooterIndex::Primary};
  }
}

// One per section that shows it; sections whose pages share a style share its header too.
Texts headersOrFooters(const Reference<css::text::XTextDocument>& document, StoryType type) {
  const HeaderFooterPlace place = placeOf(type);
  Texts texts;
  for (const SectionStyles& section : sectionsOf(document)) {
    Reference<css::text::XText> text = headerFooterText(section, place.footer, place.index);
    if (text.is() && std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace

std::optional<StoryType> storyTypeOf(std::int32_t number) {
  for (const StoryType type : kStoryTypes) {
    if (static_cast<std::int32_t>(type) == number) return type;
  }
  return std::nullopt;
}

bool isHeaderOrFooter(StoryType type) {
  return static_cast<std::int32_t>(type) >= static_cast<std::int32_t>(StoryType::EvenPagesHeader);
}

StoryType headerFooterStory(bool footer, HeaderFooterIndex index) {
  switch (index) {
    case HeaderFooterIndex::FirstPage: return footer ? StoryType::FirstPageFooter : StoryType::FirstPageHeader;
    case HeaderFooterIndex::EvenPages: return footer ? StoryType::EvenPagesFooter : StoryType::EvenPagesHeader;
    case HeaderFooterIndex::Primary: break;
  }
  return footer ? StoryType::PrimaryFooter : StoryType::PrimaryHeader;
}

Texts storiesOf(const Reference<css::text::XTextDocument>& document, StoryType type) {
  switch (type) {
    case StoryType::MainText: return {document->getText()};
    case StoryType::Footnotes:
      return notesOf(Reference<css::text::XFootnotesSupplier>(document, UNO_QUERY_THROW)->getFootnotes());
    case StoryType::Endnotes:
      return notesOf(Reference<css::text::XEndnotesSupplier>(document, UNO_QUERY_THROW)->getEndnotes());
    case StoryType::TextFrame: return textBoxesIn(document, document->getText());
    default: return headersOrFooters(document, type);
  }
}

}  // namespace wordserver
