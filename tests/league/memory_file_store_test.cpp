#include "league/memory_file_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/raised_number.h"

namespace league {
namespace {

// The folder in memory keeps the real store's promises: a rewrite is seen only once
// committed, an abandoned one leaves the old file, an append is seen at once, and a missing
// file is 53.
TEST(MemoryFileStore, KeepsTheRealStoresPromises) {
  MemoryFileStore store(FolderState{{"OWNERMAS", "old"}, {"TMSTATS.TMP", std::nullopt}});
  EXPECT_EQ(store.readAll("OWNERMAS"), "old");
  EXPECT_FALSE(store.exists("TMSTATS.TMP"));
  EXPECT_EQ(raisedNumber([&] { store.readAll("TMSTATS.TMP"); }), kErrFileNotFound);

  {
    auto abandoned = store.rewrite("OWNERMAS");
    abandoned->write("half");
  }
  EXPECT_EQ(store.readAll("OWNERMAS"), "old");

  auto rewrite = store.rewrite("OWNERMAS");
  rewrite->write("new ");
  rewrite->write("bytes");
  EXPECT_EQ(store.readAll("OWNERMAS"), "old");
  rewrite->commit();
  EXPECT_EQ(store.readAll("OWNERMAS"), "new bytes");
  EXPECT_THROW(rewrite->write("late"), std::logic_error);

  auto append = store.append("DAILYTOT.TMP");
  EXPECT_EQ(store.file("DAILYTOT.TMP"), "");
  append->write("a line");
  EXPECT_EQ(store.file("DAILYTOT.TMP"), "a line");

  store.remove("OWNERMAS");
  EXPECT_EQ(store.file("OWNERMAS"), std::nullopt);
}

}  // namespace
}  // namespace league
