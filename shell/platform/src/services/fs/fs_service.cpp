// The "fs" service: file reads, folder listing and folder creation within the call's path scopes.
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/fs/fs_manifest.hpp"
#include "services/fs/path_scope.hpp"
#include "services/manifests.hpp"
#include "services/fs/text.hpp"

namespace platform::services {
namespace {

namespace fs = std::filesystem;

// One open file; its stream position is what carries over from one "next" call to the following
// one.
struct LineReader {
    std::mutex mutex;  // two calls for the same reader may run on two workers
    std::ifstream in;
};

// Open line readers of read_text_file_lines, by resource id.
class LineReaders {
public:
    // Ids start at 1 and are not reused, so an id kept after its reader was dropped finds nothing
    // rather than someone else's file.
    std::uint64_t add(std::shared_ptr<LineReader> in) {
        const std::lock_guard lock(mutex_);
        readers_.emplace(next_, std::move(in));
        return next_++;
    }
    // Hands out shared ownership, so a reader dropped by one worker stays open for another that is
    // still using it.
    std::shared_ptr<LineReader> find(std::uint64_t rid) const {
        const std::lock_guard lock(mutex_);
        const auto it = readers_.find(rid);
        return it == readers_.end() ? nullptr : it->second;
    }
    void drop(std::uint64_t rid) {
        const std::lock_guard lock(mutex_);
        readers_.erase(rid);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<LineReader>> readers_;
    std::uint64_t next_ = 1;
};

Result<std::string> read_all(const fs::path& path) {
    std::error_code ec;
    // Checked first because on Linux a folder can be opened like a file and fails only on reading.
    // An error in the check itself is ignored, since the open below then reports the problem.
    if (fs::is_directory(path, ec)) return Error{"cannot read " + path.string() + ": it is a folder"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read " + path.string() + ": " + std::generic_category().message(errno)};
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"cannot read " + path.string()};
    return bytes;
}

Result<Json> list_dir(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return Error{"cannot read the folder " + path.string() + ": " + ec.message()};
    Json entries = Json::array();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return Error{"cannot read the folder " + path.string() + ": " + ec.message()};
        // Errors on a single entry are kept apart from those of the listing: an entry whose type
        // cannot be read is still listed, with its flags false.
        std::error_code e;
        // This looks at the link itself, while the folder and file tests below follow it. A link
        // to a folder thus reports both isDirectory and isSymlink as true.
        const auto status = it->symlink_status(e);
        entries.push_back({{"name", valid_utf8(it->path().filename().string())},
                           {"isDirectory", it->is_directory(e)},
                           {"isFile", it->is_regular_file(e)},
                           {"isSymlink", fs::is_symlink(status)}});
    }
    return entries;
}

// Without recursive the parent must already exist. A folder that is already there counts as
// success in both forms.
Result<void> make_dir(const fs::path& path, bool recursive) {
    std::error_code ec;
    if (recursive) fs::create_directories(path, ec);
    else fs::create_directory(path, ec);
    if (ec) return Error{"cannot create the folder " + path.string() + ": " + ec.message()};
    return ok();
}

class FsService final : public TableService<FsService> {
public:
    std::string_view name() const override { return "fs"; }

    static const CommandEntry<FsService> kCommands[];

private:
    // Runs `work` on the scoped path of the call's `path` argument, off the main thread.
    template <typename Work>
    static void on_path(App& app, const Invoke& call, Work work) {
        // The path is checked before anything is queued, so a refused path is rejected at once and
        // its work never reaches a worker.
        auto path = scoped_path(app, call);
        if (!path) return call.reject(path.error());
        // The path and the work are held by value because this function returns before the worker
        // runs them.
        later(app, call, [target = path.value(), work = std::move(work)]() -> Result<Json> { return work(target); });
    }

    void exists(App& app, Invoke& call) {
        on_path(app, call, [](const fs::path& target) -> Result<Json> {
            std::error_code ec;
            // With an error code the test does not throw; a path that cannot be examined is
            // answered as false.
            return Json(fs::exists(target, ec));
        });
    }

