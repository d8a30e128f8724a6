#pragma once
// The list's photos: a field that names a picture file goes into its cell as that picture. Every
// photo of the list is made ready (read, checked, turned upright and scaled down) before the
// first copy, each file once; a line changed during the run has its photo made ready then.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/CopySteps.h"
#include "batch/NameLines.h"
#include "wordauto/CellText.h"
#include "wordauto/TablePage.h"

class TqozWord;

namespace batch {

// A picture made ready to go into a copy: the file to put in, and its size in pixels.
struct ReadyPhoto {
  std::u16string file;
  std::int32_t width = 0, height = 0;
  bool operator==(const ReadyPhoto&) const = default;
};

// Whether a field is a photo, and the photo it names made ready.
class PhotoMaker {
 public:
  virtual ~PhotoMaker() = default;
  // The field, blanks around it dropped, ends in .jpg, .jpeg, .png, .bmp or .gif, any case.
  virtual bool namesPhoto(std::u16string_view field) const;
  // Fails (base::Failure) with why the picture cannot be used, in a few words.
  virtual ReadyPhoto make(const std::u16string& field) = 0;
};

// The list's columns (from 0) that the further cells take: the 2nd field's is 1.
std::vector<std::size_t> furtherColumns(const std::vector<FieldCell>& further);

// The columns that may hold photos: the further cells' and those of the placeholders besides
// the name's, each once.
std::vector<std::size_t> photoColumns(const std::vector<FieldCell>& further, const std::vector<std::size_t>& placeholders);

// The largest size of the photo's shape that the room holds, in whole points, at least 1 by 1.
word::PictureSize fittedInto(const word::PageBox& room, const ReadyPhoto& photo);

class ListPhotos {
 public:
  ListPhotos() = default;
  // Photos made ready as they are asked for, none beforehand: a look at one copy.
  ListPhotos(PhotoMaker& maker, std::vector<std::size_t> columns) : maker_(&maker), columns_(std::move(columns)) {}
  // The photos of the lines from the first-th name on, in the columns given (from 0), made
  // ready; refuses, with the user's text, when any cannot be, naming the first few and counting
  // them all. say shows how far it has got.
  static ListPhotos ready(const NameLines& lines, int firstName, const std::vector<std::size_t>& columns,
                          PhotoMaker& maker, const std::function<void(const std::u16string&)>& say);

  bool empty() const { return columns_.empty(); }
  // The photo a field of the column names, made ready now if it was not; none for a field that
  // names none or a column that takes no photos. A failure here stops the run.
  const ReadyPhoto* of(std::size_t column, const std::u16string& field);

 private:
  PhotoMaker* maker_ = nullptr;
  std::vector<std::size_t> columns_;
  std::map<std::u16string, ReadyPhoto> ready_;
};

// The room each further cell gives a photo, measured once, when the first photo needs it, as Word
// lays the first table out: the cell's box less its inner margins.
class PhotoRooms {
 public:
  explicit PhotoRooms(std::vector<FieldCell> further) : further_(std::move(further)) {}

  // The copy's further cells whose field names a photo take that photo, fitted into the cell's
  // room, in place of their text. Refuses a cell that does not stand on the table's first page.
  void place(TqozWord& word, CopyRecord& copy, ListPhotos& photos);

 private:
  const word::PageBox& room(TqozWord& word, std::size_t index);

  std::vector<FieldCell> further_;
  std::optional<std::vector<word::CellOnPage>> layout_;
  std::map<std::size_t, word::PageBox> rooms_;
};

}  // namespace batch
