#include "wordauto/automation/ObjectFactory.h"

#include <gtest/gtest.h>

#include "tests/support/FakeWordServer.h"
#include "wordauto/automation/AutomationError.h"

using automation::AutomationError;
using automation::createObject;
using automation::registerServer;

namespace {

std::u16string creationFailureText(std::u16string_view progId) {
  try {
    createObject(progId);
  } catch (const AutomationError& e) {
    return e.text();
  }
  return u"(created)";
}

}  // namespace

TEST(ObjectFactory, ProgIdsMatchWithoutRegardToCase) {
  fake::FakeWordServer word;
  for (const char16_t* progId : {u"Word.application", u"WORD.APPLICATION", u"word.Application"}) {
    EXPECT_TRUE(createObject(progId).isObject());
  }
  EXPECT_EQ(word.creations(), 3);
}

TEST(ObjectFactory, UnknownProgIdNamesIt) {
  EXPECT_EQ(creationFailureText(u"Word.application"), u"Invalid class string, ProgID: \"Word.application\"");
  fake::FakeWordServer word;
  EXPECT_EQ(creationFailureText(u"Word.applicatio"), u"Invalid class string, ProgID: \"Word.applicatio\"");
}

TEST(ObjectFactory, RegistrationEndsWithItsOwnerAndTheLatestWins) {
  int first = 0, second = 0;
  auto a = registerServer(u"Test.Server", [&] { ++first; return createObject(u"Word.application").asObject(); });
  {
    fake::FakeWordServer word;
    auto b = registerServer(u"test.server", [&] { ++second; return createObject(u"Word.application").asObject(); });
    createObject(u"Test.Server");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    auto moved = std::move(b);  // a moved registration stays registered once
    createObject(u"Test.Server");
    EXPECT_EQ(second, 2);
  }
  // The second server is withdrawn; the first answers again but cannot reach the gone fake.
  EXPECT_EQ(creationFailureText(u"Test.Server"), u"Invalid class string, ProgID: \"Word.application\"");
  EXPECT_EQ(first, 1);
}

TEST(ObjectFactory, FactoryFailurePassesThroughUnchanged) {
  fake::FakeWordServer word;
  word.failCreation(AutomationError::serverException(u"办公软件无法启动。", 0x80080005));
  EXPECT_EQ(creationFailureText(u"Word.Application"), u"办公软件无法启动。");
}
