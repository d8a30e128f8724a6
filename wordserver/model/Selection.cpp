// Selection: Word's insertion point or selected text in the active document, kept by the
// office's view cursor.

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/view/XLineCursor.hpp>
#include <com/sun/star/view/XViewCursor.hpp>

#include "model/ModelObject.h"
#include "model/Objects.h"
#include "model/ViewCursor.h"
#include "office/UnoText.h"
#include "wordauto/WordConstants.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

using namespace word;

std::u16string number(std::int32_t value) { return toU16(std::to_string(value)); }

class Selection : public ModelObject {
 public:
  Selection(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    if (member == u"font") return object(request, makeFont(session_, document_));
    if (member == u"paragraphformat") return object(request, makeParagraphFormat(session_, document_));
    if (member == u"inlineshapes") return object(request, makeInlineShapes(session_, document_));
    if (member == u"paragraphs") {
      if (request == Request::Put) unknownKind();
      const Variant paragraphs = makeParagraphs(session_, document_);
      // Paragraphs(n) is the collection's default member, Item.
      if (request == Request::Call && !args.positional.empty()) return paragraphs.call(u"Item", args);
      return paragraphs;
    }
    if (request != Request::Call) {
      if (member == u"typetext" || member == u"typeparagraph" || member == u"homekey" || member == u"endkey" ||
          member == u"moveup" || member == u"movedown" || member == u"insertbreak") {
        unknownKind();
      }
      notFound();
    }
    if (member == u"typetext") {
      const std::u16string text = ArgumentReader(args, {u"Text"}).string(0);
      session_->call([&] { typeText(text); });
      return {};
    }
    if (member == u"typeparagraph") {
      session_->call([&] { typeParagraph(); });
      return {};
    }
    if (member == u"homekey" || member == u"endkey") {
      const ArgumentReader reader(args, {u"Unit", u"Extend"});
      const std::int32_t unit = reader.int32(0, wdLine);
      const bool extend = reader.int32(1, 0) == wdExtend;
      if (unit != wdLine && unit != wdStory) refuseUnit(unit);
      session_->call([&] { goToEnd(member == u"homekey", unit, extend); });
      return {};
    }
    if (member == u"moveup" || member == u"movedown") {
      const ArgumentReader reader(args, {u"Unit", u"Count", u"Extend"});
      const std::int32_t unit = reader.int32(0, wdLine);
      const std::int32_t count = reader.int32(1, 1);
      const bool extend = reader.int32(2, 0) == wdExtend;
      if (unit != wdLine) refuseUnit(unit);
      return Variant(session_->call([&] { return moveLines(member == u"movedown", count, extend); }));
    }
    if (member == u"insertbreak") {
      const std::int32_t type = ArgumentReader(args, {u"Type"}).int32(0, wdPageBreak);
      if (type != wdSectionBreakNextPage && type != wdPageBreak) {
        throw AutomationError::serverException(
            u"不支持的分隔符类型 " + number(type) + u"：只能插入分页符（7）或下一页分节符（2）",
            status::word::kOutOfRange);
      }
      session_->call([&] { insertBreak(type); });
      return {};
    }
    notFound();
  }

 private:
  static Variant object(Request request, Variant value) {
    if (request == Request::Put) unknownKind();
    return value;
  }

  [[noreturn]] static void refuseUnit(std::int32_t unit) {
    throw AutomationError::serverException(u"不支持的移动单位 " + number(unit), status::word::kOutOfRange);
  }

  // Typed text replaces what is selected and takes the insertion point's format; the insertion
  // point ends after it.
  void typeText(const std::u16string& text) {
    const auto cursor = viewCursor(*document_);
    const auto owner = cursor->getText();
    const Reference<css::text::XTextCursor> typed = owner->createTextCursorByRange(cursor.get());
    typed->setString(toOU(text));
    document_->typing.applyTo(Reference<css::beans::XPropertySet>(typed, UNO_QUERY_THROW));
    cursor->gotoRange(typed->getEnd(), false);
  }

  void typeParagraph() {
    const auto cursor = viewCursor(*document_);
    cursor->getText()->insertControlCharacter(cursor.get(), css::text::ControlCharacter::PARAGRAPH_BREAK, true);
    cursor->collapseToEnd();
  }

  void goToEnd(bool home, std::int32_t unit, bool extend) {
    const auto cursor = viewCursor(*document_);
    if (unit == wdStory) {
      const auto body = document_->document->getText();
      cursor->gotoRange(home ? body->getStart() : body->getEnd(), extend);
    } else {
      const Reference<css::view::XLineCursor> line(cursor, UNO_QUERY_THROW);
      if (home) {
        line->gotoStartOfLine(extend);
      } else {
        line->gotoEndOfLine(extend);
      }
    }
    document_->typing = {};  // the insertion point takes the format of its new place
  }

  // Word answers with the number of lines it moved, fewer at the start or end of the text.
  std::int32_t moveLines(bool down, std::int32_t count, bool extend) {
    const auto cursor = viewCursor(*document_);
    const Reference<css::view::XViewCursor> lines(cursor, UNO_QUERY_THROW);
    std::int32_t moved = 0;
    while (moved < count) {
      // On the first or last line the office still moves, to that line's start or end; Word
      // stays where it is.
      const auto before = cursor->getText()->createTextCursorByRange(cursor.get());
      const sal_Int32 height = cursor->getPosition().Y;
      if (!(down ? lines->goDown(1, extend) : lines->goUp(1, extend))) break;
      if (cursor->getPosition().Y == height) {
        cursor->gotoRange(before->getStart(), false);
        if (extend) cursor->gotoRange(before->getEnd(), true);
        break;
      }
      ++moved;
    }
    document_->typing = {};
    return moved;
  }

  // Both start a new page; the section break's page starts the page style anew, the office's
  // nearest to a section of its own.
  void insertBreak(std::int32_t type) {
    const auto cursor = viewCursor(*document_);
    cursor->getText()->insertControlCharacter(cursor.get(), css::text::ControlCharacter::PARAGRAPH_BREAK, true);
    cursor->collapseToEnd();
    const Reference<css::beans::XPropertySet> paragraph(cursor, UNO_QUERY_THROW);
    if (type == wdPageBreak) {
      paragraph->setPropertyValue("BreakType", Any(css::style::BreakType_PAGE_BEFORE));
    } else {
      rtl::OUString style;
      paragraph->getPropertyValue("PageStyleName") >>= style;
      paragraph->setPropertyValue("PageDescName", Any(style));
    }
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeSelection(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Selection>(std::move(session), std::move(document)));
}

}  // namespace wordserver
