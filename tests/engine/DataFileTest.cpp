#include "engine/DataFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that takes no room on the disk: a hole, read back as zeros.
fs::path SparseFile(const std::string& name, std::uintmax_t size) {
  const fs::path path = fs::path(::testing::TempDir()) / ("mathdrift-data-" + name);
  std::ofstream(path, std::ios::trunc).close();
  fs::resize_file(path, size);
  return path;
}

struct DataFileCase {
  const char* name;
  std::string path;     ///< Made by the test when it names a file of its own.
  std::uintmax_t size;  ///< The sparse file's size, when it is one.
  std::string error;    ///< What the message says; empty when the file is read.
};

class DataFileTest : public ::testing::TestWithParam<DataFileCase> {};

TEST_P(DataFileTest, ReadsUpToTheBoundAndRefusesAnythingLarger) {
  const DataFileCase& c = GetParam();
  const std::string path = c.path.empty() ? SparseFile(c.name, c.size).string() : c.path;
  std::string bytes = "left over";
  std::string error;
  const bool read = engine::ReadDataFile(path, "the test file", bytes, error);
  if (c.path.empty()) fs::remove(path);
  if (c.error.empty()) {
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
  } else {
    EXPECT_FALSE(read);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

constexpr std::uintmax_t BOUND = engine::MAX_DATA_FILE_BYTES;

INSTANTIATE_TEST_SUITE_P(
    Files, DataFileTest,
    ::testing::Values(
        DataFileCase{"Empty", "", 0, ""}, DataFileCase{"Small", "", 4000, ""},
        DataFileCase{"AtTheBound", "", BOUND, ""},
        DataFileCase{"OneByteOver", "", BOUND + 1, "the test file is larger than 16 MiB"},
        // Refused by its size: reading it whole would take gigabytes and seconds.
        DataFileCase{"ThreeGigabytes", "", std::uintmax_t{3} << 30,
                     "the test file is larger than 16 MiB"},
        // A device tells no size, and never ends.
        DataFileCase{"EndlessDevice", "/dev/zero", 0, "the test file is larger than 16 MiB"},
        DataFileCase{"Missing", "/nonexistent/mathdrift.mo", 0,
                     "cannot open the test file (No such file or directory)"},
        DataFileCase{"Directory", "/tmp", 0, "cannot read the test file (Is a directory)"}),
    [](const ::testing::TestParamInfo<DataFileCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
