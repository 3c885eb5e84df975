// A fresh system root for one test: a temporary folder named in $LUMARIND_SYSTEM_ROOT.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

class TempRootTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root_;

  private:
    std::optional<std::string> saved_;
};
