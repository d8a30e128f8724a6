#include "batch/PlaceholderFill.h"

#include <algorithm>
#include <cmath>

#include "base/Utf.h"
#include "batch/CopyCheck.h"
#include "batch/Placeholders.h"
#include "batch/TextRules.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {

using word::StoryKind;

// Word's Find takes no longer text; a key this long names no column anyway.
constexpr std::size_t kLongestPlaceholder = 120;

std::u16string number(std::size_t value) { return base::fromUtf8(std::to_string(value)); }

std::size_t occurrences(std::u16string_view text, std::u16string_view of) {
  std::size_t count = 0;
  for (std::size_t at = text.find(of); !of.empty() && at != std::u16string_view::npos; at = text.find(of, at + 1)) {
    ++count;
  }
  return count;
}

std::u16string excerpt(std::u16string_view text, std::size_t at) {
  const std::size_t end = std::min(text.size(), at + 20);
  std::u16string shown;
  for (std::size_t i = at; i < end && text[i] != u'\r' && text[i] != u'\v' && text[i] != u'\a'; ++i) shown += text[i];
  return shown;
}

std::u16string columnsText(const ListColumns& columns) {
  if (columns.names.empty()) return u"名单只有 " + number(columns.count) + u" 列";
  std::u16string names;
  for (const std::u16string& name : columns.names) names += (names.empty() ? u"“" : u"、“") + name + u"”";
  return u"名单的列是 " + names;
}

}  // namespace

std::u16string storyName(StoryKind kind) {
  switch (kind) {
    case StoryKind::Body: return u"正文";
    case StoryKind::Footnotes: return u"脚注";
    case StoryKind::Endnotes: return u"尾注";
    case StoryKind::TextBox: return u"文本框";
    case StoryKind::Header: return u"页眉";
    case StoryKind::Footer: return u"页脚";
    case StoryKind::TextBoxInHeader: return u"页眉或页脚中的文本框";
  }
  return u"文档";
}

std::u16string placeholderValue(const std::vector<std::u16string>& fields, std::size_t column) {
  if (column >= fields.size()) return {};
  std::u16string value;
  const std::u16string& field = fields[column];
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == u'\r' && i + 1 < field.size() && field[i + 1] == u'\n') continue;
    // In the middle of a sentence a new paragraph would break it: a line break stays a line break.
    value += field[i] == u'\r' || field[i] == u'\n' ? u'\v' : field[i];
  }
  return value;
}

PlaceholderListing listPlaceholders(const TqozWord& word) {
  PlaceholderListing listing;
  const std::vector<word::Story> stories = word::storiesOf(word);
  for (std::size_t index = 0; index < stories.size(); ++index) {
    const word::Story& story = stories[index];
    const std::u16string text = story.text();
    const PlaceholderScan scan = scanPlaceholders(text);
    for (const std::size_t at : scan.unclosed) listing.unclosed.emplace_back(story.kind(), excerpt(text, at));
    const std::size_t first = listing.found.size();
    for (const Placeholder& placeholder : scan.found) {
      const auto same = std::find_if(listing.found.begin() + static_cast<std::ptrdiff_t>(first), listing.found.end(),
                                     [&](const PlaceholderUse& use) { return use.text == placeholder.text; });
      if (same != listing.found.end()) {
        ++same->count;
      } else {
        listing.found.push_back({.text = placeholder.text, .where = story.kind(), .story = index, .count = 1});
      }
    }
    if (story.kind() != StoryKind::Body) continue;
    // Only Word knows which of the main text's occurrences lie in a table: those found there are
    // counted apart, any Word does not find stay with the text.
    const std::size_t uses = listing.found.size();
    for (std::size_t u = first; u < uses; ++u) {
      std::size_t tabled = 0;
      for (const word::TextSite& site : story.find(listing.found[u].text, listing.found[u].count)) {
        tabled += site.inTable() ? 1 : 0;
      }
      if (tabled == 0) continue;
      PlaceholderUse inTable = listing.found[u];
      inTable.count = tabled;
      inTable.inTable = true;
      listing.found[u].count -= tabled;
      listing.found.push_back(inTable);
    }
    // The text's own first, the tables' after them.
    std::stable_partition(listing.found.begin() + static_cast<std::ptrdiff_t>(first), listing.found.end(),
                          [](const PlaceholderUse& use) { return !use.inTable; });
    listing.found.erase(std::remove_if(listing.found.begin() + static_cast<std::ptrdiff_t>(first), listing.found.end(),
                                       [](const PlaceholderUse& use) { return use.count == 0; }),
                        listing.found.end());
  }
  return listing;
}

