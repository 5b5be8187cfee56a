/*
 * Checks the conversions between operations and their names, signs, comma-separated lists and
 * displayed text. Names and signs are converted there and back, lists are parsed into sets and
 * written out again in a fixed order, and bad lists must give no set together with an exact
 * message. The last test covers the switch between plain and school signs.
 */
#include "core/Operations.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

using host::Operation;
using host::OperationSet;

OperationSet Set(std::initializer_list<Operation> operations) {
  OperationSet set;
  for (const Operation operation : operations) set.Add(operation);
  return set;
}

TEST(OperationsTest, NamesAndSignsGoBothWays) {
  // Relies on the operations being numbered from 0 without gaps, so that every index below the
  // count casts to a real one.
  for (int i = 0; i < host::OPERATION_COUNT; ++i) {
    const auto operation = static_cast<Operation>(i);
    EXPECT_EQ(OperationNamed(OperationName(operation)), operation);
    EXPECT_EQ(OperationOfSign(OperationSign(operation)), operation);
  }
  EXPECT_EQ(OperationSign(Operation::Divide), u'/');
  EXPECT_EQ(OperationOfSign(u'\u00B2'), std::nullopt);
  // Names are matched by exact case.
  EXPECT_EQ(OperationNamed("Add"), std::nullopt);
}

// A good list has a set and an empty error; a bad one has no set and the message expected for it.
struct ListCase {
  const char* list;
  std::optional<OperationSet> operations;
  const char* error;
};

class ParseOperationsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ParseOperationsTest, ReadsAListOfNames) {
  // Starts empty, so the good rows also prove that parsing leaves it untouched or empty.
  std::string error;
  EXPECT_EQ(ParseOperations(GetParam().list, error), GetParam().operations);
  EXPECT_EQ(error, GetParam().error);
}

// A repeated name is accepted and counts once, an empty item is refused wherever it stands, and
// spaces are not trimmed, so 'add ' is unknown.
INSTANTIATE_TEST_SUITE_P(
    Lists, ParseOperationsTest,
    ::testing::Values(ListCase{"add", Set({Operation::Add}), ""},
                      ListCase{"div,root", Set({Operation::Divide, Operation::Root}), ""},
                      ListCase{"root,add,root", Set({Operation::Add, Operation::Root}), ""},
                      ListCase{"add,sub,mul,div,root", OperationSet::All(), ""},
                      ListCase{"", std::nullopt, "names no operation"},
                      ListCase{"add,", std::nullopt, "has an empty operation"},
                      ListCase{",add", std::nullopt, "has an empty operation"},
                      ListCase{"add,,sub", std::nullopt, "has an empty operation"},
                      ListCase{"add,times", std::nullopt, "has an unknown operation 'times'"},
                      ListCase{"add ,sub", std::nullopt, "has an unknown operation 'add '"}));

TEST(OperationsTest, ListsASetInTheOperationsOrder) {
  EXPECT_EQ(OperationList(Set({Operation::Root, Operation::Add})), "add,root");
  EXPECT_EQ(OperationList(OperationSet::All()), "add,sub,mul,div,root");
  EXPECT_EQ(OperationList({}), "");
  EXPECT_EQ(CountOperations(Set({Operation::Root, Operation::Add})), 2);
}

TEST(OperationsTest, SchoolSignsChangeOnlyTimesAndDivided) {
  struct Case {
    const char* text;
    bool school;
    const char* shown;
  };
  for (const Case& c : {Case{"3*4", true, "3\u00D74"}, Case{"24/2", true, "24\u00F72"},
                        Case{"3*4", false, "3*4"}, Case{"12+4", true, "12+4"},
                        Case{"20-8", true, "20-8"}, Case{"\u221A36", true, "\u221A36"}}) {
    // With school signs 3*4 is shown with a times sign, while sums, differences and roots come
    // back unchanged.
    EXPECT_EQ(ShownText(c.text, c.school), c.shown) << c.text;
  }
  EXPECT_EQ(ShownSign(Operation::Multiply, true), "\u00D7");
  EXPECT_EQ(ShownSign(Operation::Divide, false), "/");
}

}  // namespace
}  // namespace core
