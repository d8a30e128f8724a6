// Table: its cells and its whole range.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"

namespace wordserver {

using css::uno::Reference;

namespace {

class Table : public ModelObject {
 public:
  Table(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table)
      : session_(std::move(session)), table_(std::move(table)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"cell", kReadingCall, &Table::cell),
        entry(u"range", kGetOrCall, &Table::range),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant cell(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"Row", u"Column"});
    const std::int32_t row = reader.int32(0);
    const std::int32_t column = reader.int32(1);
    auto text = session_->call([&] { return cellAt(*table_, row, column); });
    return makeCell(session_, table_, {row, column, std::move(text)});
  }

  Variant range(Request, const Arguments&) {
    session_->requireRunning();
    return makeRange(session_, nullptr, RangeInTable{table_, std::nullopt});
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<const NumberedTable> table_;
};

}  // namespace

Variant makeTable(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                  Reference<css::text::XTextTable> table, std::optional<docx::TableLayout> layout) {
  auto numbered =
      std::make_shared<const NumberedTable>(NumberedTable{std::move(document), std::move(table), std::move(layout)});
  return Variant(std::make_shared<Table>(std::move(session), std::move(numbered)));
}

}  // namespace wordserver
