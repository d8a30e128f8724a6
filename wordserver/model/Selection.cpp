// Selection: Word's insertion point or selected text in the active document, kept by the
// office's view cursor.

#include <array>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/view/XLineCursor.hpp>
#include <com/sun/star/view/XViewCursor.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/model/WordText.h"
#include "wordserver/office/UnoText.h"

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
    static constexpr std::array members = {
        entry(u"font", kGetOrCall, &Selection::font),
        entry(u"paragraphformat", kGetOrCall, &Selection::paragraphFormat),
        entry(u"inlineshapes", kGetOrCall, &Selection::inlineShapes),
        entry(u"paragraphs", kGetOrCall, &Selection::paragraphs),
        entry(u"typetext", kCallOnly, &Selection::typeText),
        entry(u"typeparagraph", kCallOnly, &Selection::typeParagraph),
        entry(u"homekey", kCallOnly, &Selection::homeKey),
        entry(u"endkey", kCallOnly, &Selection::endKey),
        entry(u"moveup", kCallOnly, &Selection::moveUp),
        entry(u"movedown", kCallOnly, &Selection::moveDown),
        entry(u"insertbreak", kCallOnly, &Selection::insertBreak),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant font(Request, const Arguments&) { return makeFont(session_, document_); }
  Variant paragraphFormat(Request, const Arguments&) { return makeParagraphFormat(session_, document_); }
  Variant inlineShapes(Request, const Arguments&) { return makeInlineShapes(session_, document_); }

  Variant paragraphs(Request request, const Arguments& args) {
    const Variant paragraphs = makeParagraphs(session_, document_);
    // Paragraphs(n) is the collection's default member, Item.
    if (request == Request::Call && !args.positional.empty()) return paragraphs.call(u"Item", args);
    return paragraphs;
  }

  Variant typeText(Request, const Arguments& args) {
    const std::u16string text = ArgumentReader(args, {u"Text"}).string(0);
    requireWordText(text);
    session_->call([&] { insertText(text); });
    return {};
  }

  Variant typeParagraph(Request, const Arguments&) {
    session_->call([&] { insertParagraph(); });
    return {};
  }

  Variant homeKey(Request, const Arguments& args) { return key(true, args); }
  Variant endKey(Request, const Arguments& args) { return key(false, args); }

  Variant key(bool home, const Arguments& args) {
    const ArgumentReader reader(args, {u"Unit", u"Extend"});
    const std::int32_t unit = reader.int32(0, wdLine);
    const bool extend = reader.int32(1, 0) == wdExtend;
    if (unit != wdLine && unit != wdStory) refuseUnit(unit);
    session_->call([&] { goToEnd(home, unit, extend); });
    return {};
  }

  Variant moveUp(Request, const Arguments& args) { return move(false, args); }
  Variant moveDown(Request, const Arguments& args) { return move(true, args); }

  Variant move(bool down, const Arguments& args) {
    const ArgumentReader reader(args, {u"Unit", u"Count", u"Extend"});
    const std::int32_t unit = reader.int32(0, wdLine);
    const std::int32_t count = reader.int32(1, 1);
    const bool extend = reader.int32(2, 0) == wdExtend;
    if (unit != wdLine) refuseUnit(unit);
    return Variant(session_->call([&] { return moveLines(down, count, extend); }));
  }

  Variant insertBreak(Request, const Arguments& args) {
    const std::int32_t type = ArgumentReader(args, {u"Type"}).int32(0, wdPageBreak);
    if (type != wdSectionBreakNextPage && type != wdPageBreak) {
      throw AutomationError::serverException(
          u"不支持的分隔符类型 " + number(type) + u"：只能插入分页符（7）或下一页分节符（2）",
          status::word::kOutOfRange);
    }
    session_->call([&] { startNewPage(type); });
    return {};
  }

  [[noreturn]] static void refuseUnit(std::int32_t unit) {
    throw AutomationError::serverException(u"不支持的移动单位 " + number(unit), status::word::kOutOfRange);
  }

  // Typed text replaces what is selected and takes the insertion point's format; the insertion
  // point ends after it.
  void insertText(const std::u16string& text) {
    const auto cursor = viewCursor(*document_);
    const auto owner = cursor->getText();
    const Reference<css::text::XTextCursor> typed = owner->createTextCursorByRange(cursor.get());
    replaceWithWordText(typed, text);
    document_->typing.applyTo(Reference<css::beans::XPropertySet>(typed, UNO_QUERY_THROW));
    cursor->gotoRange(typed->getEnd(), false);
  }

  void insertParagraph() {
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
  void startNewPage(std::int32_t type) {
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
