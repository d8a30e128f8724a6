#pragma once
// A cell's text read back from Word, and what Word itself makes of a text put into a cell: a copy
// whose cells hold anything else was not filled as meant.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace automation {
class Dispatch;
class Variant;
}  // namespace automation

namespace word {

// The text a cell holds once text is put into its range, by Word's own rules and no others:
// - a carriage return followed by a line feed ends one paragraph ("\r\n" reads back as "\r");
// - a line feed on its own ends a paragraph too ("\n" reads back as "\r").
// A manual line break ("\v"), a tab and every other character stay as they are.
std::u16string asCellHolds(std::u16string_view text);

// A cell's text as Word reads it, without the end-of-cell mark ("\r\a") Word ends it with.
std::u16string withoutCellMark(std::u16string text);

// A picture's size on the page, in whole points.
struct PictureSize {
  std::int32_t width = 0, height = 0;
  bool operator==(const PictureSize&) const = default;
};

// How many pictures a cell holds in its text, and the first one's size.
struct HeldPictures {
  std::int32_t count = 0;
  PictureSize first;
  bool operator==(const HeldPictures&) const = default;
};

// Whether a range's text and pictures are one picture and nothing else: Word's text of a picture
// in the text is one mark, "/"; the Linux Word's none.
bool onlyOnePicture(std::u16string_view text, const HeldPictures& pictures);

// A cell that was written, kept to be read back: Word's cell object, whose range is asked anew
// at each read, so the read sees what the cell holds then.
class WrittenCell {
 public:
  WrittenCell() = default;
  explicit WrittenCell(const automation::Variant& cell);

  // Its text as Word holds it now, without the end-of-cell mark; empty for no cell.
  std::u16string text() const;
  // The pictures it holds in its text now.
  HeldPictures pictures() const;

 private:
  std::shared_ptr<automation::Dispatch> cell_;
};

}  // namespace word
