#include "services/store/json_store.hpp"

#include "services/store/atomic_file.hpp"

namespace platform::services {

JsonStore::JsonStore(std::filesystem::path path, Json initial, SaveRunner runner,
                     std::optional<std::chrono::milliseconds> auto_save, std::optional<Error> blocked)
    : path_(std::move(path)), runner_(std::move(runner)), auto_save_(auto_save), blocked_(std::move(blocked)),
      data_(initial.is_object() ? std::move(initial) : Json::object()) {}

JsonStore::~JsonStore() {
    // No delayed save can be pending here: a pending one holds a reference to this store.
    flush();
}

std::optional<Json> JsonStore::get(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

void JsonStore::set(std::string key, Json value) {
    std::unique_lock lock(mutex_);
    data_[std::move(key)] = std::move(value);
    changed(lock);
}

bool JsonStore::remove(std::string_view key) {
    std::unique_lock lock(mutex_);
    const auto it = data_.find(key);
    if (it == data_.end()) return false;
    data_.erase(it);
    changed(lock);
    return true;
}

bool JsonStore::has(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return data_.contains(key);
}

std::vector<std::string> JsonStore::keys() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(data_.size());
    for (const auto& item : data_.items()) out.push_back(item.key());
    return out;
}

void JsonStore::clear() {
    std::unique_lock lock(mutex_);
    if (data_.empty()) return;
    data_ = Json::object();
    changed(lock);
}

bool JsonStore::dirty() const {
    const std::lock_guard lock(mutex_);
    return change_gen_ != saved_gen_;
}

Result<void> JsonStore::flush() {
    if (!dirty()) return ok();
    return save();
}

Result<void> JsonStore::save() {
    if (blocked_) return *blocked_;
    const std::lock_guard writer(write_mutex_);
    std::string text;
    std::uint64_t gen = 0;
    {
        const std::lock_guard lock(mutex_);
        // Compact: indentation would grow with the depth of every line.
        text = data_.dump(-1, ' ', false, Json::error_handler_t::replace);
        gen = change_gen_;
    }
    text += '\n';
    auto written = write_file_atomically(path_, text);
    if (written) {
        const std::lock_guard lock(mutex_);
        if (gen > saved_gen_) saved_gen_ = gen;
    }
    return written;
}

void JsonStore::changed(std::unique_lock<std::mutex>& lock) {
    ++change_gen_;
    if (!auto_save_ || !runner_.spawn || !runner_.alarm) return;
    deadline_ = std::chrono::steady_clock::now() + *auto_save_;
    if (saver_pending_) return;  // the pending alarm finds the later deadline
    saver_pending_ = true;
    const auto when = deadline_;
    lock.unlock();  // the alarm takes the lock itself, perhaps before arm returns
    arm(when);
}

// The alarm keeps the store alive until its write is done.
void JsonStore::arm(std::chrono::steady_clock::time_point when) {
    runner_.alarm(when, [self = shared_from_this()] { self->on_alarm(); });
}

// On the timer's thread: only decides; the write is disk work for the pool.
void JsonStore::on_alarm() {
    std::unique_lock lock(mutex_);
    if (change_gen_ == saved_gen_) {  // saved meanwhile (an explicit save)
        saver_pending_ = false;
        return;
    }
    // Debounce: every change moves the deadline; write once the store has been quiet.
    if (std::chrono::steady_clock::now() < deadline_) {
        const auto when = deadline_;
        lock.unlock();
        arm(when);
        return;
    }
    lock.unlock();
    runner_.spawn([self = shared_from_this()] { self->run_delayed_save(); });
}

void JsonStore::run_delayed_save() {
    const auto written = save();
    std::unique_lock lock(mutex_);
    // A failed write stays pending: the next change or the exit flush tries again.
    if (!written || change_gen_ == saved_gen_) {
        saver_pending_ = false;
        return;
    }
    // Changed while writing: wait for the quiet time of those changes.
    const auto when = deadline_;
    lock.unlock();
    arm(when);
}

}  // namespace platform::services
