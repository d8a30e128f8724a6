#pragma once
// How the print run walks a document's stories and finds its placeholders, as the tests of the
// Linux Word send it: StoryRanges on through NextStoryRange, and Find, Duplicate and Collapse.

#include <cstdint>
#include <string>
#include <vector>

#include "wordauto/automation/Variant.h"

namespace wordservertest {

// Word's WdStoryType.
constexpr std::int32_t kMainText = 1, kFootnotes = 2, kEndnotes = 3, kTextFrame = 5, kEvenPagesHeader = 6,
                       kPrimaryHeader = 7, kEvenPagesFooter = 8, kPrimaryFooter = 9, kFirstPageHeader = 10,
                       kFirstPageFooter = 11;

// A chain longer than this is taken for one that never ends.
constexpr std::size_t kBound = 20;

// The stories of the type, from StoryRanges on through NextStoryRange until Nothing.
inline std::vector<automation::Variant> storyChain(const automation::Variant& document, std::int32_t type) {
  std::vector<automation::Variant> stories;
  automation::Variant story = document.get(u"StoryRanges").call(u"Item", {{automation::Variant(type)}});
  while (!story.isEmpty() && stories.size() < kBound) {
    stories.push_back(story);
    story = story.get(u"NextStoryRange");
  }
  return stories;
}

// As the print run sends it: the text with Word's caret doubled, case matched, stopping at the end.
inline bool execute(const automation::Variant& find, const std::u16string& text) {
  using automation::Variant;
  return find
      .call(u"Execute", {{},
                         {{u"FindText", Variant(text)},
                          {u"MatchCase", Variant::boolean(true)},
                          {u"MatchWholeWord", Variant::boolean(false)},
                          {u"MatchWildcards", Variant::boolean(false)},
                          {u"Forward", Variant::boolean(true)},
                          {u"Wrap", Variant(0)}}})
      .asBool();
}

// Each occurrence in the story, in order: the print run's loop of Find, Duplicate and Collapse.
inline std::vector<automation::Variant> sitesOf(const automation::Variant& story, const std::u16string& text) {
  std::vector<automation::Variant> sites;
  const automation::Variant searched = story.get(u"Duplicate");
  const automation::Variant find = searched.get(u"Find");
  while (sites.size() < kBound && execute(find, text)) {
    sites.push_back(searched.get(u"Duplicate"));
    searched.callDropping(u"Collapse", {{automation::Variant(0)}});
  }
  return sites;
}

}  // namespace wordservertest
