#pragma once
// The stories of the fake Word's document, as Word keeps them: each story's text, searched with
// Find from a range's start or from where the last match ended, and the ranges found kept to be
// written over, a story's text then showing what was written.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct StoryText {
  int type = 1;  // Word's story type: 1 the main text, 5 a text box, 7 a primary header...
  std::u16string text;
};

class FakeStories {
 public:
  // Only the main text, empty: what an empty document holds.
  FakeStories();
  void set(std::vector<StoryText> stories);
  // The template opened again: as saved, what an earlier opening wrote over its ranges gone.
  void reopened();

  // The index-th story of the type (0 for the first, then its NextStoryRange ones), or none.
  std::optional<int> story(int type, int index) const;
  int typeOf(int story) const { return stories_.at(static_cast<std::size_t>(story)).type; }
  // The story's text now: what was written over a found range stands in place of what it found.
  std::u16string text(int story) const;

  // A range over the whole story, to be searched.
  int search(int story);
  // Word's Find.Execute on the search's range ("^^" is a "^"): from its start, or after it was
  // collapsed to its end from there; true and the range on the match when found.
  bool execute(int search, std::u16string findText);
  void collapseToEnd(int search);
  // A range of its own over the search's match.
  int site(int search);
  std::u16string siteText(int site) const;
  // Word's main text ends a cell with "\r\a": a site whose paragraph ends so lies in a table
  // (the fake's cells hold one paragraph).
  bool siteInTable(int site) const;
  void write(int site, std::u16string text);

 private:
  struct Search {
    int story;
    std::size_t from = 0;
    std::optional<std::size_t> match;
    std::size_t length = 0;
  };
  struct Site {
    int story;
    std::size_t at;
    std::size_t length;
    std::u16string text;
  };
  std::vector<StoryText> stories_;
  std::vector<Search> searches_;
  std::vector<Site> sites_;
};

}  // namespace fake
