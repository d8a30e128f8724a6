#pragma once
// One copy of the template, in the steps the run takes for it: the record of what goes into it,
// the template's cells filled from that record, and the filled template put out.

#include <cstdint>
#include <string>
#include <vector>

#include "batch/RunHost.h"
#include "wordauto/CellText.h"

class TqozWord;

namespace batch {

// The template's table whose cells the run fills: its first.
inline constexpr std::int32_t kFirstTable = 1;

struct CellText {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::u16string text;
  // A photo's field: the ready picture file that goes in place of the text, at that size.
  std::u16string picture{};
  word::PictureSize pictureSize{};

  bool operator==(const CellText&) const = default;
};

// One copy: whose it is, and the cells of the template's first table written for it, in order.
struct CopyRecord {
  std::u16string name;
  std::vector<CellText> cells;
  std::vector<std::u16string> fields;  // the line's fields, the name first, for its placeholders
  std::int64_t number = 0;  // its place among the list's names, from 1, which numbers its output
  std::u16string title;     // "0001-张三": what its file or print job is called
};

// Where a line's second, third, … field goes: a cell of the first table, filled without the
// prefix.
struct FieldCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
};

// The record for a name from the boxes as they read now, in this order: the column, the prefix,
// the row. A box that holds no integer fails here with the window's message.
CopyRecord recordFor(RunHost& host, const std::u16string& name);
// The same for a line's fields: the first is the name; each further cell gets its field, or
// nothing (its text replaced by none) where the line has fewer fields. Without the name's cell
// (the name goes only where its placeholders are) the boxes are not read.
CopyRecord recordFor(RunHost& host, const std::vector<std::u16string>& fields, const std::vector<FieldCell>& further,
                     bool nameCell = true);

// Fails, before the first copy, for a further cell the template's first table lacks, naming the
// field it is for; Word's other failures go through as they are.
void requireFieldCells(TqozWord& word, const std::vector<FieldCell>& further);

// Writes a cell of the template's first table, or puts its picture in; gives back Word's cell,
// to read it back by.
word::WrittenCell fill(TqozWord& word, const CellText& cell);
// Writes the record's cells into the template's first table; Word's cells in the record's order.
std::vector<word::WrittenCell> fill(TqozWord& word, const CopyRecord& copy);

// What becomes of a filled copy.
class CopyOutput {
 public:
  virtual ~CopyOutput() = default;
  // Once the template is open, before the first copy: a refusal here prints nothing.
  virtual void begin(TqozWord& /*word*/) {}
  virtual void output(TqozWord& word, const CopyRecord& copy) = 0;
  // What a copy held back before it went out did not get: "没有打印".
  virtual std::u16string heldBack() const { return u"没有打印"; }
};

// Word prints the copy once on its current printer. The job is titled after the copy where
// the printer lets the client title it (the Linux stand-in's PDF folder and CUPS queues).
class PrintedCopy final : public CopyOutput {
 public:
  void output(TqozWord& word, const CopyRecord& copy) override;
};

}  // namespace batch
