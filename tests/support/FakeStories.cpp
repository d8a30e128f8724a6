#include "tests/support/FakeStories.h"

#include <algorithm>

#include "tests/support/WordKeeping.h"

namespace fake {

FakeStories::FakeStories() : stories_{{.type = 1, .text = u"\r"}} {}

void FakeStories::set(std::vector<StoryText> stories) {
  stories_ = std::move(stories);
  searches_.clear();
  sites_.clear();
}

void FakeStories::reopened() {
  searches_.clear();
  sites_.clear();
}

std::optional<int> FakeStories::story(int type, int index) const {
  for (std::size_t i = 0; i < stories_.size(); ++i) {
    if (stories_[i].type == type && index-- == 0) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::u16string FakeStories::text(int story) const {
  std::vector<const Site*> written;
  for (const Site& site : sites_) {
    if (site.story == story) written.push_back(&site);
  }
  std::ranges::sort(written, {}, &Site::at);
  const std::u16string& original = stories_.at(static_cast<std::size_t>(story)).text;
  std::u16string text;
  std::size_t at = 0;
  for (const Site* site : written) {
    if (site->at < at) continue;  // two ranges over one match: the first one's text shows
    text += original.substr(at, site->at - at) + site->text;
    at = site->at + site->length;
  }
  return text + original.substr(at);
}

int FakeStories::search(int story) {
  searches_.push_back({.story = story, .match = std::nullopt});
  return static_cast<int>(searches_.size() - 1);
}

bool FakeStories::execute(int search, std::u16string findText) {
  Search& s = searches_.at(static_cast<std::size_t>(search));
  std::u16string wanted;
  for (std::size_t i = 0; i < findText.size(); ++i) {
    if (findText[i] == u'^' && i + 1 < findText.size() && findText[i + 1] == u'^') ++i;
    wanted += findText[i];
  }
  const std::u16string& original = stories_.at(static_cast<std::size_t>(s.story)).text;
  const std::size_t found = wanted.empty() ? std::u16string::npos : original.find(wanted, s.from);
  if (found == std::u16string::npos) return false;
  s.match = found;
  s.length = wanted.size();
  return true;
}

void FakeStories::collapseToEnd(int search) {
  Search& s = searches_.at(static_cast<std::size_t>(search));
  if (s.match) s.from = *s.match + s.length;
  s.match.reset();
  s.length = 0;
}

int FakeStories::site(int search) {
  const Search& s = searches_.at(static_cast<std::size_t>(search));
  const std::u16string& original = stories_.at(static_cast<std::size_t>(s.story)).text;
  const std::size_t at = s.match.value_or(s.from);
  sites_.push_back({.story = s.story, .at = at, .length = s.length, .text = original.substr(at, s.length)});
  return static_cast<int>(sites_.size() - 1);
}

std::u16string FakeStories::siteText(int site) const { return sites_.at(static_cast<std::size_t>(site)).text; }

bool FakeStories::siteInTable(int site) const {
  const Site& s = sites_.at(static_cast<std::size_t>(site));
  const std::u16string& original = stories_.at(static_cast<std::size_t>(s.story)).text;
  const std::size_t end = original.find(u'\r', s.at + s.length);
  return end != std::u16string::npos && end + 1 < original.size() && original[end + 1] == u'\a';
}

void FakeStories::write(int site, std::u16string text) {
  sites_.at(static_cast<std::size_t>(site)).text = keptAsWordKeepsIt(text);
}

}  // namespace fake