std::u16string placeholderFilledText(const PlaceholderUse& use, const std::u16string& value, bool photo) {
  return use.text + u"（" + storyName(use.where) + u" " + number(use.count) + (photo ? u" 处）放入了照片“" : u" 处）填写了“") +
         visibleText(value) + u"”";
}

std::u16string placeholderListText(const PlaceholderListing& listing) {
  // Each placeholder once, with every place that holds it and how often.
  std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::size_t>>>> lines;
  for (const PlaceholderUse& use : listing.found) {
    auto line = std::ranges::find(lines, use.text, &decltype(lines)::value_type::first);
    if (line == lines.end()) {
      lines.push_back({use.text, {}});
      line = lines.end() - 1;
    }
    const std::u16string place = use.inTable ? u"表格" : storyName(use.where);
    auto where = std::ranges::find(line->second, place, &std::pair<std::u16string, std::size_t>::first);
    if (where == line->second.end()) {
      line->second.emplace_back(place, 0);
      where = line->second.end() - 1;
    }
    where->second += use.count;
  }
  std::u16string text;
  for (const auto& [placeholder, places] : lines) {
    text += u"占位符 " + placeholder + u"：";
    for (std::size_t i = 0; i < places.size(); ++i) {
      text += (i ? u"，" : u"") + places[i].first + u" " + number(places[i].second) + u" 处";
    }
    text += u"\n";
  }
  for (const auto& [where, start] : listing.unclosed) {
    text += u"没有闭合的占位符（" + storyName(where) + u"）：" + start + u"\n";
  }
  return text;
}

TemplatePlaceholders TemplatePlaceholders::inTemplate(const TqozWord& word,
                                                      const std::function<ListColumns()>& listColumns,
                                                      const std::vector<PlaceholderField>& mapped,
                                                      std::u16string* unmatched) {
  TemplatePlaceholders found;
  std::optional<ListColumns> columns;
  found.stories_ = word::storiesOf(word);
  for (std::size_t index = 0; index < found.stories_.size(); ++index) {
    const word::Story& story = found.stories_[index];
    const std::u16string text = story.text();
    const PlaceholderScan scan = scanPlaceholders(text);
    if (!scan.unclosed.empty()) {
      throw base::Failure(u"模板的" + storyName(story.kind()) + u"中有一个没有闭合的占位符“" +
                          excerpt(text, scan.unclosed.front()) + u"”：请在模板中把它写完整，如“{{姓名}}”，再开始打印");
    }
    // Each placeholder once per story, in the order it first stands there.
    std::vector<std::pair<std::u16string, std::size_t>> counted;
    for (const Placeholder& placeholder : scan.found) {
      if (placeholder.text.size() > kLongestPlaceholder) {
        throw base::Failure(u"模板的" + storyName(story.kind()) + u"中的占位符“" + placeholder.text.substr(0, 20) +
                            u"…”太长：占位符里只写列名或列号，如“{{姓名}}”“{{2}}”");
      }
      const auto byHand = std::ranges::find(mapped, placeholder.text, &PlaceholderField::placeholder);
      if (byHand == mapped.end() && !columns) columns = listColumns();
      const auto column = byHand != mapped.end()
                              ? std::optional<std::size_t>(static_cast<std::size_t>(std::max(byHand->field, 1) - 1))
                              : columnOf(placeholder.key, columns->names, columns->count);
      if (!column) {
        const std::u16string refusal = u"模板的" + storyName(story.kind()) + u"中的占位符“" + placeholder.text +
                                       u"”没有对应的列：" + columnsText(*columns) +
                                       u"。请改正模板中的占位符，或在名单中加上这一列" +
                                       (columns->names.empty() ? u"（有列名时请说明第一行是列名）" : u"");
        if (!unmatched) throw base::Failure(refusal);
        if (unmatched->empty()) *unmatched = refusal;
      }
      auto at = std::ranges::find(counted, placeholder.text, &std::pair<std::u16string, std::size_t>::first);
      if (at == counted.end()) {
        counted.emplace_back(placeholder.text, found.uses_.size());
        at = counted.end() - 1;
        found.uses_.push_back({.text = placeholder.text,
                               .column = column.value_or(kNoColumn),
                               .where = story.kind(),
                               .story = index,
                               .count = 0});
      }
      ++found.uses_[at->second].count;
    }
    for (const auto& [text, use] : counted) {
      const std::vector<word::TextSite> sites = story.find(text, found.uses_[use].count);
      if (sites.size() < found.uses_[use].count) {
        throw base::Failure(u"模板的" + storyName(story.kind()) + u"中有 " + number(found.uses_[use].count) + u" 处“" +
                            text + u"”，" + word.applicationName() + u" 却只找到了 " + number(sites.size()) +
                            u" 处：这个占位符里可能有隐藏的文字、域或修订，请在模板中删去它并重新输入，再开始打印");
      }
      for (const word::TextSite& site : sites) found.sites_.push_back({.range = site, .use = use});
    }
  }
  // Word's stories are kept to be read back only where there is something to read.
  if (found.uses_.empty()) found.stories_.clear();
  return found;
}

