#pragma once
// The placeholders of the template the run holds open, found once before the first copy in every
// story Word shows (the main text and its tables, text boxes, headers and footers), each with the
// column of the list it receives; then, for each copy, every occurrence written over with its
// field and read back.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "batch/NameLines.h"
#include "batch/Photos.h"
#include "batch/RunHost.h"
#include "wordauto/Stories.h"

class TqozWord;

namespace batch {

// A placeholder given a field by hand, whatever it names: the field's number, from 1.
struct PlaceholderField {
  std::u16string placeholder;  // as it stands, "{{奖项}}"
  int field = 1;

  bool operator==(const PlaceholderField&) const = default;
};

// The column of a placeholder that names none the list has, kept only where a look asked for it.
inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// One placeholder as one story holds it.
struct PlaceholderUse {
  std::u16string text;    // as it stands, "{{奖项}}"
  std::size_t column = 0;  // from 0
  word::StoryKind where = word::StoryKind::Body;
  std::size_t story = 0;  // which of the template's stories, in Word's order
  std::size_t count = 0;  // how often that story holds it
  bool inTable = false;   // a listing's occurrences of the main text that lie in a table
};

// Where a story stands, as a message names it: "正文", "页眉中的文本框"...
std::u16string storyName(word::StoryKind kind);

// What a placeholder receives of a line's fields: its column's field, a line break in it a line
// break, or nothing when the line has no such field.
std::u16string placeholderValue(const std::vector<std::u16string>& fields, std::size_t column);

// A copy's placeholder that Word holds otherwise than written, or that is still there.
struct PlaceholderMisfill {
  PlaceholderUse use;
  std::u16string written;
  std::u16string held;  // what its range holds; for one still there, empty
  bool left = false;    // still in its story after the copy was filled
  bool photo = false;   // written is a photo's field, which should stand there alone
  std::int32_t pictures = 0;  // the pictures its range holds, for a photo
};

// The placeholders each story holds, for a list of them: one entry per story and placeholder,
// the main text's split into those in its tables and the others; the column left unread (no list
// is at hand); unclosed ones as they begin.
struct PlaceholderListing {
  std::vector<PlaceholderUse> found;
  std::vector<std::pair<word::StoryKind, std::u16string>> unclosed;
};
PlaceholderListing listPlaceholders(const TqozWord& word);

// "{{奖项}}（正文 2 处）填写了“一等奖”", the value's line breaks and invisible characters shown;
// "{{照片}}（文本框 1 处）放入了照片“张三.jpg”".
std::u16string placeholderFilledText(const PlaceholderUse& use, const std::u16string& value, bool photo = false);

// "{{奖项}}：正文 2 处，表格 1 处，页眉 1 处", a line each, then the unclosed ones.
std::u16string placeholderListText(const PlaceholderListing& listing);

class TemplatePlaceholders;

// With both boxes left empty, a template that has placeholders for the name takes it there alone.
bool nameOnlyInPlaceholders(RunHost& host, const TemplatePlaceholders& placeholders);

class TemplatePlaceholders {
 public:
  TemplatePlaceholders() = default;

  // Every placeholder of the template that word holds open, with the column it names; the list's
  // columns are asked for once a placeholder is found. Refuses, with the user's text, a
  // placeholder that is not closed and one of a column the list lacks.
  // One given a field by hand takes that field's column, whether or not the list has it. With
  // unmatched, one of a column the list lacks is kept with kNoColumn, written over by nothing,
  // and the first refusal goes there instead: a look shows it, so that it can be given a field.
  static TemplatePlaceholders inTemplate(const TqozWord& word, const std::function<ListColumns()>& listColumns,
                                         const std::vector<PlaceholderField>& mapped = {},
                                         std::u16string* unmatched = nullptr);

  bool empty() const { return uses_.empty(); }
  bool fills(std::size_t column) const;
  // The list must be split at tabs: a placeholder takes a field after the first.
  bool takesFurtherFields() const;
  const std::vector<PlaceholderUse>& uses() const { return uses_; }

  // Where each occurrence stands, in the order they were found.
  struct Placed {
    PlaceholderUse use;
    word::SiteOnPage site;
  };
  std::vector<Placed> placed() const;

  // The columns (from 0) its placeholders take besides the name's.
  std::vector<std::size_t> furtherColumns() const;
  // Writes each occurrence over with its field; a field that names a photo puts the photo in its
  // place instead, as high as the placeholder's font.
  void fill(const std::vector<std::u16string>& fields, ListPhotos* photos = nullptr);
  // Whether fill put a photo in for the placeholder.
  bool tookPhoto(const PlaceholderUse& use) const;
  // The occurrences that do not hold what fill wrote, then the placeholders still standing.
  std::vector<PlaceholderMisfill> misfills(const std::vector<std::u16string>& fields) const;

 private:
  struct Site {
    word::TextSite range;
    std::size_t use;
    std::int32_t fontSize = 0;  // measured when a photo first goes there
    bool photo = false;         // what the last fill put there
  };
  std::vector<word::Story> stories_;
  std::vector<PlaceholderUse> uses_;
  std::vector<Site> sites_;
};

}  // namespace batch
