// Documents: the open documents of the application.

#include "model/ModelObject.h"
#include "model/Objects.h"

namespace wordserver {

namespace {

class Documents : public ModelObject {
 public:
  explicit Documents(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    if (request == Request::Put) {
      if (member == u"add" || member == u"open" || member == u"close" || member == u"count") unknownKind();
      notFound();
    }
    if (member == u"add") return makeDocument(session_, session_->add());
    if (member == u"open") {
      // Whatever the other arguments say, the office opens the file read-only, keeps no list of
      // recent files and asks no question about converting it.
      const ArgumentReader reader(args, {u"FileName", u"ConfirmConversions", u"ReadOnly", u"AddToRecentFiles"});
      return makeDocument(session_, session_->open(reader.string(0)));
    }
    if (member == u"count") return Variant(session_->openCount());
    if (member == u"close") {
      // SaveChanges is not honoured: templates stay as they are on disk.
      session_->closeAll();
      return {};
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
};

}  // namespace

Variant makeDocuments(std::shared_ptr<WordSession> session) {
  return Variant(std::make_shared<Documents>(std::move(session)));
}

}  // namespace wordserver
