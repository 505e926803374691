// One program per data folder: a later start on a held folder is answered by the holder (which
// shows itself) and ends; once the holder goes, the folder is free again.
#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "gtk/single_instance.hpp"

namespace platform::gtk {
namespace {

namespace fs = std::filesystem;
using Claim = Result<std::unique_ptr<SingleInstance>>;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zorvik-instance-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A later start, claiming on its own thread while this one runs the main loop that answers it.
// The loop is woken once the claim's result is there to take.
struct LaterStart {
    std::future<Claim> result;
    std::thread thread;
    ~LaterStart() {
        if (thread.joinable()) thread.join();
    }
};

std::unique_ptr<LaterStart> start_later(const fs::path& folder) {
    auto later = std::make_unique<LaterStart>();
    std::promise<Claim> promise;
    later->result = promise.get_future();
    later->thread = std::thread([folder, promise = std::move(promise)]() mutable {
        promise.set_value(SingleInstance::claim(folder));
        g_main_context_wakeup(nullptr);
    });
    return later;
}

Claim finish(std::unique_ptr<LaterStart>& later) {
    while (later->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        g_main_context_iteration(nullptr, TRUE);
    Claim claim = later->result.get();
    later.reset();
    return claim;
}

void expect_handed_over(const fs::path& folder) {
    Claim holder = SingleInstance::claim(folder);
    ASSERT_TRUE(holder.ok()) << holder.error().message;
    ASSERT_TRUE(holder.value());
    int shown = 0;
    auto later = start_later(folder);
    holder.value()->serve([&] { ++shown; });  // before or after the later start asks: both are answered
    Claim second = finish(later);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_FALSE(second.value()) << "a second start on a held folder ran on";
    EXPECT_EQ(shown, 1);

    holder.value().reset();  // the holder ends: the next start holds the folder
    Claim next = SingleInstance::claim(folder);
    ASSERT_TRUE(next.ok()) << next.error().message;
    EXPECT_TRUE(next.value());
}

TEST(SingleInstance, ASecondStartIsAnsweredByTheHolderAndTheFolderIsFreeOnceItEnds) {
    TempDir dir;
    expect_handed_over(dir.path / "com.zorvik.app");  // made when missing
}

TEST(SingleInstance, AFolderTooDeepForASocketAddressWorksAlike) {
    TempDir dir;
    expect_handed_over(dir.path / std::string(120, 'd') / "com.zorvik.app");
}

TEST(SingleInstance, FilesLeftByAProgramThatDiedDoNotHoldTheFolder) {
    TempDir dir;
    std::ofstream(dir.path / "instance.lock") << "";
    std::ofstream(dir.path / "instance.sock") << "not a socket";
    expect_handed_over(dir.path);
}

TEST(SingleInstance, AStartWaitingOnAHolderThatIsEndingGetsTheFolder) {
    TempDir dir;
    Claim holder = SingleInstance::claim(dir.path);
    ASSERT_TRUE(holder.ok() && holder.value());
    holder.value()->serve([] { ADD_FAILURE() << "an ending holder was asked to show itself"; });
    holder.value()->stop_serving();
    auto later = start_later(dir.path);
    holder.value().reset();
    Claim second = finish(later);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_TRUE(second.value());
}

TEST(SingleInstance, AFolderThatCannotBeMadeLeavesTheProgramRunningUnguarded) {
    TempDir dir;
    std::ofstream(dir.path / "file") << "x";
    Claim claim = SingleInstance::claim(dir.path / "file" / "com.zorvik.app");
    ASSERT_TRUE(claim.ok()) << claim.error().message;
    ASSERT_TRUE(claim.value());
    claim.value()->serve([] {});  // nothing to serve: no socket
    claim.value()->stop_serving();
}

}  // namespace
}  // namespace platform::gtk