    void read_file(App& app, Invoke& call) {
        on_path(app, call, [](const fs::path& target) -> Result<Json> {
            auto bytes = read_all(target);
            if (!bytes) return bytes.error();
            // The bytes go out as an array of numbers, "Hi" as [72, 105]. The unsigned element
            // type keeps bytes above 127 from turning negative.
            return Json(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
        });
    }

    void read_text_file(App& app, Invoke& call) {
        on_path(app, call, [](const fs::path& target) -> Result<Json> {
            auto bytes = read_all(target);
            if (!bytes) return bytes.error();
            return Json(valid_utf8(bytes.value()));
        });
    }

    void read_dir(App& app, Invoke& call) { on_path(app, call, list_dir); }

    // Does not use on_path, because the options have to be read and checked before the work is
    // queued.
    void mkdir(App& app, Invoke& call) {
        auto path = scoped_path(app, call);
        if (!path) return call.reject(path.error());
        bool recursive = false;
        if (const auto options = call.optional_arg("options")) {
            // An absent or null recursive means false, and any other non-boolean is rejected:
            // {"recursive": "yes"} fails. For options that are not an object, end() is only a
            // placeholder, as the next test rejects them before it is used.
            const auto flag = options->is_object() ? options->find("recursive") : options->end();
            if (!options->is_object() || (flag != options->end() && !flag->is_null() && !flag->is_boolean()))
                return call.reject(invalid_args_text(call.action(), "options", "expected { recursive?: boolean }"));
            recursive = flag != options->end() && flag->is_boolean() && flag->get<bool>();
        }
        later(app, call, [target = path.value(), recursive]() -> Result<Json> {
            auto made = make_dir(target, recursive);
            if (!made) return made.error();
            return Json(nullptr);
        });
    }

    // A resource id; read_text_file_lines_next gives the file line by line.
    void read_text_file_lines(App& app, Invoke& call) {
        // The task shares ownership of the reader table, so the table outlives the service if a
        // worker is still busy.
        on_path(app, call, [readers = readers_](const fs::path& target) -> Result<Json> {
            std::error_code ec;
            if (fs::is_directory(target, ec)) return Error{"cannot read " + target.string() + ": it is a folder"};
            auto in = std::make_shared<LineReader>();
            in->in.open(target, std::ios::binary);
            if (!in->in) return Error{"cannot read " + target.string() + ": " + std::generic_category().message(errno)};
            // Registered only after the open succeeded, so a failed open uses up no id.
            return Json(readers->add(std::move(in)));
        });
    }

    // The parameter type settles which answer_later overload is meant: the one whose work yields a
    // value.
    static void later(App& app, const Invoke& call, std::function<Result<Json>()> work) {
        answer_later(app, call, std::move(work));
    }

    // Returns the normalised path that was checked; handlers must work on this result and not on
    // the raw argument. The data folder is fetched once, so the path and the scope patterns expand
    // against the same value.
    static Result<fs::path> scoped_path(App& app, const Invoke& call) {
        auto given = call.string_arg("path");
        if (!given) return given.error();
        const fs::path data = app.app_data_dir();
        auto path = resolve_fs_path(given.value(), data);
        if (!path) return path.error();
        if (!path_allowed(path.value(), call.scopes, data))
            return Error{"forbidden path: " + path->string() + " is outside the allowed scope"};
        return path;
    }

    // Answers the next line (without its line ending) or null at the end, which also closes the reader.
    void read_text_file_lines_next(App& app, Invoke& call) {
        auto rid = call.u64_arg("rid");
        if (!rid) return call.reject(rid.error());
        auto reader = readers_->find(rid.value());
        if (!reader) return call.reject("unknown resource id " + std::to_string(rid.value()) + ": no open file lines");
        later(app, call, [reader, id = rid.value(), readers = readers_]() -> Result<Json> {
            // Held while reading, so simultaneous calls for one reader each get a whole line of
            // their own, in whichever order they take the lock.
            const std::lock_guard lock(reader->mutex);
            std::string line;
            // Fails only when nothing is left to read, so a last line without a line ending still
            // counts: "a\nb" gives "a", "b", then null. An empty line is answered as "", not null.
            if (!std::getline(reader->in, line)) {
                // Two workers may both reach the end; dropping an id twice does no harm. The file
                // closes once the last owner lets go.
                readers->drop(id);
                return Json(nullptr);
            }
            // The file is opened in binary mode, so a Windows line ending leaves its carriage
            // return on the line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Json(valid_utf8(line));
        });
    }

    std::shared_ptr<LineReaders> readers_ = std::make_shared<LineReaders>();
};

constexpr CommandEntry<FsService> FsService::kCommands[] = {
    {"exists", &FsService::exists},
    {"read_file", &FsService::read_file},
    {"read_text_file", &FsService::read_text_file},
    {"read_dir", &FsService::read_dir},
    {"mkdir", &FsService::mkdir},
    {"read_text_file_lines", &FsService::read_text_file_lines},
    {"read_text_file_lines_next", &FsService::read_text_file_lines_next},
};

}  // namespace

std::unique_ptr<Service> fs() { return std::make_unique<FsService>(); }

// The served names are read from the handler table, so a new entry there gets its permission pair
// without a change here.
PluginManifest fs_manifest() { return fs_manifest_for(names_of<FsService>(FsService::kCommands)); }

}  // namespace platform::services
