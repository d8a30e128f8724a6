#include "tests/support/FakeWordServer.h"

#include "base/Utf.h"
#include "tests/support/FakePictures.h"
#include "tests/support/FakeStories.h"
#include "tests/support/WordKeeping.h"
#include "wordauto/automation/Dispatch.h"

namespace fake {

using automation::Arguments;
using automation::Dispatch;
using automation::Result;
using automation::VariantKind;

struct Failing {
  std::string prefix;
  AutomationError error;
  int occurrence;
  int seen = 0;
};

struct FakeWordServer::State {
  std::vector<std::string> ownLog;
  std::vector<std::string>* log = &ownLog;
  std::map<std::string, Responder> answers;
  std::vector<Failing> failures;
  std::optional<AutomationError> creationFailure;
  // What Word holds after a put of "Text", by the object's key: its path with the arguments
  // that reached it, so that each cell keeps its own.
  std::map<std::string, std::u16string> texts;
  FakeStories stories;
  FakePictures pictures;
  int creations = 0;
  int live = 0;
};

namespace {

// The documents that open and add return are the connection's own: "Doc", so that a reader tells
// them apart at once from whatever Word holds active.
std::string objectName(const std::string& target) {
  return target == "App.documents.open" || target == "App.documents.add" ? "Doc" : target;
}

// An argument as a key shows it: its value alone, however it was passed.
std::string keyOf(const Variant& value) {
  switch (value.kind()) {
    case VariantKind::Int32: return std::to_string(value.asInt32());
    case VariantKind::Int32Ref: return std::to_string(*value.int32Target());
    case VariantKind::VariantRef: return keyOf(*value.variantTarget());
    default: return describe(value);
  }
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

class FakeObject : public Dispatch {
 public:
  FakeObject(std::shared_ptr<FakeWordServer::State> state, std::string path, std::string key)
      : state_(std::move(state)), path_(std::move(path)), key_(std::move(key)) {
    ++state_->live;
  }
  ~FakeObject() override { --state_->live; }

  std::string path() const { return path_; }

  Variant get(std::u16string_view member) override {
    Request request{"get", path_, base::toUtf8(member), {}, {}, {}, {}};
    request.line = "get " + path_ + "." + request.member;
    return respond(request);
  }

  Variant call(std::u16string_view member, const Arguments& args, Result result) override {
    Request request{"call", path_, base::toUtf8(member), {}, args.positional, {}, {}};
    std::string line = "call " + path_ + "." + request.member + "(";
    bool first = true;
    for (const auto& arg : args.positional) {
      line += (first ? "" : ", ") + describe(arg);
      first = false;
    }
    for (const auto& arg : args.named) {
      request.names.push_back(base::toUtf8(arg.name));
      request.named.push_back(arg.value);
      line += (first ? "" : ", ") + request.names.back() + ":=" + describe(arg.value);
      first = false;
    }
    line += ")";
    if (result == Result::Wanted) line += " -> result";
    request.line = line;
    Variant answer = respond(request);
    return result == Result::Wanted ? answer : Variant();
  }

  void put(std::u16string_view member, const Variant& value) override {
    Request request{"put", path_, base::toUtf8(member), {}, {value}, {}, {}};
    request.line = "put " + path_ + "." + request.member + " = " + describe(value);
    respond(request);
  }

 private:
  Variant respond(const Request& request) {
    state_->log->push_back(request.line);
    for (auto& failing : state_->failures) {
      if (request.line.rfind(failing.prefix, 0) != 0) continue;
      ++failing.seen;
      if (failing.occurrence == 0 || failing.seen == failing.occurrence) throw failing.error;
    }
    const std::string target = path_ + "." + request.member;
    // Closed unsaved, the template opens as it was.
    if (target == "App.documents.open") state_->stories.reopened();
    if (request.kind == "put" && lowered(request.member) == "text") state_->pictures.textPut(key_);
    if (auto it = state_->answers.find(target); it != state_->answers.end()) return it->second(request);
    if (std::optional<Variant> answer = pictureAnswer(request, target)) return *answer;
    if (std::optional<Variant> answer = storyAnswer(request, target)) return *answer;
    if (lowered(request.member) == "text") {
      if (request.kind == "put") {
        state_->texts[key_] = fake::keptAsWordKeepsIt(request.positional.at(0).asString());
        return {};
      }
      if (const auto it = state_->texts.find(key_); it != state_->texts.end()) {
        // A cell's range ends with Word's end-of-cell mark.
        const bool cell = lowered(key_).find(".cell(") != std::string::npos && lowered(key_).ends_with(".range");
        return Variant(it->second + (cell ? u"\r\a" : u""));
      }
    }
    if (request.kind == "put") return {};
    std::string key = objectName(target) == "Doc" ? "Doc" : key_ + "." + request.member;
    if (request.kind == "call") {
      key += "(";
      for (std::size_t i = 0; i < request.positional.size(); ++i) key += (i ? "," : "") + keyOf(request.positional[i]);
      key += ")";
    }
    return Variant(std::make_shared<FakeObject>(state_, objectName(target), std::move(key)));
  }

  Variant object(const std::string& target, const std::string& kind, int id) const {
    return Variant(std::make_shared<FakeObject>(state_, target, "#" + kind + ":" + std::to_string(id)));
  }

  // A range's InlineShapes and a cell's margins (FakePictures.h).
  std::optional<Variant> pictureAnswer(const Request& request, const std::string& target) {
    FakePictures& pictures = state_->pictures;
    const std::string member = lowered(request.member);
    constexpr std::string_view kShapes = ".InlineShapes";
    if (key_.ends_with(kShapes)) {
      const std::string range = key_.substr(0, key_.size() - kShapes.size());
      if (member == "addpicture") return object(target, "picture", pictures.add(range));
      if (member == "count") return Variant(pictures.count(range));
      if (member == "item") {
        const std::optional<int> picture = pictures.item(range, std::stoi(keyOf(request.positional.at(0))));
        if (!picture) {
          throw AutomationError::serverException(u"The requested member of the collection does not exist.",
                                                 automation::status::word::kNoSuchMember);
        }
        return object(target, "picture", *picture);
      }
    } else if (key_.starts_with("#picture:") && member == "range") {
      return Variant(std::make_shared<FakeObject>(state_, target, pictures.rangeOf(std::stoi(key_.substr(9)))));
    } else if (key_.starts_with("#picture:") && (member == "width" || member == "height")) {
      FakePictures::Size& size = pictures.size(std::stoi(key_.substr(key_.find(':') + 1)));
      std::int32_t& held = member == "width" ? size.width : size.height;
      if (request.kind != "put") return Variant(held);
      held = request.positional.at(0).asInt32();
      return Variant();
    } else if (request.kind == "get" && lowered(key_).find(".cell(") != std::string::npos) {
      if (const std::optional<std::int32_t> padding = FakePictures::padding(member)) return Variant(*padding);
    }
    return std::nullopt;
  }

  // The document's stories, their searches and the ranges found (FakeStories.h).
  std::optional<Variant> storyAnswer(const Request& request, const std::string& target) {
    FakeStories& stories = state_->stories;
    const std::string member = lowered(request.member);
    // The objects of stories are keyed "#story:2", "#search:0"...
    const auto colon = key_.find(':');
    const bool ours = key_.starts_with('#') && colon != std::string::npos;
    const std::string kind = ours ? key_.substr(1, colon - 1) : std::string();
    const int id = ours ? std::stoi(key_.substr(colon + 1)) : 0;
    if (kind.empty()) {
      if (request.kind != "call" || member != "item" || !key_.ends_with(".StoryRanges")) return std::nullopt;
      const std::optional<int> story = stories.story(std::stoi(keyOf(request.positional.at(0))), 0);
      if (!story) {
        throw AutomationError::serverException(u"The requested member of the collection does not exist.",
                                               automation::status::word::kNoSuchMember);
      }
      return object(target, "story", *story);
    }
    if (kind == "story") {
      if (member == "text" && request.kind == "get") return Variant(stories.text(id));
      if (member == "duplicate") return object(target, "search", stories.search(id));
      if (member == "shaperange") return object(target, "shapes", id);
      if (member == "nextstoryrange") {
        int index = 0;
        while (stories.story(stories.typeOf(id), index) != id) ++index;
        const std::optional<int> next = stories.story(stories.typeOf(id), index + 1);
        return next ? object(target, "story", *next) : Variant();
      }
    } else if (kind == "shapes") {
      if (member == "count") return Variant(0);
    } else if (kind == "search") {
      if (member == "find") return object(target, "find", id);
      if (member == "duplicate") return object(target, "site", stories.site(id));
      if (member == "collapse") {
        stories.collapseToEnd(id);
        return Variant();
      }
    } else if (kind == "find") {
      if (member == "execute") {
        for (std::size_t i = 0; i < request.names.size(); ++i) {
          if (lowered(request.names[i]) == "findtext") {
            return Variant::boolean(stories.execute(id, request.named[i].asString()));
          }
        }
        return Variant::boolean(false);
      }
    } else if (kind == "site" || kind == "siteend") {
      // Laid out on page 1, a site to a line from 200 pt down, 12 pt high, 12 pt a character.
      constexpr int left = 100;
      if (kind == "site" && member == "text") {
        if (request.kind == "put") {
          stories.write(id, request.positional.at(0).asString());
          return Variant();
        }
        return Variant(stories.siteText(id));
      }
      if (member == "duplicate") return object(target, "siteend", id);
      if (member == "collapse") return Variant();
      if (member == "font") return object(target, "sitefont", id);
      if (member == "paragraphformat") return object(target, "siteformat", id);
      if (member == "information") {
        switch (std::stoi(keyOf(request.positional.at(0)))) {
          case 3: return Variant(1);
          case 5:
            return Variant(kind == "site" ? left : left + 12 * static_cast<int>(stories.siteText(id).size()));
          case 6: return Variant(200 + 20 * id);
          case 12: return Variant::boolean(stories.siteInTable(id));
          default: break;
        }
      }
    } else if (kind == "sitefont" && member == "size") {
      return Variant(12);
    } else if (kind == "siteformat") {
      // Single spacing unless the test has Word answer otherwise.
      if (member == "linespacingrule") return Variant(0);
      if (member == "linespacing") return Variant(12);
    }
    return std::nullopt;
  }

  std::shared_ptr<FakeWordServer::State> state_;
  std::string path_;
  std::string key_;
};

}  // namespace

std::string describe(const Variant& value) {
  switch (value.kind()) {
    case VariantKind::Empty: return "empty";
    case VariantKind::Int32: return "i4 " + std::to_string(value.asInt32());
    case VariantKind::Int32Ref: return "i4& " + std::to_string(*value.int32Target());
    case VariantKind::String: return "str \"" + base::toUtf8(value.asString()) + "\"";
    case VariantKind::Boolean: return "bool " + std::to_string(static_cast<std::int16_t>(value.rawBoolean()));
    case VariantKind::Omitted: return "omitted";
    case VariantKind::Object: {
      auto* object = dynamic_cast<FakeObject*>(value.asObject().get());
      return "obj " + (object ? object->path() : std::string("?"));
    }
    case VariantKind::VariantRef: return "var& " + describe(*value.variantTarget());
    case VariantKind::Bytes: return "bytes " + std::to_string(value.asBytes().size());
  }
  return "?";
}

FakeWordServer::FakeWordServer() : FakeWordServer(Registered{}) {}

FakeWordServer::FakeWordServer(std::vector<std::string>& log) : FakeWordServer() { state_->log = &log; }

FakeWordServer::FakeWordServer(const Registered& as) : state_(std::make_shared<State>()) {
  answer("App.documents.Count", Variant(0));
  registration_ = automation::registerServer(
      as.progId,
      [state = state_]() -> std::shared_ptr<Dispatch> {
        ++state->creations;
        if (state->creationFailure) throw *state->creationFailure;
        return std::make_shared<FakeObject>(state, "App", "App");
      },
      as.runningInstance);
}

FakeWordServer::~FakeWordServer() = default;

std::vector<std::string>& FakeWordServer::log() { return *state_->log; }

void FakeWordServer::stories(std::vector<StoryText> stories) { state_->stories.set(std::move(stories)); }

std::u16string FakeWordServer::storyText(int type, int index) const {
  const std::optional<int> story = state_->stories.story(type, index);
  return story ? state_->stories.text(*story) : std::u16string();
}

void FakeWordServer::failCreation(AutomationError error) { state_->creationFailure = std::move(error); }

void FakeWordServer::answer(const std::string& target, Variant value) {
  state_->answers[target] = [value](const Request&) { return value; };
}

void FakeWordServer::answer(const std::string& target, Responder responder) {
  state_->answers[target] = std::move(responder);
}

void FakeWordServer::failOn(const std::string& prefix, AutomationError error, int occurrence) {
  state_->failures.push_back({prefix, std::move(error), occurrence});
}

int FakeWordServer::creations() const { return state_->creations; }

int FakeWordServer::liveObjects() const { return state_->live; }

AutomationError wordSays(const char16_t* description) {
  return AutomationError::serverException(description, automation::status::kException);
}

}  // namespace fake
