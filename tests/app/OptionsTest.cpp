/*
 * Checks ParseOptions from both sides: valid command lines must give the expected fields, and bad
 * ones must give no options and a message that names the problem. The tests go through one helper,
 * which turns a list of strings into the argc and argv form and can hand the error text back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace sky::app {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  // Slot 0 holds the program name, as in a real command line, so the options under test start at
  // 1.
  args.insert(args.begin(), "skytether");
  std::vector<char*> argv;
  // Taken by reference so the pointers lead into args, which lives until the function returns;
  // pointers into a loop copy would dangle.
  for (std::string& a : args) argv.push_back(a.data());
  std::string e;
  auto o = ParseOptions(static_cast<int>(argv.size()), argv.data(), e);
  if (error) *error = e;
  return o;
}

TEST(OptionsTest, HeadlessImpliesFixedFrameAndReadsValues) {
  auto o = Parse({"--headless", "--frames", "20", "--seed", "7", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->fixedFrame);
  EXPECT_EQ(o->frames, 20);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(Parse({"--dump-guns", "guns.data"})->dumpGuns, "guns.data");
  EXPECT_TRUE(Parse({"--online"})->online);
  EXPECT_TRUE(Parse({"--offline"})->offline);
}

TEST(OptionsTest, CountsAtTheEndsOfTheirRangesAreTaken) {
  // Two upper ends and one lower end: the largest accepted levels and touch storm, and the
  // smallest frames.
  auto o = Parse({"--levels", "100000", "--touch-storm", "10000000", "--frames", "0"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->levels, kMaxLevels);
  EXPECT_EQ(o->touchStorm, kMaxTouchStorm);
  EXPECT_EQ(o->frames, 0);
}

TEST(OptionsTest, ScreenshotWithoutFramesTakesTheFirstFrame) {
  auto o = Parse({"--screenshot", "a.png"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->frames, 1);
}

TEST(OptionsTest, BadInputIsRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string expect;
  };
  // The expected text is searched for inside the message, so a row may give only its beginning.
  // The large numbers cover different limits: 149131 fits an int but not the option's range,
  // 2147483647 is the largest 32-bit int, and 3000000000 is beyond it.
  const Case cases[] = {
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--frames"}, "--frames needs a value"},
      {{"--seed", "x"}, "--seed takes a whole number"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--dump-guns"}, "--dump-guns needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--ad-fill", "nan"}, "--ad-fill takes a probability"},
      {{"--ad-fill", "-nan"}, "--ad-fill takes a probability"},
      {{"--ad-fill", "1.5"}, "--ad-fill takes a probability"},
      // Counts past their range: a frame budget worked out from them would overflow.
      {{"--levels", "149131"}, "--levels takes a whole number from 1 to 100000, got '149131'"},
      {{"--levels", "0"}, "--levels takes a whole number from 1 to 100000"},
      {{"--levels", "99999999999"}, "--levels takes a whole number from 1 to 100000"},
      {{"--touch-storm", "2147483647"}, "--touch-storm takes a whole number from 1 to 10000000"},
      {{"--frames", "3000000000"}, "--frames takes a whole number from 0 to 1000000000"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.expect;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sky::app
