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
      if (member == u"add" || member == u"open" || member == u"close" || member == u"count" || member == u"save" ||
          member == u"item") {
        unknownKind();
      }
      notFound();
    }
    if (member == u"add") return makeDocument(session_, session_->add());
    if (member == u"open") {
      // Whatever the other arguments say, the office opens the file read-only, keeps no list of
      // recent files and asks no question about converting it. No PasswordDocument is tried: an
      // encrypted template is refused as password-protected either way.
      const ArgumentReader reader(args, {u"FileName", u"ConfirmConversions", u"ReadOnly", u"AddToRecentFiles"});
      return makeDocument(session_, session_->open(reader.string(0)));
    }
    if (member == u"count") return Variant(session_->openCount());
    if (member == u"item") {
      if (request != Request::Call) unknownKind();
      return makeDocument(session_, session_->document(ArgumentReader(args, {u"Index"}).int32(0)));
    }
    if (member == u"save") {
      // Word's argument here is NoPrompt; a text in its place is taken as the file to save the
      // active document to, as the in-house connection sends it.
      const ArgumentReader reader(args, {u"NoPrompt", u"OriginalFormat"});
      const Variant* first = reader.find(0);
      if (first && first->kind() == automation::VariantKind::String) {
        session_->saveActiveAs(first->asString());
      } else {
        session_->saveAll();
      }
      return {};
    }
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
