// Sections and Section: Word's sections as the office's page styles lay them out, for their
// headers and footers.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

class Section : public ModelObject {
 public:
  Section(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, std::size_t index)
      : session_(std::move(session)), document_(std::move(document)), index_(index) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"headers", kGetOrCall, &Section::headers),
        entry(u"footers", kGetOrCall, &Section::footers),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant headers(Request request, const Arguments& args) { return headersOrFooters(false, request, args); }
  Variant footers(Request request, const Arguments& args) { return headersOrFooters(true, request, args); }

  Variant headersOrFooters(bool footers, Request request, const Arguments& args) {
    session_->requireRunning();
    const Variant collection = makeHeadersFooters(session_, document_, index_, footers);
    // Headers(n) is the collection's default member, Item.
    if (request == Request::Call && !args.positional.empty()) return collection.call(u"Item", args);
    return collection;
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::size_t index_;
};

class Sections : public ModelObject {
 public:
  Sections(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Sections::count),
        entry(u"item", kReadingCall, &Sections::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  std::int32_t sectionCount() {
    return static_cast<std::int32_t>(session_->call([&] { return sectionsOf(requireOpen(*document_)).size(); }));
  }

  Variant count(Request, const Arguments&) { return Variant(sectionCount()); }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    const std::int32_t count = sectionCount();
    if (index < 1 || index > count) {
      throw AutomationError::serverException(
          u"文档中没有第 " + toU16(std::to_string(index)) + u" 节（共有 " + toU16(std::to_string(count)) + u" 节）",
          status::word::kNoSuchMember);
    }
    return Variant(std::make_shared<Section>(session_, document_, static_cast<std::size_t>(index - 1)));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeSections(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Sections>(std::move(session), std::move(document)));
}

}  // namespace wordserver
