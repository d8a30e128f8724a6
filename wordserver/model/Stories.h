#pragma once
// Word's stories in the office's text: the main text, the notes, the text boxes, and each
// section's headers and footers, listed in the order Word reaches them.

#include <cstdint>
#include <optional>
#include <vector>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

#include "wordserver/model/SectionStyles.h"

namespace wordserver {

// Word's WdStoryType, as far as a document can have the story.
enum class StoryType : std::int32_t {
  MainText = 1,
  Footnotes = 2,
  Endnotes = 3,
  TextFrame = 5,
  EvenPagesHeader = 6,
  PrimaryHeader = 7,
  EvenPagesFooter = 8,
  PrimaryFooter = 9,
  FirstPageHeader = 10,
  FirstPageFooter = 11,
};
inline constexpr StoryType kStoryTypes[] = {
    StoryType::MainText,        StoryType::Footnotes,      StoryType::Endnotes,        StoryType::TextFrame,
    StoryType::EvenPagesHeader, StoryType::PrimaryHeader,  StoryType::EvenPagesFooter, StoryType::PrimaryFooter,
    StoryType::FirstPageHeader, StoryType::FirstPageFooter};

// One story: its type, and its text in the office (none for a header or footer the section
// does not show, which Word still hands out, empty).
struct Story {
  StoryType type;
  css::uno::Reference<css::text::XText> text;
};

// Word's number, when it names a story type listed above.
std::optional<StoryType> storyTypeOf(std::int32_t number);
bool isHeaderOrFooter(StoryType type);
// The story of a section's header or footer of that index.
StoryType headerFooterStory(bool footer, HeaderFooterIndex index);

// The stories of the type in Word's order; each of the office's notes is a story of its own,
// and the text boxes are those anchored in the main text (a header's are its shapes). Within one
// exchange with the office.
std::vector<css::uno::Reference<css::text::XText>> storiesOf(
    const css::uno::Reference<css::text::XTextDocument>& document, StoryType type);

}  // namespace wordserver
