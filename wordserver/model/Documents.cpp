// Documents: the open documents of the application.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"

namespace wordserver {

namespace {

class Documents : public ModelObject {
 public:
  explicit Documents(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"add", kMethod, &Documents::add),     entry(u"open", kMethod, &Documents::open),
        entry(u"count", kGetOrCall, &Documents::count), entry(u"item", kReadingCall, &Documents::item),
        entry(u"save", kMethod, &Documents::save),   entry(u"close", kMethod, &Documents::close),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant add(Request, const Arguments&) { return makeDocument(session_, session_->add()); }

  // Whatever the other arguments say, the office opens the file read-only, keeps no list of
  // recent files and asks no question about converting it. No PasswordDocument is tried: an
  // encrypted template is refused as password-protected either way.
  Variant open(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"FileName", u"ConfirmConversions", u"ReadOnly", u"AddToRecentFiles"});
    return makeDocument(session_, session_->open(reader.string(0)));
  }

  Variant count(Request, const Arguments&) { return Variant(session_->openCount()); }

  Variant item(Request, const Arguments& args) {
    return makeDocument(session_, session_->document(ArgumentReader(args, {u"Index"}).int32(0)));
  }

  // Word's argument here is NoPrompt; a text in its place is taken as the file to save the
  // active document to, as the in-house connection sends it.
  Variant save(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"NoPrompt", u"OriginalFormat"});
    const Variant* first = reader.find(0);
    if (first && first->kind() == automation::VariantKind::String) {
      session_->saveActiveAs(first->asString());
    } else {
      session_->saveAll();
    }
    return {};
  }

  // SaveChanges is not honoured: templates stay as they are on disk.
  Variant close(Request, const Arguments&) {
    session_->closeAll();
    return {};
  }

  std::shared_ptr<WordSession> session_;
};

}  // namespace

Variant makeDocuments(std::shared_ptr<WordSession> session) {
  return Variant(std::make_shared<Documents>(std::move(session)));
}

}  // namespace wordserver
