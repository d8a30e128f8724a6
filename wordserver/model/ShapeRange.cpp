// ShapeRange, Shape and TextFrame: the text boxes of a story as Word's shapes, each with the
// range of its text.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

class TextFrame : public ModelObject {
 public:
  TextFrame(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
            Reference<css::text::XText> text)
      : session_(std::move(session)), document_(std::move(document)), text_(std::move(text)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"hastext", kGetOrCall, &TextFrame::hasText),
        entry(u"textrange", kGetOrCall, &TextFrame::textRange),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  // Word's MsoTriState: -1 true, 0 false. Empty paragraphs are no text.
  Variant hasText(Request, const Arguments&) {
    const bool any = session_->call([&] {
      const std::u16string text = toU16(text_->getString());
      return text.find_first_not_of(u"\r\n") != std::u16string::npos;
    });
    return Variant(any ? -1 : 0);
  }

  Variant textRange(Request, const Arguments&) {
    return makeStoryRange(session_, document_, Story{StoryType::TextFrame, text_});
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  Reference<css::text::XText> text_;
};

class Shape : public ModelObject {
 public:
  Shape(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, Reference<css::text::XText> text)
      : session_(std::move(session)), document_(std::move(document)), text_(std::move(text)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"textframe", kGetOrCall, &Shape::textFrame),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant textFrame(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(std::make_shared<TextFrame>(session_, document_, text_));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  Reference<css::text::XText> text_;
};

class ShapeRange : public ModelObject {
 public:
  ShapeRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
             std::vector<Reference<css::text::XText>> boxes)
      : session_(std::move(session)), document_(std::move(document)), boxes_(std::move(boxes)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &ShapeRange::count),
        entry(u"item", kReadingCall, &ShapeRange::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(static_cast<std::int32_t>(boxes_.size()));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    session_->requireRunning();
    if (index < 1 || index > static_cast<std::int32_t>(boxes_.size())) {
      throw AutomationError::serverException(u"这里没有第 " + toU16(std::to_string(index)) + u" 个图形（共有 " +
                                                 toU16(std::to_string(boxes_.size())) + u" 个）",
                                             status::word::kNoSuchMember);
    }
    return Variant(std::make_shared<Shape>(session_, document_, boxes_[static_cast<std::size_t>(index - 1)]));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::vector<Reference<css::text::XText>> boxes_;
};

}  // namespace

Variant makeShapeRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                       std::vector<Reference<css::text::XText>> boxes) {
  return Variant(std::make_shared<ShapeRange>(std::move(session), std::move(document), std::move(boxes)));
}

}  // namespace wordserver
