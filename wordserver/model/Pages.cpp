// Pages of a pane, and each page's picture.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

std::u16string number(std::int32_t value) { return toU16(std::to_string(value)); }

class Page : public ModelObject {
 public:
  Page(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document, std::int32_t number)
      : session_(std::move(session)), document_(std::move(document)), number_(number) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"enhmetafilebits", kGetOrCall, &Page::enhMetaFileBits),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  // Word's picture is an EMF; the office draws a PNG of the page as it stands.
  Variant enhMetaFileBits(Request, const Arguments&) {
    return Variant::bytes(session_->pagePicture(document_, number_));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::int32_t number_;
};

class Pages : public ModelObject {
 public:
  Pages(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Pages::count),
        entry(u"item", kReadingCall, &Pages::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    return Variant(session_->call([&] { return pageCount(*document_); }));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    const std::int32_t count = session_->call([&] { return pageCount(*document_); });
    if (index < 1 || index > count) {
      throw AutomationError::serverException(
          u"文档中没有第 " + number(index) + u" 页（共有 " + number(count) + u" 页）", status::word::kNoSuchMember);
    }
    return Variant(std::make_shared<Page>(session_, document_, index));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makePages(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Pages>(std::move(session), std::move(document)));
}

}  // namespace wordserver
