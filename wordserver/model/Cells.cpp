// Cells: the cells of a range in a table, in Word's order, as listed when the collection was made.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

class Cells : public ModelObject {
 public:
  Cells(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table, std::vector<WordCell> cells)
      : session_(std::move(session)), table_(std::move(table)), cells_(std::move(cells)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Cells::count),
        entry(u"item", kReadingCall, &Cells::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(static_cast<std::int32_t>(cells_.size()));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    session_->requireRunning();
    if (index < 1 || index > static_cast<std::int32_t>(cells_.size())) {
      throw AutomationError::serverException(u"集合中没有第 " + toU16(std::to_string(index)) + u" 个单元格（共有 " +
                                                 toU16(std::to_string(cells_.size())) + u" 个）",
                                             status::word::kNoSuchMember);
    }
    return makeCell(session_, table_, cells_[static_cast<std::size_t>(index - 1)]);
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<const NumberedTable> table_;
  std::vector<WordCell> cells_;
};

}  // namespace

Variant makeCells(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table,
                  std::vector<WordCell> cells) {
  return Variant(std::make_shared<Cells>(std::move(session), std::move(table), std::move(cells)));
}

}  // namespace wordserver
