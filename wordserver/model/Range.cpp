// Range: a stretch of text, the text of a cell or the document's whole main text.

#include <array>
#include <optional>
#include <vector>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/CellBox.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/model/WordText.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

using namespace word;

class Range : public ModelObject {
 public:
  Range(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range,
        std::shared_ptr<OpenDocument> story = nullptr, std::optional<RangeInTable> inTable = std::nullopt)
      : session_(std::move(session)), range_(std::move(range)), story_(std::move(story)), inTable_(std::move(inTable)) {}

  const Reference<css::text::XTextRange>& textRange() const { return range_; }

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"text", kAnyRequest, &Range::text),
        entry(u"collapse", kCallOnly, &Range::collapse),
        entry(u"find", kGetOrCall, &Range::find),
        entry(u"cells", kGetOrCall, &Range::cells),
        entry(u"information", kReadingCall, &Range::information),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant text(Request request, const Arguments& args) {
    requireText();
    if (request == Request::Put) {
      const std::u16string text = args.positional.at(0).asString();
      requireWordText(text);
      session_->call([&] { replaceWithWordText(range_, text); });
      return {};
    }
    return Variant(session_->call([&] { return readText(); }));
  }

  Variant collapse(Request, const Arguments& args) {
    const std::int32_t direction = ArgumentReader(args, {u"Direction"}).int32(0, wdCollapseStart);
    if (direction != wdCollapseStart && direction != wdCollapseEnd) {
      throw AutomationError::serverException(u"不支持的折叠方向 " + toU16(std::to_string(direction)),
                                             status::word::kOutOfRange);
    }
    requireText();
    session_->call([&] {
      const auto text = range_->getText();
      range_ = text->createTextCursorByRange(direction == wdCollapseEnd ? range_->getEnd() : range_->getStart()).get();
    });
    wholeStory_ = false;
    wholeCell_ = false;
    return {};
  }

  // Only a range of a document's main text can be searched.
  Variant find(Request, const Arguments&) {
    if (!story_) notFound();
    return makeFind(session_, story_, range_, wholeStory_);
  }

  Variant cells(Request request, const Arguments& args) {
    if (!inTable_) {
      throw AutomationError::serverException(u"此命令无效，因为所选内容不在表格中", status::word::kNoSuchMember);
    }
    auto listed = inTable_->cell ? std::vector{*inTable_->cell}
                                 : session_->call([&] { return cellsOf(*inTable_->table); });
    const Variant cells = makeCells(session_, inTable_->table, std::move(listed));
    // Cells(n) is the collection's default member, Item.
    if (request == Request::Call && !args.positional.empty()) return cells.call(u"Item", args);
    return cells;
  }

  // The page the range ends on; for a cell's whole range, where its box lies on that page.
  Variant information(Request, const Arguments& args) {
    const std::int32_t type = ArgumentReader(args, {u"Type"}).int32(0);
    if (type == wdActiveEndPageNumber) {
      requireText();
      const OpenDocument* document = story_ ? story_.get() : inTable_ ? inTable_->table->document.get() : nullptr;
      if (!document) cannotInform(u"不知道这个区域属于哪个文档");
      return Variant(session_->call([&] { return pageOf(*document, range_->getEnd()); }));
    }
    if (type != wdHorizontalPositionRelativeToPage && type != wdVerticalPositionRelativeToPage) {
      cannotInform(u"不支持的信息类型 " + toU16(std::to_string(type)));
    }
    if (!wholeCell_) cannotInform(u"只能确定整个单元格的区域在页面上的位置");
    const CellBox box = session_->call([&] { return cellBox(*inTable_->table, *inTable_->cell); });
    return Variant(type == wdHorizontalPositionRelativeToPage ? box.left : box.top);
  }

  [[noreturn]] static void cannotInform(const std::u16string& why) {
    throw AutomationError::serverException(why, status::word::kCommandFailed);
  }

  // A table's whole range has no one text range in the office, which keeps each cell a text
  // of its own.
  void requireText() const {
    if (!range_.is()) {
      throw AutomationError::serverException(u"整个表格的区域只能列出单元格（Cells），请读写单元格的区域",
                                             status::word::kCommandFailed);
    }
  }

  std::u16string readText() const {
    std::u16string text = wordTextOf(range_);
    // A cell's text ends with Word's end-of-cell mark, the whole story with its last paragraph's
    // mark, neither of which the office gives.
    if (wholeCell_) return text + u"\r\a";
    return wholeStory_ ? text + u"\r" : text;
  }

  std::shared_ptr<WordSession> session_;
  Reference<css::text::XTextRange> range_;
  std::shared_ptr<OpenDocument> story_;  // the document, for a range of its main text
  std::optional<RangeInTable> inTable_;
  bool wholeStory_ = story_ != nullptr;
  bool wholeCell_ = inTable_ && inTable_->cell;
};

}  // namespace

Variant makeRange(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range,
                  std::optional<RangeInTable> inTable) {
  return Variant(std::make_shared<Range>(std::move(session), std::move(range), nullptr, std::move(inTable)));
}

Variant makeStoryRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  auto range = session->call([&] {
    const auto body = document->document->getText();
    const Reference<css::text::XTextCursor> cursor = body->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    return Reference<css::text::XTextRange>(cursor.get());
  });
  return Variant(std::make_shared<Range>(std::move(session), std::move(range), std::move(document)));
}

Reference<css::text::XTextRange> textRangeOf(const Variant& range) {
  std::shared_ptr<automation::Dispatch> object;
  try {
    object = range.asObject();  // also through a reference
  } catch (const AutomationError&) {
    return {};
  }
  const auto* ours = dynamic_cast<const Range*>(object.get());
  return ours ? ours->textRange() : Reference<css::text::XTextRange>();
}

}  // namespace wordserver