bool nameOnlyInPlaceholders(RunHost& host, const TemplatePlaceholders& placeholders) {
  return placeholders.fills(0) && trimText(host.rowText()).empty() && trimText(host.columnText()).empty();
}

bool TemplatePlaceholders::fills(std::size_t column) const {
  if (column == kNoColumn) return false;
  return std::ranges::any_of(uses_, [&](const PlaceholderUse& use) { return use.column == column; });
}

bool TemplatePlaceholders::takesFurtherFields() const {
  return std::ranges::any_of(uses_, [](const PlaceholderUse& use) { return use.column > 0 && use.column != kNoColumn; });
}

std::vector<TemplatePlaceholders::Placed> TemplatePlaceholders::placed() const {
  std::vector<Placed> placed;
  for (const Site& site : sites_) placed.push_back({.use = uses_[site.use], .site = site.range.onPage()});
  return placed;
}

std::vector<std::size_t> TemplatePlaceholders::furtherColumns() const {
  std::vector<std::size_t> columns;
  for (const PlaceholderUse& use : uses_) {
    if (use.column != kNoColumn && use.column > 0 && std::ranges::find(columns, use.column) == columns.end()) {
      columns.push_back(use.column);
    }
  }
  return columns;
}

void TemplatePlaceholders::fill(const std::vector<std::u16string>& fields, ListPhotos* photos) {
  for (Site& site : sites_) {
    const std::size_t column = uses_[site.use].column;
    if (column == kNoColumn) continue;
    const ReadyPhoto* photo =
        photos && column > 0 && column < fields.size() ? photos->of(column, fields[column]) : nullptr;
    site.photo = photo != nullptr;
    if (!photo) {
      site.range.write(placeholderValue(fields, column));
      continue;
    }
    // The placeholder's own font, or the text that took its place with its formatting.
    if (site.fontSize == 0) site.fontSize = std::max(1, site.range.fontSize());
    const double shape = photo->height > 0 ? static_cast<double>(photo->width) / photo->height : 1;
    site.range = site.range.putPicture(
        photo->file, {.width = std::max(1, static_cast<std::int32_t>(std::lround(site.fontSize * shape))),
                      .height = site.fontSize});
  }
}

bool TemplatePlaceholders::tookPhoto(const PlaceholderUse& use) const {
  return std::ranges::any_of(sites_, [&](const Site& site) {
    return site.photo && uses_[site.use].story == use.story && uses_[site.use].text == use.text;
  });
}

std::vector<PlaceholderMisfill> TemplatePlaceholders::misfills(const std::vector<std::u16string>& fields) const {
  std::vector<PlaceholderMisfill> misfills;
  for (const Site& site : sites_) {
    const PlaceholderUse& use = uses_[site.use];
    if (use.column == kNoColumn) continue;
    std::u16string written = placeholderValue(fields, use.column);
    std::u16string held = site.range.text();
    if (site.photo) {
      const word::HeldPictures pictures = site.range.pictures();
      if (!word::onlyOnePicture(held, pictures)) {
        misfills.push_back({.use = use,
                            .written = trimText(written),
                            .held = std::move(held),
                            .photo = true,
                            .pictures = pictures.count});
      }
    } else if (held != written) {
      misfills.push_back({.use = use, .written = std::move(written), .held = std::move(held)});
    }
  }
  // A placeholder still standing after its occurrences were written over, beyond what the values
  // written into that story hold themselves.
  for (std::size_t index = 0; index < stories_.size(); ++index) {
    std::vector<const PlaceholderUse*> used;
    for (const PlaceholderUse& use : uses_) {
      if (use.story == index && use.column != kNoColumn) used.push_back(&use);
    }
    if (used.empty()) continue;
    const std::u16string text = stories_[index].text();
    for (const PlaceholderUse* use : used) {
      std::size_t inValues = 0;
      for (const PlaceholderUse& other : uses_) {
        if (other.story == index && other.column != kNoColumn) {
          inValues += other.count * occurrences(placeholderValue(fields, other.column), use->text);
        }
      }
      if (occurrences(text, use->text) > inValues) {
        misfills.push_back({.use = *use, .written = placeholderValue(fields, use->column), .held = {}, .left = true});
      }
    }
  }
  return misfills;
}

}  // namespace batch
