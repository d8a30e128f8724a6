// PageSetup: the size of the page the document starts on.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/office/UnoProperties.h"

namespace wordserver {

namespace {

class PageSetup : public ModelObject {
 public:
  PageSetup(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"pagewidth", kGetOrCall, &PageSetup::pageWidth),
        entry(u"pageheight", kGetOrCall, &PageSetup::pageHeight),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant pageWidth(Request, const Arguments&) { return Variant(size("Width")); }
  Variant pageHeight(Request, const Arguments&) { return Variant(size("Height")); }

  std::int32_t size(const char* side) {
    return session_->call([&] {
      return pointsOf(propertyOf<sal_Int32>(firstPageStyle(*document_), side));
    });
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makePageSetup(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<PageSetup>(std::move(session), std::move(document)));
}

}  // namespace wordserver
