// Range: a stretch of text, the text of a cell or a whole story (the main text, a header or
// footer, a text box, a note).

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/CellBox.h"
#include "wordserver/model/CharacterSize.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/SearchedRange.h"
#include "wordserver/model/TextBoxes.h"
#include "wordserver/model/TextOnPage.h"
#include "wordserver/model/WordText.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

using namespace word;

Reference<css::text::XTextRange> wholeTextOf(const Reference<css::text::XText>& text) {
  const Reference<css::text::XTextCursor> cursor = text->createTextCursor();
  cursor->gotoStart(false);
  cursor->gotoEnd(true);
  return Reference<css::text::XTextRange>(cursor.get());
}

class Range : public ModelObject, public SearchedRange, public std::enable_shared_from_this<Range> {
 public:
  // story: where the range lies, for a range of one of the document's stories; a whole story
  // when wholeStory.
  Range(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range,
        std::shared_ptr<OpenDocument> document = nullptr, std::optional<Story> story = std::nullopt,
        bool wholeStory = false, std::optional<RangeInTable> inTable = std::nullopt)
      : session_(std::move(session)),
        range_(std::move(range)),
        document_(std::move(document)),
        story_(std::move(story)),
        inTable_(std::move(inTable)),
        wholeStory_(wholeStory) {}

  const Reference<css::text::XTextRange>& textRange() const { return range_; }
  // The document the range lies in, when it is known.
  std::shared_ptr<OpenDocument> owner() const {
    return document_ ? document_ : inTable_ ? inTable_->table->document : nullptr;
  }

