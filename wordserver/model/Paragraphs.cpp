// The selection's Paragraphs: those the selection touches, at least the one it is in, each read
// as Word reads a paragraph, its text with its final mark.

#include <array>
#include <vector>

#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

std::vector<std::u16string> selectedParagraphs(const OpenDocument& document) {
  const auto selection = viewCursor(document);
  const auto text = selection->getText();
  const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
  const Reference<css::text::XParagraphCursor> cursor(text->createTextCursorByRange(selection->getStart()),
                                                      UNO_QUERY_THROW);
  cursor->gotoStartOfParagraph(false);
  std::vector<std::u16string> paragraphs;
  for (;;) {
    cursor->gotoEndOfParagraph(true);
    paragraphs.push_back(toU16(cursor->getString()) + u"\r");
    // Past the selection's end: compareRegionEnds says 1 while the paragraph ends before it.
    if (compare->compareRegionEnds(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW), selection->getEnd()) != 1)
      break;
    if (!cursor->gotoNextParagraph(false)) break;
  }
  return paragraphs;
}

class Paragraph : public ModelObject {
 public:
  explicit Paragraph(std::u16string text) : text_(std::move(text)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"text", kGetOrCall, &Paragraph::text),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant text(Request, const Arguments&) { return Variant(text_); }

  std::u16string text_;
};

class Paragraphs : public ModelObject {
 public:
  Paragraphs(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Paragraphs::count),
        entry(u"item", kGetOrCall, &Paragraphs::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    return Variant(static_cast<std::int32_t>(session_->call([&] { return selectedParagraphs(*document_); }).size()));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    const auto paragraphs = session_->call([&] { return selectedParagraphs(*document_); });
    if (index < 1 || index > static_cast<std::int32_t>(paragraphs.size())) {
      throw AutomationError::serverException(u"集合中没有第 " + toU16(std::to_string(index)) + u" 个段落（共有 " +
                                                 toU16(std::to_string(paragraphs.size())) + u" 个）",
                                             status::word::kNoSuchMember);
    }
    return Variant(std::make_shared<Paragraph>(paragraphs[static_cast<std::size_t>(index - 1)]));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeParagraphs(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Paragraphs>(std::move(session), std::move(document)));
}

}  // namespace wordserver
