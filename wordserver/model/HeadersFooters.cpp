// HeadersFooters and HeaderFooter: a section's headers or footers by Word's WdHeaderFooterIndex,
// each a story of its own.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

class HeaderFooter : public ModelObject {
 public:
  HeaderFooter(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, std::size_t section,
               bool footer, HeaderFooterIndex index)
      : session_(std::move(session)),
        document_(std::move(document)),
        section_(section),
        footer_(footer),
        index_(index) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"range", kGetOrCall, &HeaderFooter::range),
        entry(u"exists", kGetOrCall, &HeaderFooter::exists),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  // Word always has a section's primary header; the office may show none, and then the range
  // is of an empty story.
  Variant range(Request, const Arguments&) {
    return makeStoryRange(session_, document_, Story{headerFooterStory(footer_, index_), text()});
  }

  Variant exists(Request, const Arguments&) { return Variant::boolean(text().is()); }

  css::uno::Reference<css::text::XText> text() {
    return session_->call([&]() -> css::uno::Reference<css::text::XText> {
      const auto sections = sectionsOf(requireOpen(*document_));
      if (section_ >= sections.size()) return {};
      return headerFooterText(sections[section_], footer_, index_);
    });
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::size_t section_;
  bool footer_;
  HeaderFooterIndex index_;
};

class HeadersFooters : public ModelObject {
 public:
  HeadersFooters(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, std::size_t section,
                 bool footers)
      : session_(std::move(session)), document_(std::move(document)), section_(section), footers_(footers) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &HeadersFooters::count),
        entry(u"item", kReadingCall, &HeadersFooters::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(3);
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    if (index < static_cast<std::int32_t>(HeaderFooterIndex::Primary) ||
        index > static_cast<std::int32_t>(HeaderFooterIndex::EvenPages)) {
      throw AutomationError::serverException(
          u"页眉页脚的类型只能是 1（主要）、2（首页）或 3（偶数页），而不是 " + toU16(std::to_string(index)),
          status::word::kNoSuchMember);
    }
    session_->requireRunning();
    return Variant(
        std::make_shared<HeaderFooter>(session_, document_, section_, footers_, static_cast<HeaderFooterIndex>(index)));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::size_t section_;
  bool footers_;
};

}  // namespace

Variant makeHeadersFooters(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                           std::size_t section, bool footers) {
  return Variant(std::make_shared<HeadersFooters>(std::move(session), std::move(document), section, footers));
}

}  // namespace wordserver
