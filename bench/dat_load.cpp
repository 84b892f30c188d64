// Loading a large DAT: writes catalogues of 10,000 and GAMES games (100,000
// by default) in both formats to a temporary folder, loads each as `--dat`
// does, on one core and (the XML format) on every core, and prints the
// median time of SAMPLES loads, the memory the catalogue holds against the
// file's size, and the goals.
//   qvr_bench_dat_load [GAMES] [SAMPLES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogues/dat_file.hpp"
#include "catalogues/dat_readers.hpp"

namespace {

std::string hex(std::uint64_t value, int digits)
{
    static constexpr char table[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = table[value & 15];
    return text;
}

// One game as a real catalogue lists it: a name with its region, a
// description, one rom with size, CRC-32, MD5 and SHA-1.
std::string dat_text(bool xml, std::size_t games)
{
    std::string text = xml ? "<?xml version=\"1.0\"?>\n<datafile>\n\t<header>\n\t\t<name>Bench System</name>\n"
                             "\t\t<version>20270101</version>\n\t</header>\n"
                           : "clrmamepro (\n\tname \"Bench System\"\n\tversion 20270101\n)\n\n";
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (std::size_t g = 0; g < games; ++g) {
        const std::string name = "Benchmark Game Number " + std::to_string(g) + " (Europe) (En,Fr,De)";
        const std::string size = std::to_string(1u << (20 + g % 7));
        const std::string crc = hex(next(), 8);
        const std::string md5 = hex(next(), 16) + hex(next(), 16);
        const std::string sha1 = hex(next(), 16) + hex(next(), 16) + hex(next(), 8);
        if (xml)
            text += "\t<game name=\"" + name + "\">\n\t\t<description>" + name + "</description>\n\t\t<rom name=\"" +
                    name + ".z64\" size=\"" + size + "\" crc=\"" + crc + "\" md5=\"" + md5 + "\" sha1=\"" + sha1 +
                    "\"/>\n\t</game>\n";
        else
            text += "game (\n\tname \"" + name + "\"\n\tdescription \"" + name + "\"\n\trom ( name \"" + name +
                    ".z64\" size " + size + " crc " + crc + " md5 " + md5 + " sha1 " + sha1 + " )\n)\n\n";
    }
    return xml ? text + "</datafile>\n" : text;
}

// The median of samples loads of path, in seconds, and the memory the last
// one holds; 0 when it did not read every game.
double median_load(const std::string& path, const qvr::catalogues::ReadOptions& options, std::size_t games, int samples,
                   std::size_t& memory)
{
    std::vector<double> seconds;
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const qvr::catalogues::Catalogue dat = qvr::catalogues::load_dat_file(path, options);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        memory = dat.memory();
        if (dat.games().size() != games) {
            std::fprintf(stderr, "read %zu games of %zu\n", dat.games().size(), games);
            return 0;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void row(const std::string& measure, const std::string& figure, const char* goal, const char* met)
{
    std::printf("| %-50s | %10s | %-10s | %-3s |\n", measure.c_str(), figure.c_str(), goal, met);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int samples = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto folder = std::filesystem::temp_directory_path() / ("qvr-bench-dat-" + std::to_string(stamp));
    std::filesystem::create_directories(folder);
    const qvr::catalogues::ReadOptions one_core;
    const qvr::catalogues::ReadOptions every_core = qvr::catalogues::every_core();

    // The size a scan's DAT has as well as the one asked for.
    std::vector<std::size_t> sizes = {10000};
    if (games != 10000)
        sizes.push_back(games);
    const std::string title =
        "measure (median of " + std::to_string(samples) + ", " + std::to_string(every_core.threads) + " cores)";
    std::printf("| %-50s | %-10s | %-10s | met |\n", title.c_str(), "figure", "goal");
    std::printf("|----------------------------------------------------|------------|------------|-----|\n");
    int status = 0;
    for (const std::size_t count : sizes)
        for (const bool xml : {true, false}) {
            const std::string text = dat_text(xml, count);
            const std::string path = (folder / (xml ? "bench.xml.dat" : "bench.text.dat")).string();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            const std::string what = std::string(xml ? "XML" : "text") + ", " + std::to_string(count) + " games";
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.1f MB", static_cast<double>(text.size()) / 1e6);
            row("file size, " + what, figure, "", "");
            std::size_t memory = 0;
            // The text format is read on one core whatever is given.
            for (const bool every : xml ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
                const double median = median_load(path, every ? every_core : one_core, count, samples, memory);
                if (median == 0)
                    status = 1;
                std::snprintf(figure, sizeof figure, "%.1f ms", median * 1e3);
                row("load time, " + what + (every ? ", every core" : ", one core"), figure, "<= 500 ms",
                    median <= 0.5 ? "yes" : "NO");
            }
            const double ratio = static_cast<double>(memory) / static_cast<double>(text.size());
            std::snprintf(figure, sizeof figure, "%.2f x", ratio);
            row("memory held against the file, " + what, figure, "<= 3.00 x", ratio <= 3.0 ? "yes" : "NO");
        }
    std::filesystem::remove_all(folder);
    // The table says what was not met; make bench goes on unless a load
    // read the wrong catalogue.
    return status;
}
