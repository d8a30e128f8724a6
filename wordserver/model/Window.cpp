// Window, its View and its one Pane: the document as the print layout shows it.

#include <array>

#include "wordauto/WordConstants.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

// The office lays the pages out as they print, which is Word's print layout; no other is taken.
class View : public ModelObject {
 public:
  explicit View(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"type", kAnyRequest, &View::type),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant type(Request request, const Arguments& args) {
    session_->requireRunning();
    if (request == Request::Put && args.positional.at(0).asInt32() != word::wdPrintView) {
      throw AutomationError::serverException(
          u"不支持视图类型 " + toU16(std::to_string(args.positional.at(0).asInt32())) + u"：只有页面视图（3）",
          status::word::kCommandFailed);
    }
    return Variant(word::wdPrintView);
  }

  std::shared_ptr<WordSession> session_;
};

class Pane : public ModelObject {
 public:
  Pane(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"pages", kGetOrCall, &Pane::pages),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant pages(Request, const Arguments&) {
    session_->requireRunning();
    requireOpen(*document_);
    return makePages(session_, document_);
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

// The window is never split: one pane.
class Panes : public ModelObject {
 public:
  Panes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Panes::count),
        entry(u"item", kReadingCall, &Panes::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(1);
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    session_->requireRunning();
    if (index != 1) {
      throw AutomationError::serverException(u"窗口中没有第 " + toU16(std::to_string(index)) + u" 个窗格（共有 1 个）",
                                             status::word::kNoSuchMember);
    }
    return Variant(std::make_shared<Pane>(session_, document_));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

class Window : public ModelObject {
 public:
  Window(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"view", kGetOrCall, &Window::view),
        entry(u"panes", kGetOrCall, &Window::panes),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant view(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(std::make_shared<View>(session_));
  }

  Variant panes(Request, const Arguments&) {
    session_->requireRunning();
    return Variant(std::make_shared<Panes>(session_, document_));
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeWindow(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Window>(std::move(session), std::move(document)));
}

}  // namespace wordserver
