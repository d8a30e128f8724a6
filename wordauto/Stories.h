#pragma once
// Every place where Word shows a document's text, as Word keeps it: the main text, the notes, the
// text boxes, every section's headers and footers and the text boxes in them. Each is kept as
// Word's range over it, to be read and searched again.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wordauto/CellText.h"
#include "wordauto/TablePage.h"

class TqozWord;

namespace automation {
class Dispatch;
}

namespace word {

enum class StoryKind { Body, Footnotes, Endnotes, TextBox, Header, Footer, TextBoxInHeader };

// Where an occurrence stands as Word lays it out: its page, and a box from its start to its end
// on the line it starts on, as high as its first character's font, below the room its
// paragraph's line spacing adds above the line's text.
struct SiteOnPage {
  std::int32_t page = 0;
  PageBox box;
  bool inTable = false;
};

// An occurrence of a text in a story, kept to be written over and read back: Word's range over
// it, which after a write covers what was written.
class TextSite {
 public:
  explicit TextSite(std::shared_ptr<automation::Dispatch> range) : range_(std::move(range)) {}

  void write(const std::u16string& text) const;
  std::u16string text() const;
  // In the print layout only, where Word has pages.
  SiteOnPage onPage() const;
  // Whether it lies in a table, in any layout.
  bool inTable() const;
  // The size of its first character's font, in whole points.
  std::int32_t fontSize() const;
  // The picture file in its place, embedded, at that size: the picture's own range from then on,
  // to be written over or read back.
  TextSite putPicture(const std::u16string& file, PictureSize size) const;
  HeldPictures pictures() const;

 private:
  std::shared_ptr<automation::Dispatch> range_;
};

class Story {
 public:
  Story(StoryKind kind, std::shared_ptr<automation::Dispatch> range) : kind_(kind), range_(std::move(range)) {}

  StoryKind kind() const { return kind_; }
  // Its text as Word holds it now: paragraphs end with "\r", line breaks are "\v".
  std::u16string text() const;
  // The occurrences of the text, matched exactly, in their order: at most count of them, fewer
  // where Word finds fewer.
  std::vector<TextSite> find(std::u16string_view text, std::size_t count) const;

 private:
  StoryKind kind_;
  std::shared_ptr<automation::Dispatch> range_;
};

// The stories of the connection's document, in Word's order of story types and, within a type,
// section by section and text box by text box.
std::vector<Story> storiesOf(const TqozWord& word);

}  // namespace word
