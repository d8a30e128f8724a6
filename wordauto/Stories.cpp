#include "wordauto/Stories.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "wordauto/InlinePicture.h"
#include "wordauto/WordConstants.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Variant.h"
#include "wordauto/qozWord.h"

namespace word {

namespace {

using automation::Variant;

struct StoryType {
  std::int32_t type;
  StoryKind kind;
};

// In Word's order; a section's headers and footers come one type after another.
constexpr std::array kStoryTypes{
    StoryType{wdMainTextStory, StoryKind::Body},         StoryType{wdFootnotesStory, StoryKind::Footnotes},
    StoryType{wdEndnotesStory, StoryKind::Endnotes},     StoryType{wdTextFrameStory, StoryKind::TextBox},
    StoryType{wdEvenPagesHeaderStory, StoryKind::Header}, StoryType{wdPrimaryHeaderStory, StoryKind::Header},
    StoryType{wdEvenPagesFooterStory, StoryKind::Footer}, StoryType{wdPrimaryFooterStory, StoryKind::Footer},
    StoryType{wdFirstPageHeaderStory, StoryKind::Header}, StoryType{wdFirstPageFooterStory, StoryKind::Footer},
};

// Word's Find reads "^" as the start of a code; "^^" is the character itself.
std::u16string findTextOf(std::u16string_view text) {
  std::u16string escaped;
  for (const char16_t c : text) {
    if (c == u'^') escaped += u'^';
    escaped += c;
  }
  return escaped;
}

// Word hands out no story of a type the document lacks: it says so with "the member of the
// collection does not exist".
std::optional<Variant> storyOfType(const Variant& stories, std::int32_t type) {
  try {
    return stories.call(u"Item", {{Variant(type)}});
  } catch (const automation::AutomationError& missing) {
    if (missing.code() != automation::status::word::kNoSuchMember) throw;
    return std::nullopt;
  }
}

// Text boxes in headers and footers belong to none of the text box stories: Word reaches them
// through the shapes anchored in the header or footer.
void addTextBoxesIn(const Variant& story, std::vector<Story>& stories) {
  const Variant shapes = story.get(u"ShapeRange");
  const std::int32_t count = shapes.get(u"Count").asInt32();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant frame = shapes.call(u"Item", {{Variant(i)}}).get(u"TextFrame");
    if (!frame.get(u"HasText").asBool()) continue;
    stories.emplace_back(StoryKind::TextBoxInHeader, frame.get(u"TextRange").asObject());
  }
}

// Word puts the room a paragraph's line spacing adds to a line above the line's text, from the
// top Information gives. A line is about 1.2 times its font high.
std::int32_t roomAbove(const Variant& range, std::int32_t size) {
  const Variant format = range.get(u"ParagraphFormat");
  const std::int32_t rule = format.get(u"LineSpacingRule").asInt32();
  if (rule == wdLineSpaceSingle) return 0;
  const double spacing = format.get(u"LineSpacing").asInt32();
  const double line = 1.2 * size;
  // A multiple's LineSpacing counts lines of 12 points; at least and exactly, the line's points.
  const double room = rule == wdLineSpaceAtLeast || rule == wdLineSpaceExactly ? spacing - line
                                                                                : (spacing - 12) / 12 * line;
  return std::max(0, static_cast<std::int32_t>(std::lround(room)));
}

}  // namespace

void TextSite::write(const std::u16string& text) const { Variant(range_).put(u"Text", Variant(text)); }

std::u16string TextSite::text() const { return Variant(range_).get(u"Text").asString(); }

SiteOnPage TextSite::onPage() const {
  const Variant range(range_);
  const auto information = [](const Variant& of, std::int32_t type) {
    return of.call(u"Information", {{Variant(type)}});
  };
  SiteOnPage site;
  site.page = information(range, wdActiveEndPageNumber).asInt32();
  site.box.left = information(range, wdHorizontalPositionRelativeToPage).asInt32();
  site.box.top = information(range, wdVerticalPositionRelativeToPage).asInt32();
  const Variant end = range.get(u"Duplicate");
  end.callDropping(u"Collapse", {{Variant(wdCollapseEnd)}});
  const std::int32_t right = information(end, wdHorizontalPositionRelativeToPage).asInt32();
  site.box.height = std::max(1, fontSize());
  site.box.top += roomAbove(range, site.box.height);
  // A text that wraps ends left of where it starts: a square at its start then marks it.
  site.box.width = right > site.box.left ? right - site.box.left : site.box.height;
  site.inTable = inTable();
  return site;
}

std::int32_t TextSite::fontSize() const { return Variant(range_).get(u"Font").get(u"Size").asInt32(); }

TextSite TextSite::putPicture(const std::u16string& file, PictureSize size) const {
  return TextSite(addPicture(Variant(range_), file, size).get(u"Range").asObject());
}

HeldPictures TextSite::pictures() const { return picturesIn(Variant(range_)); }

bool TextSite::inTable() const {
  return Variant(range_).call(u"Information", {{Variant(wdWithInTable)}}).asBool();
}

std::u16string Story::text() const { return Variant(range_).get(u"Text").asString(); }

std::vector<TextSite> Story::find(std::u16string_view text, std::size_t count) const {
  std::vector<TextSite> sites;
  if (count == 0) return sites;
  // A range of its own, moved to each match in turn and on past it, the story's left as it is.
  const Variant searched = Variant(range_).get(u"Duplicate");
  const Variant find = searched.get(u"Find");
  // Whether full- and half-width forms are told apart is a setting that Chinese Word keeps from
  // the user's last search; a placeholder is matched as it stands.
  try {
    find.put(u"MatchByte", Variant::boolean(true));
  } catch (const automation::AutomationError& e) {
    if (automation::status::isGivenUp(e.code())) throw;
  }
  const automation::Arguments args{
      {},
      {{u"FindText", Variant(findTextOf(text))},
       {u"MatchCase", Variant::boolean(true)},
       {u"MatchWholeWord", Variant::boolean(false)},
       {u"MatchWildcards", Variant::boolean(false)},
       {u"MatchSoundsLike", Variant::boolean(false)},
       {u"MatchAllWordForms", Variant::boolean(false)},
       {u"Forward", Variant::boolean(true)},
       {u"Wrap", Variant(wdFindStop)},
       {u"Format", Variant::boolean(false)}}};
  while (sites.size() < count) {
    if (!find.call(u"Execute", args).asBool()) break;
    sites.emplace_back(searched.get(u"Duplicate").asObject());
    searched.callDropping(u"Collapse", {{Variant(wdCollapseEnd)}});
  }
  return sites;
}

std::vector<Story> storiesOf(const TqozWord& word) {
  const Variant& document = word.document();
  // Until a header's range has been asked for, Word may leave every header and footer out of
  // the stories of a document whose first header is empty.
  document.get(u"Sections")
      .call(u"Item", {{Variant(1)}})
      .get(u"Headers")
      .call(u"Item", {{Variant(wdHeaderFooterPrimary)}})
      .get(u"Range")
      .get(u"StoryType");
  const Variant ranges = document.get(u"StoryRanges");
  std::vector<Story> stories;
  for (const StoryType& type : kStoryTypes) {
    std::optional<Variant> story = storyOfType(ranges, type.type);
    // Text boxes linked in a chain, and each section's own headers and footers, follow one another.
    while (story && story->isObject()) {
      stories.emplace_back(type.kind, story->asObject());
      if (type.kind == StoryKind::Header || type.kind == StoryKind::Footer) addTextBoxesIn(*story, stories);
      story = story->get(u"NextStoryRange");
    }
  }
  return stories;
}

}  // namespace word
