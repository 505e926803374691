// Speed and size figures of the embedded asset table (never pass/fail):
//  - finding a key: time per lookup in the path map, and allocations per lookup (expected 0);
//  - decompressing the whole table in process, against the brotli command-line tool on the same
//    streams, as a ratio;
//  - executable size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "asset_table.hpp"

namespace {

std::atomic<std::size_t> g_allocations{0};

}  // namespace

// malloc/free back the counting operator new; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counting every allocation of the process lets the lookup benchmark show that finding a key allocates nothing.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zorvik::AssetTable;

void BM_FindKey(benchmark::State& state) {
    const auto table = AssetTable::embedded();
    const auto& map = table->map();
    std::vector<std::string_view> keys;
    for (const auto& e : map.entries) keys.push_back(e.key);
    keys.push_back("/login");  // absent keys cost the same: one hash, one comparison
    keys.push_back("/INDEX.HTML");
    std::size_t i = 0, found = 0;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        const auto* e = map.find(keys[i]);
        benchmark::DoNotOptimize(e);
        found += e != nullptr;
        if (++i == keys.size()) i = 0;
    }
    const std::size_t allocations = g_allocations.load() - before;
    state.counters["allocs_per_find"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["keys"] = static_cast<double>(keys.size());
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindKey);

void BM_LookupIndexPage(benchmark::State& state) {
    const auto table = AssetTable::embedded();
    for (auto _ : state) {
        auto page = table->lookup("/index.html");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_LookupIndexPage);

struct TableSizes {
    std::size_t stored = 0;
    std::size_t decoded = 0;
};

TableSizes decompress_all(const AssetTable& table) {
    TableSizes s;
    for (const auto& e : table.entries()) {
        s.stored += e.stored.size();
        if (auto body = table.lookup(e.key)) s.decoded += body->size();
    }
    return s;
}

void BM_DecompressWholeTable(benchmark::State& state) {
    const auto table = AssetTable::embedded();
    TableSizes s;
    for (auto _ : state) s = decompress_all(*table);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.decoded));
    state.counters["entries"] = static_cast<double>(table->entries().size());
    state.counters["stored_bytes"] = static_cast<double>(s.stored);
    state.counters["decoded_bytes"] = static_cast<double>(s.decoded);
}
BENCHMARK(BM_DecompressWholeTable)->Unit(benchmark::kMillisecond);

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Writes every stored stream to a directory and times one `brotli -d` run over all of them, then the
// same streams decoded in process; prints the ratio. The best of several runs is taken for both.
void compare_with_command_line_tool() {
    namespace fs = std::filesystem;
    const auto table = AssetTable::embedded();
    const fs::path dir = fs::temp_directory_path() / ("zorvik-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> args = {"brotli", "-d", "-f", "-k"};
    std::size_t n = 0;
    for (const auto& e : table->entries()) {
        const fs::path p = dir / (std::to_string(n++) + ".br");
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(e.stored.data()),
                                                 static_cast<std::streamsize>(e.stored.size()));
        args.push_back(p.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    double cli = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execvp("brotli", argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const double t = seconds_since(t0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("brotli command-line tool not usable (status %d); no comparison\n", status);
            fs::remove_all(dir);
            return;
        }
        cli = std::min(cli, t);
    }
    double in_process = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decompress_all(*table));
        in_process = std::min(in_process, seconds_since(t0));
    }
    fs::remove_all(dir);
    std::printf("whole table (%zu streams): in process %.3f ms, brotli command line %.3f ms (one process, writes files); "
                "ratio in-process/command-line %.2f\n",
                n, in_process * 1e3, cli * 1e3, in_process / cli);
}

void print_sizes(const char* self) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& p : {fs::path(ZORVIK_EXECUTABLE), fs::path(self)}) {
        const auto size = fs::file_size(p, ec);
        if (!ec) std::printf("executable size: %ju bytes  %s\n", static_cast<std::uintmax_t>(size), p.c_str());
        else std::printf("executable size: %s not built\n", p.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compare_with_command_line_tool();
    print_sizes(argv[0]);
    return 0;
}
