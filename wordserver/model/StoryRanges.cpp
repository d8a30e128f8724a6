// StoryRanges: the first story of each type the document has, by Word's WdStoryType.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

class StoryRanges : public ModelObject {
 public:
  StoryRanges(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &StoryRanges::count),
        entry(u"item", kReadingCall, &StoryRanges::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    return Variant(session_->call([&] {
      std::int32_t types = 0;
      for (const StoryType type : kStoryTypes) {
        if (!storiesOf(requireOpen(*document_), type).empty()) ++types;
      }
      return types;
    }));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t number = ArgumentReader(args, {u"Index"}).int32(0);
    const std::optional<StoryType> type = storyTypeOf(number);
    auto text = session_->call([&]() -> css::uno::Reference<css::text::XText> {
      if (!type) return {};
      const auto stories = storiesOf(requireOpen(*document_), *type);
      return stories.empty() ? nullptr : stories.front();
    });
    if (!text.is()) {
      throw AutomationError::serverException(
          u"文档中没有这种文字部分（WdStoryType " + toU16(std::to_string(number)) + u"）", status::word::kNoSuchMember);
    }
    return makeStoryRange(session_, document_, Story{*type, std::move(text)});
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeStoryRanges(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<StoryRanges>(std::move(session), std::move(document)));
}

}  // namespace wordserver
