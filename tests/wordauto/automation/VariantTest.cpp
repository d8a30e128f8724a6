#include "wordauto/automation/Variant.h"

#include <gtest/gtest.h>

#include "tests/support/FailureText.h"
#include "tests/support/FakeWordServer.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"

using automation::AutomationError;
using automation::Variant;
using automation::VariantKind;

using testsupport::failureText;

namespace {


}  // namespace

TEST(Variant, BooleansTravelAsSixteenBits) {
  EXPECT_EQ(Variant::boolean(true).rawBoolean(), 0xFFFF);
  EXPECT_EQ(Variant::boolean(false).rawBoolean(), 0);
  EXPECT_TRUE(Variant::boolean(true).asBool());
  EXPECT_EQ(Variant::boolean(true).asInt32(), -1);
  EXPECT_FALSE(Variant(0).asBool());
  EXPECT_TRUE(Variant(2).asBool());
}

TEST(Variant, ReferencesSeeTheCallersValue) {
  std::int32_t number = 4;
  const Variant ref = Variant::byRef(number);
  EXPECT_EQ(ref.kind(), VariantKind::Int32Ref);
  number = 7;
  EXPECT_EQ(ref.asInt32(), 7);
  *ref.int32Target() = 9;
  EXPECT_EQ(number, 9);

  Variant text(u"abc");
  const Variant outer = Variant::byRef(text);
  EXPECT_EQ(outer.kind(), VariantKind::VariantRef);
  EXPECT_EQ(outer.asString(), u"abc");
  EXPECT_EQ(outer.variantTarget(), &text);
}

TEST(Variant, KindsAndConversions) {
  EXPECT_EQ(Variant().kind(), VariantKind::Empty);
  EXPECT_EQ(Variant(1).kind(), VariantKind::Int32);
  EXPECT_EQ(Variant(u"x").kind(), VariantKind::String);
  EXPECT_EQ(Variant::omitted().kind(), VariantKind::Omitted);
  EXPECT_EQ(Variant(std::shared_ptr<automation::Dispatch>()).kind(), VariantKind::Empty);
  EXPECT_EQ(failureText([] { Variant(u"3").asInt32(); }), u"Invalid variant type conversion");
  EXPECT_EQ(failureText([] { Variant(3).asString(); }), u"Invalid variant type conversion");
  EXPECT_EQ(failureText([] { Variant::omitted().asBool(); }), u"Invalid variant type conversion");

  const Variant picture = Variant::bytes({0x01, 0x00, 0xFF});
  EXPECT_EQ(picture.kind(), VariantKind::Bytes);
  EXPECT_EQ(picture.asBytes(), (std::vector<std::uint8_t>{0x01, 0x00, 0xFF}));
  Variant copy = picture;
  EXPECT_EQ(Variant::byRef(copy).asBytes().size(), 3u);
  EXPECT_EQ(failureText([&] { picture.asInt32(); }), u"Invalid variant type conversion");
  EXPECT_EQ(failureText([] { Variant(3).asBytes(); }), u"Invalid variant type conversion");
}

TEST(Variant, EveryOperationOnAValueWithoutAnObjectFails) {
  for (const Variant& v : {Variant(), Variant(5), Variant(u"App"), Variant::omitted()}) {
    EXPECT_EQ(failureText([&] { v.get(u"documents"); }), u"Invalid variant operation");
    EXPECT_EQ(failureText([&] { v.call(u"Item", {{Variant(1)}}); }), u"Invalid variant operation");
    EXPECT_EQ(failureText([&] { v.callDropping(u"quit"); }), u"Invalid variant operation");
    EXPECT_EQ(failureText([&] { v.put(u"visible", Variant::boolean(true)); }), u"Invalid variant operation");
  }
}

TEST(Variant, CallsReachTheObjectWithKindsAndArguments) {
  fake::FakeWordServer word;
  const Variant app = automation::createObject(u"Word.application");
  std::int32_t row = 2;
  app.get(u"documents");
  app.call(u"Item", {{Variant::byRef(row), Variant(u"名")}, {{u"Count", Variant(1)}}});
  app.callDropping(u"quit", {{Variant(0)}});
  app.put(u"visible", Variant::boolean(false));
  EXPECT_EQ(word.log(), (std::vector<std::string>{
                            "get App.documents",
                            "call App.Item(i4& 2, str \"名\", Count:=i4 1) -> result",
                            "call App.quit(i4 0)",
                            "put App.visible = bool 0",
                        }));
  EXPECT_EQ(word.liveObjects(), 1);  // the results nobody kept are released
}