  SearchScope searchScope() const override {
    return {.range = range_, .story = story_->text, .wholeStory = wholeStory_, .collapsed = collapsed_};
  }
  void redefine(const Reference<css::text::XTextRange>& match) override {
    range_ = match;
    wholeStory_ = wholeCell_ = collapsed_ = false;
  }

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"text", kAnyRequest, &Range::text),
        entry(u"collapse", kCallOnly, &Range::collapse),
        entry(u"duplicate", kGetOrCall, &Range::duplicate),
        entry(u"find", kGetOrCall, &Range::find),
        entry(u"storytype", kGetOrCall, &Range::storyType),
        entry(u"nextstoryrange", kGetOrCall, &Range::nextStoryRange),
        entry(u"shaperange", kGetOrCall, &Range::shapeRange),
        entry(u"cells", kGetOrCall, &Range::cells),
        entry(u"information", kReadingCall, &Range::information),
        entry(u"font", kGetOrCall, &Range::font),
        entry(u"paragraphformat", kGetOrCall, &Range::paragraphFormat),
        entry(u"inlineshapes", kGetOrCall, &Range::inlineShapes),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant text(Request request, const Arguments& args) {
    if (request != Request::Put && absentStory()) return Variant(u"\r");  // as Word's empty story
    requireText();
    if (request == Request::Put) {
      const std::u16string text = args.positional.at(0).asString();
      requireWordText(text);
      session_->call([&] { put(text); });
      return {};
    }
    return Variant(session_->call([&] { return readText(); }));
  }

  // The range spans the new text afterwards, as in Word. A cell's own range is the cell's
  // text and stays so.
  void put(const std::u16string& text) {
    if (wholeCell_) return replaceWithWordText(range_, text);
    Reference<css::text::XTextCursor> cursor(range_, css::uno::UNO_QUERY);
    if (!cursor.is()) cursor = range_->getText()->createTextCursorByRange(range_);
    replaceWithWordText(cursor, text);
    range_.set(cursor, css::uno::UNO_QUERY_THROW);
    wholeStory_ = false;
    collapsed_ = text.empty();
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
    collapsed_ = true;
    return {};
  }

  // A range of its own over the same text.
  Variant duplicate(Request, const Arguments&) {
    auto copy = std::make_shared<Range>(*this);
    if (range_.is()) {
      copy->range_ = session_->call(
          [&] { return Reference<css::text::XTextRange>(range_->getText()->createTextCursorByRange(range_).get()); });
    }
    return Variant(std::move(copy));
  }

  // Only a range of one of a document's stories can be searched.
  Variant find(Request, const Arguments&) {
    if (!document_ || !story_) notFound();
    requireText();
    return makeFind(session_, document_, std::static_pointer_cast<SearchedRange>(shared_from_this()));
  }

  // A table's cells lie in the main text, the only story whose tables are handed out.
  Variant storyType(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(static_cast<std::int32_t>(story_ ? story_->type : StoryType::MainText));
  }

  // The story of the same type that follows this range's, or Nothing.
  Variant nextStoryRange(Request, const Arguments&) {
    session_->requireRunning();
    if (!document_ || !story_ || !story_->text.is()) return {};
    std::optional<Story> next = session_->call([&]() -> std::optional<Story> {
      const auto stories = storiesOf(requireOpen(*document_), story_->type);
      const auto at = std::find(stories.begin(), stories.end(), story_->text);
      if (at == stories.end() || at + 1 == stories.end()) return std::nullopt;
      return Story{story_->type, *(at + 1)};
    });
    if (!next) return {};
    return makeStoryRange(session_, document_, std::move(*next));
  }

  // The text boxes of a whole story; in the office they are anchored in the story's text.
  Variant shapeRange(Request, const Arguments&) {
    if (!document_ || !story_) notFound();
    if (!wholeStory_) {
      throw AutomationError::serverException(u"只能列出整个文字部分（StoryRanges）中的图形",
                                             status::word::kCommandFailed);
    }
    auto boxes = session_->call([&] {
      return story_->text.is() ? textBoxesIn(requireOpen(*document_), story_->text)
                               : std::vector<Reference<css::text::XText>>();
    });
    return makeShapeRange(session_, document_, std::move(boxes));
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

  // The page the range ends on, where its start lies on its page, whether it lies in a table. A
  // cell's whole range lies where its box does.
  Variant information(Request, const Arguments& args) {
    const std::int32_t type = ArgumentReader(args, {u"Type"}).int32(0);
    if (type == wdWithInTable) {
      if (inTable_) return Variant::boolean(true);
      if (absentStory()) return Variant::boolean(false);
      requireText();
      return Variant::boolean(session_->call([&] { return liesInTable(range_); }));
    }
    if (type != wdActiveEndPageNumber && type != wdHorizontalPositionRelativeToPage &&
        type != wdVerticalPositionRelativeToPage) {
      cannotInform(u"不支持的信息类型 " + toU16(std::to_string(type)));
    }
    if (wholeCell_ && type != wdActiveEndPageNumber) {
      const CellBox box = session_->call([&] { return cellBox(*inTable_->table, *inTable_->cell); });
      return Variant(type == wdHorizontalPositionRelativeToPage ? box.left : box.top);
    }
    requireText();
    const auto document = owner();
    if (!document) cannotInform(u"不知道这个区域属于哪个文档");
    const TextSpot spot = session_->call([&] {
      if (type == wdActiveEndPageNumber) return textSpot(*document, range_->getEnd());
      // Only the top needs the size, for the room Word puts above a line.
      const double size = type == wdVerticalPositionRelativeToPage ? characterSize(session_->context(), range_) : 0;
      return textSpot(*document, range_->getStart(), size);
    });
    if (type == wdActiveEndPageNumber) return Variant(spot.page);
    return Variant(type == wdHorizontalPositionRelativeToPage ? spot.left : spot.top);
  }

  // The font of the range as it stands when asked.
  Variant font(Request, const Arguments&) {
    requireText();
    return makeRangeFont(session_, [self = shared_from_this()] { return self->range_; });
  }

  Variant paragraphFormat(Request, const Arguments&) {
    requireText();
    return makeRangeParagraphFormat(session_, [self = shared_from_this()] { return self->range_; });
  }

  // The pictures in the range as it stands when asked.
  Variant inlineShapes(Request request, const Arguments& args) {
    requireText();
    auto document = owner();
    if (!document) {
      throw AutomationError::serverException(u"不知道这个区域属于哪个文档", status::word::kCommandFailed);
    }
    const Variant shapes =
        makeRangeInlineShapes(session_, std::move(document), [self = shared_from_this()] { return self->range_; });
    // InlineShapes(n) is the collection's default member, Item.
    if (request == Request::Call && !args.positional.empty()) return shapes.call(u"Item", args);
    return shapes;
  }

  [[noreturn]] static void cannotInform(const std::u16string& why) {
    throw AutomationError::serverException(why, status::word::kCommandFailed);
  }

  // A header or footer the section does not show: Word has one, empty, the office none.
  bool absentStory() const { return story_ && !story_->text.is(); }

  // A table's whole range has no one text range in the office, which keeps each cell a text
  // of its own.
  void requireText() const {
    if (absentStory()) {
      throw AutomationError::serverException(u"这一节的页面上没有这个页眉或页脚，无法编辑或查找",
                                             status::word::kCommandFailed);
    }
    if (!range_.is()) {
      throw AutomationError::serverException(u"整个表格的区域只能列出单元格（Cells），请读写单元格的区域",
                                             status::word::kCommandFailed);
    }
  }

  // A whole story reads all of its text, whatever a put in it did to the range.
  std::u16string readText() const {
    std::u16string text = wordTextOf(wholeStory_ ? Reference<css::text::XTextRange>(story_->text.get()) : range_);
    // A cell's text ends with Word's end-of-cell mark, the whole story with its last paragraph's
    // mark, neither of which the office gives.
    if (wholeCell_) return text + u"\r\a";
    return wholeStory_ ? text + u"\r" : text;
  }

  std::shared_ptr<WordSession> session_;
  Reference<css::text::XTextRange> range_;
  std::shared_ptr<OpenDocument> document_;  // for a range of one of its stories
  std::optional<Story> story_;
  std::optional<RangeInTable> inTable_;
  bool wholeStory_;
  bool wholeCell_ = inTable_ && inTable_->cell;
  bool collapsed_ = false;
};

}  // namespace

