// The value readers that scene and form descriptions share: each form of value read or refused,
// and the first error kept, naming its line and the property as written.
#include <gtest/gtest.h>

#include "DescriptionValues.h"

namespace {

TDescriptionProperty Property(const std::string& name, const std::string& value, int line = 7) {
  return {name, value, line};
}

TEST(DescriptionValues, EachReaderTakesItsFormAndRefusesOthers) {
  TDescriptionValues values;
  int i = 0;
  bool b = false;
  std::string text;
  float f = 0;
  EXPECT_TRUE(values.Int(Property("Left", "120"), i));
  EXPECT_EQ(i, 120);
  EXPECT_TRUE(values.Bool(Property("Visible", "True"), b));
  EXPECT_TRUE(b);
  // In the description this value reads "Save ""now""". The outer quotes fall away and each
  // doubled quote inside gives one, so the last three are one quote of the text and the closing
  // one.
  EXPECT_TRUE(values.Text(Property("Caption", "\"Save \"\"now\"\"\""), text));
  EXPECT_EQ(text, "Save \"now\"");
  EXPECT_TRUE(values.Float(Property("Shininess", "12.5"), f));
  EXPECT_FLOAT_EQ(f, 12.5f);
  EXPECT_TRUE(values.Error().empty()) << values.Error();

  struct Case {
    bool (*read)(TDescriptionValues&, const TDescriptionProperty&);
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {[](TDescriptionValues& v, const TDescriptionProperty& p) { int x; return v.Int(p, x); }, "1.5",
       "line 7: expected an integer ('P = 1.5')"},
      {[](TDescriptionValues& v, const TDescriptionProperty& p) { bool x; return v.Bool(p, x); }, "yes",
       "line 7: expected True or False ('P = yes')"},
      {[](TDescriptionValues& v, const TDescriptionProperty& p) { std::string x; return v.Text(p, x); }, "Save",
       "line 7: expected a quoted text ('P = Save')"},
      {[](TDescriptionValues& v, const TDescriptionProperty& p) { float x; return v.Float(p, x); }, "ten",
       "line 7: expected a number ('P = ten')"},
  };
  for (const Case& c : cases) {
    // A new object for each row, since a kept error would hide the next row's message.
    TDescriptionValues fresh;
    EXPECT_FALSE(c.read(fresh, Property("P", c.value)));
    EXPECT_EQ(fresh.Error(), c.error);
  }
}

TEST(DescriptionValues, TheFirstErrorIsKeptUntilCleared) {
  TDescriptionValues values;
  int i = 0;
  EXPECT_FALSE(values.Int(Property("Top", "x", 3), i));
  EXPECT_FALSE(values.NodeFail(TDescriptionNode{"Form", "TForm", 9, {}, {}}, "a second form"));
  EXPECT_FALSE(values.LineFail(12, "no camera"));
  EXPECT_EQ(values.Error(), "line 3: expected an integer ('Top = x')");
  values.ClearError();
  EXPECT_FALSE(values.LineFail(12, "no camera"));
  EXPECT_EQ(values.Error(), "line 12: no camera");
}

}  // namespace
