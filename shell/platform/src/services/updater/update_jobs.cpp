/*
 * Takes an update from manifest lookup to installation. A check stores a newer release in the
 * state's table and returns its rid; download and install find the entry by that rid and move its
 * phase from Listed through Downloading and Downloaded to Installing. The table's mutex guards the
 * map and each update's own mutex guards its phase and package. Neither is held during network or
 * file work, so the phase is what keeps two jobs off the same package.
 */
#include "services/updater/update_jobs.hpp"

#include <algorithm>

#include "services/updater/minisign.hpp"
#include "services/updater/package_install.hpp"
#include "services/updater/release_claim.hpp"

namespace platform::updater {

// Rids count up from 1 and are never reused, so the first map entry is the oldest. With a bound of
// 8, the ninth add drops the lowest rid. The bound is raised to at least 1 because with 0 the loop
// would go on to erase from an empty map. A dropped update that a job still holds lives until that
// job ends, but its rid is no longer found.
std::uint64_t UpdaterService::State::add(std::shared_ptr<PendingUpdate> update) {
    const std::lock_guard lock(mutex);
    // Every window that finds an update keeps one; drop the oldest beyond the bound so that
    // reloaded windows cannot pile up downloaded packages.
    while (updates.size() >= std::max<std::size_t>(settings.max_pending_updates, 1)) updates.erase(updates.begin());
    const std::uint64_t rid = next_rid++;
    updates.emplace(rid, std::move(update));
    return rid;
}

// Hands out shared ownership, so the update stays valid for the caller after the table lock is
// released, even if add or remove drops the entry meanwhile.
std::shared_ptr<PendingUpdate> UpdaterService::State::find(std::uint64_t rid) {
    const std::lock_guard lock(mutex);
    const auto it = updates.find(rid);
    return it == updates.end() ? nullptr : it->second;
}

void UpdaterService::State::remove(std::uint64_t rid) {
    const std::lock_guard lock(mutex);
    updates.erase(rid);
}

namespace {

Error no_update(std::uint64_t rid) { return Error{"there is no pending update with the id " + std::to_string(rid)}; }

}  // namespace

// Resolves to null when an endpoint has nothing newer, to a record with a rid when it does, and to
// an error only when no endpoint gave a usable manifest.
Result<Json> run_check(UpdaterService::State& state, const CheckRequest& request) {
    const auto& settings = state.settings;
    HttpsOptions options;
    options.headers = request.headers;
    options.total_timeout = request.timeout.value_or(settings.check_timeout);
    // Connecting may not outlast the whole request: a check with a timeout of 5000 ms also gets
    // 5000 ms to connect, not the default 15000.
    options.connect_timeout = std::min(settings.connect_timeout, options.total_timeout);
    options.stall_timeout = settings.stall_timeout;
    options.max_bytes = settings.max_manifest_bytes;
    options.trust_store = settings.trust_store;

    // Parsed before any request, since without a comparable running version no manifest could be
    // judged.
    const auto running = SemVer::parse(request.current_version);
    if (!running) return Error{"the running version " + request.current_version + " is not a semantic version"};

    const std::map<std::string, std::string> values{
        {"target", request.target},
        {"current_version", request.current_version},
        {"arch", std::string(build_arch())},
    };
    // Endpoints are tried in order; the first that yields a manifest decides.
    std::string failures;
    for (const auto& endpoint : request.config.endpoints) {
        const std::string url = expand_endpoint(endpoint, values);
        auto fetched = https_get_body(url, options);
        // A placeholder; each branch below either replaces it or returns.
        Result<UpdateManifest> manifest = Error{};
        if (!fetched) {
            manifest = fetched.error();
        } else if (fetched->status == 204) {
            return Json(nullptr);  // the host says there is nothing for this version
        } else {
            const std::string_view text(reinterpret_cast<const char*>(fetched->body.data()), fetched->body.size());
            manifest = parse_manifest(text, request.target, build_arch());
        }
        // A failed fetch and an unusable manifest are treated alike: the reason is noted and the
        // next endpoint gets its turn.
        if (!manifest) {
            if (!failures.empty()) failures += "; ";
            failures += manifest.error().message;
            continue;
        }
        // A readable manifest that is not newer ends the check; later endpoints are not asked
        // whether they have something newer.
        if (!is_newer(manifest->version, running.value())) return Json(nullptr);

        auto update = std::make_shared<PendingUpdate>();
        update->headers = request.headers;
        // The page sees the version without a leading "v", so "v1.3.0" is reported as "1.3.0";
        // rawJson still carries the manifest as received.
        std::string version = manifest->version_text;
        if (version.starts_with('v')) version.erase(0, 1);
        // Built before the manifest is moved into the pending update below, because the record
        // copies its date, notes and raw JSON.
        Json record = {
            {"currentVersion", request.current_version},
            {"version", version},
            {"date", manifest->pub_date ? Json(*manifest->pub_date) : Json(nullptr)},
            {"body", manifest->notes ? Json(*manifest->notes) : Json(nullptr)},
            {"rawJson", manifest->raw},
        };
        update->manifest = std::move(manifest).value();
        update->running = running.value();
        // Storing comes last, so a rid exists only for an update whose manifest, headers and
        // running version are all filled in.
        record["rid"] = state.add(std::move(update));
        return record;
    }
    return Error{"the update check failed: " + failures};
}

Result<void> run_download(UpdaterService::State& state, const UpdaterConfig& config, std::uint64_t rid,
                          const std::shared_ptr<Channel>& events) {
    const auto update = state.find(rid);
    if (!update) return no_update(rid);
    {
        // Testing the phase and claiming it happen under one lock, so of two simultaneous
        // downloads one gets the error. An update already Downloaded may be fetched again; its old
        // bytes are dropped here.
        const std::lock_guard lock(update->mutex);
        if (update->phase == PendingUpdate::Phase::Downloading || update->phase == PendingUpdate::Phase::Installing) {
            return Error{"the update " + std::to_string(rid) + " is already being downloaded or installed"};
        }
        update->phase = PendingUpdate::Phase::Downloading;
        update->package.clear();
    }
    // Whatever happens below, the update leaves the Downloading phase, with verified bytes or none.
    std::vector<std::uint8_t> bytes;
    // Run on the spot as a lambda so that each early return inside still reaches the phase change
    // after it. The bytes collect in a local buffer, not in the update, until they are verified.
    const auto result = [&]() -> Result<void> {
        // Key and signature are read first: a malformed one fails before anything is fetched.
        const auto key = parse_public_key(config.pubkey);
        if (!key) return key.error();
        const auto signature = parse_signature(update->manifest.signature);
        if (!signature) return signature.error();
        // What the key signed must be this program's platform and the newer version the manifest
        // offers; a package that claims otherwise is not worth fetching.
        if (auto accepted = accept_release(key.value(), signature.value(), update->manifest.version, update->running);
            !accepted) {
            return accepted;
        }

        const auto& settings = state.settings;
        HttpsOptions options;
        options.headers = update->headers;
        options.connect_timeout = settings.connect_timeout;
        options.total_timeout = settings.download_timeout;
        options.stall_timeout = settings.stall_timeout;
        options.max_bytes = settings.max_package_bytes;
        options.trust_store = settings.trust_store;

        HttpsSink sink;
        sink.on_start = [&](std::optional<std::uint64_t> length) {
            if (length) bytes.reserve(static_cast<std::size_t>(*length));
            if (!events) return;
            Json data = Json::object();
            if (length) data["contentLength"] = *length;
            events->send(Json{{"event", "Started"}, {"data", std::move(data)}});
        };
        sink.on_chunk = [&](std::span<const std::uint8_t> chunk) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
            if (events) events->send(Json{{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
        };
        if (auto fetched = https_get(update->manifest.url, options, sink); !fetched) return fetched.error();
        // Finished marks the end of the transfer, not acceptance: the signature over the bytes is
        // checked afterwards, and only the command's result tells the outcome.
        if (events) events->send(Json{{"event", "Finished"}});
        return verify(key.value(), signature.value(), bytes);
    }();

    const std::lock_guard lock(update->mutex);
    if (!result) {
        // Back to Listed, so the same rid can be downloaded again; partial or unverified bytes go
        // away with the local buffer.
        update->phase = PendingUpdate::Phase::Listed;
        return result;
    }
    update->package = std::move(bytes);
    update->phase = PendingUpdate::Phase::Downloaded;
    return ok();
}

// Needs an update in phase Downloaded, which run_download sets only after verification. Success
// removes the rid; failure leaves it installable.
Result<void> run_install(UpdaterService::State& state, App& app, const UpdaterConfig& config, std::uint64_t rid) {
    const auto update = state.find(rid);
    if (!update) return no_update(rid);
    // A unique_lock, because the mutex is released for the installation and taken again to record
    // the outcome.
    std::unique_lock lock(update->mutex);
    if (update->phase != PendingUpdate::Phase::Downloaded) {
        return Error{"the update " + std::to_string(rid) + " has not been downloaded and verified"};
    }
    update->phase = PendingUpdate::Phase::Installing;
    lock.unlock();  // the package is not touched by anyone else while Installing

#ifdef _WIN32
    auto installed = launch_installer(update->package, update->manifest.url, config.install_mode,
                                      app.context().identity.installer_name);
#else
    (void)config;
    Result<void> installed = ok();
    // A configured install target takes precedence; the running executable is looked up only
    // without one.
    if (state.settings.install_target) {
        installed = replace_executable(*state.settings.install_target, update->package);
    } else if (auto target = running_executable(); !target) {
        installed = target.error();
    } else {
        installed = replace_executable(target.value(), update->package);
    }
#endif

    lock.lock();
    if (!installed) {
        update->phase = PendingUpdate::Phase::Downloaded;  // the verified bytes stay for another try
        return Error{"installing the update failed: " + installed.error().message};
    }
    // Released before remove takes the table's mutex, so the two locks are never held together and
    // cannot deadlock.
    lock.unlock();
    state.remove(rid);
#ifdef _WIN32
    // The installer runs unattended and starts the program again when it is done.
    App* const running = &app;
    // This job runs on a worker, so the exit is handed to the main thread instead of being called
    // here.
    app.run_on_main([running] { running->exit(0); });
#else
    (void)app;
#endif
    return ok();
}

}  // namespace platform::updater
