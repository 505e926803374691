/*
 * Checks that make_private creates missing folders with mode 0700, takes group and other access
 * away throughout an existing tree, and fails where a regular file is in the way. The tests build
 * their trees in a TempDir, and modes are read back without following links.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "runtime/private_folders.hpp"
#include "services_fake_app.hpp"

namespace {

namespace fs = std::filesystem;
using platform::runtime::make_private;
using platform::testing::TempDir;

// lstat describes a link itself, not its target. The mask 07777 drops the file type bits, so a
// private directory compares equal to plain 0700.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(PrivateFolders, NewFoldersArePrivateFromTheStart) {
    TempDir home;
    const auto root = home / "share/com.example.app";
    ASSERT_TRUE(make_private(root));
    // The parent did not exist either, so it is created along the way and has to be just as
    // private.
    EXPECT_EQ(mode_of(home / "share"), 0700u);
    EXPECT_EQ(mode_of(root), 0700u);
}

TEST(PrivateFolders, WhatAnOlderVersionLeftOpenIsClosed) {
    TempDir home;
    const auto root = home / "com.example.app";
    fs::create_directories(root / "webview/localstorage");
    std::ofstream(root / "app_data.json") << "{}";
    std::ofstream(root / "webview/localstorage/db.sqlite3") << "token";
    std::ofstream(root / "tool") << "#!/bin/sh";
    // This file lies beside root, not in it. Following the link made below would turn its 0644
    // into 0600.
    std::ofstream(home / "outside") << "not ours";
    ::chmod(root.c_str(), 0755);
    ::chmod((root / "webview").c_str(), 0775);
    ::chmod((root / "webview/localstorage").c_str(), 0755);
    ::chmod((root / "app_data.json").c_str(), 0644);
    ::chmod((root / "webview/localstorage/db.sqlite3").c_str(), 0666);
    ::chmod((root / "tool").c_str(), 0755);
    ::chmod((home / "outside").c_str(), 0644);
    // A link inside points out of the folder: what it points at is left alone.
    fs::create_symlink(home / "outside", root / "link");

    ASSERT_TRUE(make_private(root));
    EXPECT_EQ(mode_of(root), 0700u);
    EXPECT_EQ(mode_of(root / "webview"), 0700u);
    EXPECT_EQ(mode_of(root / "webview/localstorage"), 0700u);
    // Only the owner's bits survive: 0644 and the wider 0666 both end as 0600, while the tool's
    // 0755 keeps its execute bit and ends as 0700.
    EXPECT_EQ(mode_of(root / "app_data.json"), 0600u);
    EXPECT_EQ(mode_of(root / "webview/localstorage/db.sqlite3"), 0600u);
    EXPECT_EQ(mode_of(root / "tool"), 0700u);  // the owner's bits stay
    EXPECT_EQ(mode_of(home / "outside"), 0644u);
}

TEST(PrivateFolders, AFileWhereTheFolderShouldBeIsAnError) {
    TempDir home;
    std::ofstream(home / "file") << "x";
    EXPECT_FALSE(make_private(home / "file"));
    // The second path runs through a regular file, so no folder can be created below it.
    EXPECT_FALSE(make_private(home / "file/below"));
}

}  // namespace
