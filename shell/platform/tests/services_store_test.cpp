/*
 * Drives the JSON store service through its plugin:store commands and through the native handle
 * that load returns, then checks what is in memory and on disk. Loading a path answers a resource
 * id, the rid, which later commands pass back to reach the same store. Changes are made in memory
 * first and reach the file by a delayed write handed to the app's spawn, by an explicit save, or
 * when the service is destroyed. Each test therefore declares the app before the service, so the
 * service ends first while the app still exists. The last test works without a service: it forks a
 * process that saves in a loop, kills it and inspects the file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <random>

#include "services/store/json_store.hpp"
#include "services/store/store_file.hpp"
#include "services/store/store_service.hpp"
#include "runtime/worker_pool.hpp"
#include "services_fake_app.hpp"

namespace platform::services {
namespace {

using platform::testing::call_service;
using platform::testing::eventually;
using platform::testing::FakeApp;
using platform::testing::TempDir;

// Parsing does not throw: a missing, empty or broken file gives a discarded value, which is no
// object and equals none of the expected contents. That lets tests poll a file before it has been
// written.
Json read_json(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

// The temporary stream is closed at the end of the statement, so the content is on disk before the
// store is loaded.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Loads a store by command and returns its rid. A failed load is reported but does not stop the
// test; the caller then goes on with 0.
std::uint64_t load_rid(JsonStoreService& service, FakeApp& app, const Json& args) {
    const auto out = call_service(service, app, "plugin:store|load", args);
    EXPECT_TRUE(out.value && out.value->is_number_unsigned()) << (out.error ? *out.error : "");
    return out.value ? out.value->get<std::uint64_t>() : 0;
}

TEST(StoreService, SeveralChangesAreWrittenOnceAfterTheDelay) {
    FakeApp app;
    JsonStoreService service;
    const auto rid = load_rid(service, app, {{"path", "app_data.json"}});
    // Taken after the load, so that only work started by the changes below is counted.
    const int spawned_before = app.spawned;

    // Twenty changes of one key and one of another fall within a single delay. The file must show
    // the last value, 19, and none of the earlier ones needs a write of its own.
    for (int i = 0; i < 20; ++i) {
        ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "k"}, {"value", i}}).error);
    }
    ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "is_login"}, {"value", true}}).error);

    const auto file = app.app_data_dir() / "app_data.json";
    // The write happens later on another thread, so the file is polled instead of being read once.
    ASSERT_TRUE(eventually([&] { return read_json(file) == Json{{"k", 19}, {"is_login", true}}; }));
    // One burst of changes, one delayed write.
    EXPECT_EQ(app.spawned - spawned_before, 1);
}

// The application's pool has few workers: a store waiting out a long save delay must not hold one.
class OneWorkerApp final : public FakeApp {
public:
    // Keeps the base class's counter going but sends the work to the pool below instead of the
    // base class's own way of running it.
    void spawn(std::function<void()> work) override {
        ++spawned;
        pool.spawn(std::move(work));
    }
    // With a single worker, one job that sleeps is enough to block everything queued after it.
    runtime::WorkerPool pool{1, "test-worker"};
};

TEST(StoreService, StoresWaitingToSaveLeaveThePoolFree) {
    OneWorkerApp app;
    {
        // The inner block sets the moment the service ends; the final check of the files relies on
        // its destructor having run.
        JsonStoreService service;
        for (int i = 0; i < 4; ++i) {
            // The delay is in milliseconds: 3600000 is one hour, far longer than the test runs, so
            // no file can appear through the timer.
            const Json load = {{"path", "slow" + std::to_string(i) + ".json"}, {"options", {{"autoSave", 3600000}}}};
            const auto rid = load_rid(service, app, load);
            ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "k"}, {"value", i}}).error);
        }
        // Other work still gets the one worker at once (a waiting save would hold it for an hour).
        auto ran = std::make_shared<std::promise<void>>();
        // The promise is shared because std::function needs a copyable callable and a promise can
        // only be moved. It also stays valid if the work runs after the wait below has given up.
        app.spawn([ran] { ran->set_value(); });
        // Ten seconds is only an upper limit for a slow machine; a free worker ends the wait at
        // once.
        EXPECT_EQ(ran->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_FALSE(std::filesystem::exists(app.app_data_dir() / "slow0.json"));  // not before the delay
    }
    // The service's end writes what was still waiting.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read_json(app.app_data_dir() / ("slow" + std::to_string(i) + ".json")), (Json{{"k", i}}));
}

TEST(StoreService, WithoutAutoSaveOnlySaveWrites) {
    FakeApp app;
    JsonStoreService service;
    const auto rid = load_rid(service, app, {{"path", "manual.json"}, {"options", {{"autoSave", false}}}});
    ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "a"}, {"value", 1}}).error);
    // Waits for work already started, so that a write wrongly spawned by the set would have
    // finished and its file would be seen by the next check.
    app.join_workers();
    EXPECT_FALSE(std::filesystem::exists(app.app_data_dir() / "manual.json"));

    const auto saved = call_service(service, app, "plugin:store|save", {{"rid", rid}});
    ASSERT_FALSE(saved.error) << *saved.error;
    EXPECT_EQ(read_json(app.app_data_dir() / "manual.json"), (Json{{"a", 1}}));
}

TEST(StoreService, CommandsAnswerAsThePagesExpect) {
    FakeApp app;
    JsonStoreService service;
    const auto rid = load_rid(service, app, {{"path", "s.json"}, {"options", {{"autoSave", false}}}});
    // Takes the arguments by value because it adds the rid to them. An empty {} arrives as null,
    // which the first use of [] turns into an object.
    const auto run = [&](const char* action, Json args) {
        args["rid"] = rid;
        const auto out = call_service(service, app, std::string("plugin:store|") + action, args);
        EXPECT_FALSE(out.error) << action << ": " << *out.error;
        // The text stands for a command that gave no value at all, so it cannot be mistaken for an
        // answer of JSON null.
        return out.value.value_or(Json("no answer"));
    };
    // Get answers a pair, [value, exists]. The flag is needed because a null value alone would not
    // tell a missing key from a stored null.
    EXPECT_EQ(run("get", {{"key", "x"}}), Json::array({nullptr, false}));
    EXPECT_EQ(run("set", {{"key", "x"}, {"value", {{"deep", {1, 2}}}}}), Json(nullptr));
    EXPECT_EQ(run("set", {{"key", "n"}, {"value", nullptr}}), Json(nullptr));
    EXPECT_EQ(run("get", {{"key", "x"}}), Json::array({{{"deep", {1, 2}}}, true}));
    EXPECT_EQ(run("get", {{"key", "n"}}), Json::array({nullptr, true}));  // a stored null exists
    EXPECT_EQ(run("has", {{"key", "n"}}), Json(true));
    // Keys come back in name order, not in the order they were set: "x" was set before "n".
    EXPECT_EQ(run("keys", {}), Json::array({"n", "x"}));
    EXPECT_EQ(run("delete", {{"key", "n"}}), Json(true));
    // Delete answers whether the key was there, so the second call says false and is not an error.
    EXPECT_EQ(run("delete", {{"key", "n"}}), Json(false));
    EXPECT_EQ(run("clear", {}), Json(nullptr));
    EXPECT_EQ(run("keys", {}), Json::array());
}

TEST(StoreService, OnePathIsOneStoreSharedByEveryCaller) {
    FakeApp app;
    JsonStoreService service;
    const auto a = load_rid(service, app, {{"path", "app_data.json"}});
    // The "./" is dropped when the path is resolved, so both spellings must find the same open
    // store. Two stores on one file would overwrite each other's changes.
    const auto b = load_rid(service, app, {{"path", "./app_data.json"}});
    const auto other = load_rid(service, app, {{"path", "other.json"}});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);

    // A value set through one handle (one window) is seen through the native handle (the shell).
    ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", a}, {"key", "is_login"}, {"value", 0}}).error);
    // The native load joins the store that the commands opened; it does not read the file again,
    // so it also sees a value that may still be waiting to be written.
    auto native = service.load(app, "app_data.json");
    ASSERT_TRUE(native);
    EXPECT_EQ(native.value()->get("is_login"), Json(0));
    // Compares the addresses: both loads must hand out the same object, not two with equal
    // content.
    EXPECT_EQ(native.value().get(), service.load(app, "app_data.json").value().get());
}

TEST(StoreService, FilesThatAreNotAnObjectOpenEmpty) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        Json expected;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, Json::object()},
        {"empty", "", Json::object()},
        {"invalid", "{\"is_login\": tru", Json::object()},
        {"array", "[{\"is_login\": true}]", Json::object()},
        {"string", "\"is_login\"", Json::object()},
        {"null", "null", Json::object()},
        {"object", "{\"is_login\": false}", Json{{"is_login", false}}},
    };
    for (const auto& c : cases) {
        FakeApp app;
        JsonStoreService service;
        if (c.content) write_text(app.app_data_dir() / "app_data.json", *c.content);
        auto store = service.load(app, "app_data.json");
        ASSERT_TRUE(store) << c.name;
        // Collects the store's content through its public calls, so that it can be compared as one
        // object.
        Json seen = Json::object();
        // Get returns an optional; it can be dereferenced here because the key has just been
        // listed and nothing else changes the store.
        for (const auto& key : store.value()->keys()) seen[key] = *store.value()->get(key);
        EXPECT_EQ(seen, c.expected) << c.name;
    }

    // A folder where the file should be cannot be read either; the store still opens.
    FakeApp app;
    JsonStoreService service;
    std::filesystem::create_directory(app.app_data_dir() / "app_data.json");
    auto store = service.load(app, "app_data.json");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store.value()->keys().empty());
}

TEST(StoreService, DefaultsFillMissingKeysAndCreateNewReplacesTheFile) {
    FakeApp app;
    write_text(app.app_data_dir() / "a.json", R"({"kept": 1})");
    write_text(app.app_data_dir() / "b.json", R"({"dropped": 1})");
    JsonStoreService service;
    // The options are, in order, the auto-save delay, the defaults and whether to start anew. Here
    // the file's "kept" stays 1 although the default says 2, while "extra" is missing from the
    // file and becomes 3.
    auto a = service.load(app, "a.json", StoreOptions{std::nullopt, Json{{"kept", 2}, {"extra", 3}}, false});
    ASSERT_TRUE(a);
    EXPECT_EQ(a.value()->get("kept"), Json(1));
    EXPECT_EQ(a.value()->get("extra"), Json(3));
    // With the last option true the old content is not taken over.
    auto b = service.load(app, "b.json", StoreOptions{std::nullopt, Json::object(), true});
    ASSERT_TRUE(b);
    EXPECT_FALSE(b.value()->has("dropped"));
    // The file on disk is already the empty object although nothing was set or saved after the
    // load.
    EXPECT_EQ(read_json(app.app_data_dir() / "b.json"), Json::object());
}

TEST(StoreService, BadInputIsRejectedAndLosesNothing) {
    FakeApp app;
    JsonStoreService service;
    // One good value is stored before the bad commands, so that the end of the test can show that
    // none of them damaged it.
    const auto rid = load_rid(service, app, {{"path", "app_data.json"}});
    ASSERT_FALSE(call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "is_login"}, {"value", true}}).error);

    struct Case {
        const char* command;
        Json args;
        std::string error;
    };
    // Each error is a part of the message that must appear in the answer, not always the whole of
    // it. The last case passes an array as the arguments, which counts as having no rid.
    const std::vector<Case> cases = {
        {"load", Json::object(), "invalid args `path` for command `load`: command load missing required key path"},
        {"load", {{"path", 5}}, "invalid args `path` for command `load`: invalid type: integer 5, expected a string"},
        {"load", {{"path", "/etc/passwd"}}, "must be relative to the application's data folder"},
        {"load", {{"path", "../escape.json"}}, "\"..\" is not allowed"},
        {"load", {{"path", "a/../../escape.json"}}, "\"..\" is not allowed"},
        {"load", {{"path", ""}}, "no file name"},
        {"load", {{"path", "x.json"}, {"options", {{"autoSave", "soon"}}}}, "autoSave must be a number"},
        {"load", {{"path", "x.json"}, {"options", {{"defaults", {1, 2}}}}}, "defaults must be an object"},
        {"load", {{"path", "x.json"}, {"options", 3}}, "expected an object"},
        {"get", {{"key", "is_login"}}, "command get missing required key rid"},
        {"get", {{"rid", "1"}, {"key", "is_login"}}, "invalid type: string \"1\", expected u64"},
        {"get", {{"rid", -1}, {"key", "is_login"}}, "expected u64"},
        {"get", {{"rid", 987654}, {"key", "is_login"}}, "unknown resource id 987654"},
        {"get", {{"rid", rid}}, "command get missing required key key"},
        {"set", {{"rid", rid}, {"key", 7}, {"value", 1}}, "invalid type: integer 7, expected a string"},
        {"set", {{"rid", rid}, {"key", "is_login"}}, "command set missing required key value"},
        {"delete", {{"rid", rid}, {"key", nullptr}}, "invalid type: null, expected a string"},
        {"save", {{"rid", 987654}}, "unknown resource id 987654"},
        {"keys", Json::array({1}), "missing required key rid"},
    };
    for (const auto& c : cases) {
        const auto out = call_service(service, app, std::string("plugin:store|") + c.command, c.args);
        // Handled and failed are separate results: the service recognises these commands and
        // answers with an error, while the unknown "reset" below is not handled at all.
        ASSERT_TRUE(out.handled) << c.command;
        ASSERT_TRUE(out.error) << c.command << " " << c.args.dump();
        EXPECT_NE(out.error->find(c.error), std::string::npos) << *out.error;
    }
    // Where "../escape.json" would have landed, one level above the data folder.
    EXPECT_FALSE(std::filesystem::exists(app.app_data_dir().parent_path() / "escape.json"));
    EXPECT_FALSE(call_service(service, app, "plugin:store|reset", {{"rid", rid}}).handled);

    const auto got = call_service(service, app, "plugin:store|get", {{"rid", rid}, {"key", "is_login"}});
    // The rid is still valid after all the failures and the value is unchanged.
    EXPECT_EQ(got.value, Json::array({true, true}));
    EXPECT_TRUE(eventually([&] { return read_json(app.app_data_dir() / "app_data.json") == Json{{"is_login", true}}; }));
}

TEST(StoreService, PendingChangesAreWrittenWhenTheServiceEnds) {
    FakeApp app;
    {
        JsonStoreService service;
        // An hour's delay rules out the timer, so only the end of the service can have written the
        // file.
        auto store = service.load(app, "late.json", StoreOptions{std::chrono::hours(1), Json::object(), false});
        ASSERT_TRUE(store);
        // The change is made through the native handle, without a command; it must be written at
        // the end just the same.
        store.value()->set("is_login", true);
    }
    // Both the handle and the service are gone here. The file is read once, without polling,
    // because the write has to be complete when the destructor returns.
    EXPECT_EQ(read_json(app.app_data_dir() / "late.json"), (Json{{"is_login", true}}));
}

// A process killed at any moment of a save leaves a file that still holds a whole JSON object:
// the old content or the new one.
TEST(StoreFile, KillingTheWriterMidSaveNeverLeavesABrokenFile) {
    TempDir dir;
    const auto file = dir.path() / "app_data.json";
    write_text(file, R"({"seed": true})");
    // A fixed seed gives the same sequence of delays in each run; where a kill lands still depends
    // on the scheduler.
    std::mt19937 random(12345);
    int interrupted = 0;  // rounds whose kill left a half-written temporary file behind

    // Most of a save is spent building the text in memory; keep going until some kills have landed
    // while the file itself was being written.
    for (int round = 0; round < 400 && (round < 25 || interrupted < 2); ++round) {
        // At least 25 rounds run, then more until two kills have left a temporary file, with 400
        // as the upper limit. Each child goes on from the file the last one left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not leave this branch, or it would run the rest of the test as a second
        // copy. It loops until killed, and a failed save ends it with _exit, which skips the exit
        // handlers inherited from the parent.
        if (child == 0) {
            // Keep saving large, changing content until killed.
            auto store = std::make_shared<JsonStore>(file, read_store_file(file).data, SaveRunner{}, std::nullopt);
            const std::string filler(256 * 1024, 'x');
            for (int i = 0;; ++i) {
                // "seed" is true in the first file and in every later save, so the parent can
                // expect it whichever version survived.
                store->set("seed", true);
                // Eight keys are reused in turn, so the file grows to about 8 x 256 KiB = 2 MiB
                // and no further. The number at the end makes each save differ from the one
                // before.
                store->set("k" + std::to_string(i % 8), filler + std::to_string(i));
                if (!store->save()) ::_exit(3);
            }
        }
        // Even rounds wait between 2 and 32 milliseconds; odd rounds watch the folder.
        if (round % 2 == 0) {
            // Kill at a random moment.
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        } else {
            // Kill while a temporary file is being written, so that some kills surely land there
            // however the machine schedules the writer.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // The store file alone is one entry, so a second entry is the temporary. There is no
            // sleep in the loop, because the temporary exists only briefly.
            while (std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()) < 2 &&
                   std::chrono::steady_clock::now() < give_up) {
            }
        }
        ::kill(child, SIGKILL);
        // Waiting also reaps the child. Until then a killed process still holds its id, and its
        // temporary could look as if the writer were alive.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended through _exit(3) was not killed by a signal, so a failed save is
        // reported here instead of passing as a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        const Json content = read_json(file);
        // A truncated file would come back from read_json as a discarded value, which is not an
        // object.
        ASSERT_TRUE(content.is_object()) << "round " << round << ": the file is not a JSON object";
        ASSERT_EQ(content.value("seed", false), true) << "round " << round;
        // Counts what is in the folder at the time of each call; it is used before and after the
        // clean-up.
        const auto entries = [&] {
            return std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
        };
        if (entries() > 1) {
            ++interrupted;
            // The next opening of the store tidies up what the killed writer left.
            StoreRegistry registry;
            // Opening is enough to remove the leftover; no change or save is needed.
            registry.open(file, StoreOptions{std::nullopt, Json::object(), false}, SaveRunner{});
            // A leftover would also spoil the next rounds: it would end the watching loop at once
            // and be counted again as an interrupted write.
            ASSERT_EQ(entries(), 1) << "round " << round << ": a stale temporary file stayed";
        }
    }
    // The test means something only if some kills did land in the middle of a write.
    EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace platform::services