Variant makeRange(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range,
                  std::optional<RangeInTable> inTable) {
  return Variant(
      std::make_shared<Range>(std::move(session), std::move(range), nullptr, std::nullopt, false, std::move(inTable)));
}

Variant makeDocumentRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                          Reference<css::text::XTextRange> range) {
  return Variant(std::make_shared<Range>(std::move(session), std::move(range), std::move(document)));
}

Variant makeStoryRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  Story story{StoryType::MainText, nullptr};
  auto range = session->call([&] {
    story.text = document->document->getText();
    return wholeTextOf(story.text);
  });
  return Variant(
      std::make_shared<Range>(std::move(session), std::move(range), std::move(document), std::move(story), true));
}

Variant makeStoryRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, Story story) {
  Reference<css::text::XTextRange> range;
  if (story.text.is()) range = session->call([&] { return wholeTextOf(story.text); });
  return Variant(
      std::make_shared<Range>(std::move(session), std::move(range), std::move(document), std::move(story), true));
}

namespace {

std::shared_ptr<const Range> rangeIn(const Variant& range) {
  try {
    return std::dynamic_pointer_cast<const Range>(range.asObject());  // also through a reference
  } catch (const AutomationError&) {
    return nullptr;
  }
}

}  // namespace

Reference<css::text::XTextRange> textRangeOf(const Variant& range) {
  const auto ours = rangeIn(range);
  return ours ? ours->textRange() : Reference<css::text::XTextRange>();
}

std::shared_ptr<OpenDocument> documentOfRange(const Variant& range) {
  const auto ours = rangeIn(range);
  return ours ? ours->owner() : nullptr;
}

}  // namespace wordserver
