/*
 * Ties one run of the game to a tape, either writing it or playing it back. FromOptions creates
 * the recorder or the player, never both, and the other methods branch on which one exists. The
 * caller goes through FromOptions, NoteUrls for a recording, Begin, then BeginFrame, BeforeStep
 * and EndFrame for the frames, and Finish. Build id, content digest and seed are settled before
 * anything plays, so a replay starts from the same ground as its recording. Weighted-draw seeds
 * pass through a global source that lives as long as this object.
 */
#include "apps/game/run_recording.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/crypto/crypto.h"
#include "engine/sys/device.h"
#include "engine/sys/random.h"
#include "game/foundation/random_by_weight.h"
#include "hosts/desktop/desktop_host.h"

namespace app {
namespace {

constexpr const char* kAdInput = "ad";
constexpr const char* kSeedStream = "seed";

// The build id the linker put into this program, as hex.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    // Stops as soon as an id is found; out carries the string between the callback and BuildId.
    for (int i = 0; i < info->dlpi_phnum && id.empty(); ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // Program headers hold link-time addresses; adding the load address gives where the
        // segment really is in memory.
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes, so a size of 5 takes up 8. Without
            // the rounding the next note would be read from the wrong place.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (desc + note->n_descsz > end) break;
            // The name size of 4 counts the terminating zero, which is why only 3 characters are
            // compared.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::string_view(name, 3) == "GNU") {
                static const char* hex = "0123456789abcdef";
                // Each byte gives two digits, high half first: 0xa7 becomes "a7".
                for (uint32_t b = 0; b < note->n_descsz; ++b) {
                    auto c = static_cast<unsigned char>(desc[b]);
                    id += hex[c >> 4];
                    id += hex[c & 15];
                }
                break;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    // A non-zero result ends dl_iterate_phdr, so the ids of shared libraries are not looked at.
    return 1;  // the first object is the program itself
}

std::string BuildId() {
    std::string id;
    dl_iterate_phdr(&FindBuildId, &id);
    if (!id.empty()) return id;
    // Without a build id, the program file itself tells builds apart.
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::crypto::Md5Hex(ss.str());
}

// Every file of the content and the settings, by path and bytes.
std::string ContentDigest(const std::string& assetsDir, const std::string& settingsFile) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no guaranteed order; without sorting, the same files could give
    // different digests.
    std::sort(files.begin(), files.end());
    std::string all;
    // Appends name, zero, size, zero, bytes. A file "a" holding "xy" adds a, zero, 2, zero, xy.
    // The size marks where the bytes end, so content moved from one file to the next changes the
    // digest.
    auto add = [&all](const std::string& name, const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        all += name + '\0' + std::to_string(ss.str().size()) + '\0' + ss.str();
    };
    // Paths are taken relative to the assets directory, so the same content in another place gives
    // the same digest.
    for (const auto& f : files) add(f.lexically_relative(assetsDir).generic_string(), f);
    // The settings file goes in under a fixed label, so its bytes count but its path does not.
    if (!settingsFile.empty()) add("--settings", settingsFile);
    return engine::crypto::Md5Hex(all);
}

hosts::VideoOutcome ToHost(game::AdOutcome o) {
    switch (o) {
        case game::AdOutcome::Fail:
            return hosts::VideoOutcome::Fail;
        case game::AdOutcome::Cancel:
            return hosts::VideoOutcome::Cancel;
        default:
            return hosts::VideoOutcome::Complete;
    }
}

// The autoplay player choosing with a generator of its own while it records.
class RecordedAutoplayer : public game::Autoplayer {
public:
    // The making itself runs inside RunSource, so that draws in the constructor of the inner
    // player use generator_ as well. The generator depends only on the run's seed, mixed with a
    // constant so that it does not start from the seed's own value.
    RecordedAutoplayer(const std::function<std::unique_ptr<game::Autoplayer>()>& make,
                       engine::TapeRecorder& recorder, uint64_t seed)
        : recorder_(recorder), generator_(seed ^ 0x5eed5eed5eed5eedull) {
        recorder_.RunSource(generator_, [&] { inner_ = make(); });
    }
    bool made() const { return inner_ != nullptr; }
    void Update() override {
        recorder_.RunSource(generator_, [this] { inner_->Update(); });
    }
    std::string Summary() const override { return inner_->Summary(); }

private:
    std::unique_ptr<game::Autoplayer> inner_;
    engine::TapeRecorder& recorder_;
    std::mt19937_64 generator_;
};

}  // namespace

bool RunRecording::FromOptions(GameOptions& options, std::unique_ptr<RunRecording>& out,
                               std::string& error) {
    // out stays null on each failure and when neither option is given, so a caller must look at
    // both the result and the pointer.
    out.reset();
    if (options.recordFile.empty() && options.replayFile.empty()) return true;
    // The default is written back into the options, so the directory digested here is the one the
    // caller sees afterwards.
    if (options.assetsDir.empty()) options.assetsDir = PROJECT_ASSETS_DIR;
    auto r = std::make_unique<RunRecording>();
    const std::string content = ContentDigest(options.assetsDir, options.settingsFile);
    if (!options.recordFile.empty()) {
        r->recorder_ = std::make_unique<engine::TapeRecorder>();
        if (!r->recorder_->Open(options.recordFile)) {
            error = r->recorder_->error();
            return false;
        }
        // A recorded run is always seeded: the seed goes onto the tape.
        if (!options.seed) options.seed = engine::Random::Next() ^ std::random_device{}();
        r->header_.build = BuildId();
        r->header_.seed = *options.seed;
        r->header_.info["content"] = content;
        if (options.videoSeconds)
            r->header_.info["video-seconds"] = std::to_string(*options.videoSeconds);
    } else {
        auto tape = engine::RunTape::Load(options.replayFile, error);
        if (!tape) return false;
        const std::string build = BuildId();
        if (tape->build != build) {
            error = options.replayFile + ": recorded by another build of the game (" +
                    tape->build.substr(0, 12) + ", this one is " + build.substr(0, 12) + ")";
            return false;
        }
        // Naming the tape's own seed on the command line is accepted; only a different one is
        // refused.
        if (options.seed && *options.seed != tape->seed) {
            error = options.replayFile + ": recorded with seed " + std::to_string(tape->seed) +
                    ", not " + std::to_string(*options.seed) + " (leave --seed out)";
            return false;
        }
        auto recorded = tape->info.find("content");
        // A tape that carries no content digest is refused just like one whose digest differs.
        if (recorded == tape->info.end() || recorded->second != content) {
            error = options.replayFile +
                    ": recorded with other content (assets and settings) than " +
                    options.assetsDir +
                    (options.settingsFile.empty() ? "" : " and " + options.settingsFile);
            return false;
        }
        options.seed = tape->seed;
        // The tape decides: a video length from the command line is dropped, even when the
        // recording had none.
        options.videoSeconds.reset();
        if (auto v = tape->info.find("video-seconds"); v != tape->info.end()) {
            double seconds = std::strtod(v->second.c_str(), nullptr);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. 30 passes; -1 and 4000 do not.
            if (!(seconds >= 0 && seconds <= 3600)) {
                error = options.replayFile + ": a damaged video length";
                return false;
            }
            options.videoSeconds = seconds;
        }
        // The tape is moved away here, so all reads of it must come before this line.
        r->player_ = std::make_unique<engine::TapePlayer>(std::move(*tape));
    }
    // Copied last, so that options_ holds the seed and video length settled above.
    r->options_ = options;
    out = std::move(r);
    return true;
}

// The source installed by Begin captures this; left in place, it would call into a destroyed
// object.
RunRecording::~RunRecording() { game::RandomSeed::SetSource(nullptr); }

// All addresses are empty while recording, and an entry the tape lacks comes back as an empty
// string.
devservices::DevServicesUrls RunRecording::RecordedUrls() const {
    devservices::DevServicesUrls urls;
    if (!player_) return urls;
    auto get = [this](const char* name) {
        auto it = player_->tape().info.find(name);
        return it == player_->tape().info.end() ? std::string() : it->second;
    };
    urls.gameServer = get("game-server");
    urls.realName = get("real-name");
    urls.ipService = get("ip-service");
    urls.version = get("version-url");
    return urls;
}

bool RunRecording::Begin(std::shared_ptr<engine::ClockSource> clock, bool clockSteps,
                         hosts::DesktopHost& host, std::string& error) {
    // Kept as a plain pointer and used by the input callback during play, so the host must outlive
    // the replay.
    host_ = &host;
    if (player_) {
        player_->OnAppInput([this](const std::string& name, const std::string& value) {
            auto outcome = game::ScriptedAdOutcome::Parse(value);
            // False tells the player that the input is unknown or its value is no ad outcome.
            if (name != kAdInput || !outcome) return false;
            host_->SetNextVideoOutcome(ToHost(*outcome));
            return true;
        });
        game::RandomSeed::SetSource([this] {
            int32_t fresh = engine::crypto::SecureRandomInt32();
            std::string drawn = player_->Draw(kSeedStream, std::to_string(fresh));
            // Parsed wider than the result so the range can be checked before narrowing.
            // "2147483648" is one above INT32_MAX, so the fresh value is used instead.
            long long v = std::strtoll(drawn.c_str(), nullptr, 10);
            return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : fresh;
        });
        if (!player_->Begin(error)) {
            error = options_.replayFile + ": " + error;
            return false;
        }
        return true;
    }
    // The header is completed here and handed over by recorder_->Begin below; NoteUrls has no
    // effect on the tape after this point.
    header_.info["game-server"] = urls_.gameServer;
    header_.info["real-name"] = urls_.realName;
    header_.info["ip-service"] = urls_.ipService;
    header_.info["version-url"] = urls_.version;
    header_.device = engine::Device::UniqueIdentifier();
    // A recording uses the fresh seed itself and only notes it; a replay takes the value Draw
    // returns.
    game::RandomSeed::SetSource([this] {
        int32_t fresh = engine::crypto::SecureRandomInt32();
        recorder_->Draw(kSeedStream, std::to_string(fresh));
        return fresh;
    });
    if (!recorder_->Begin(header_, std::move(clock), clockSteps)) {
        error = recorder_->error();
        return false;
    }
    return true;
}

std::unique_ptr<game::Autoplayer> RunRecording::MakeSource(
    const std::function<std::unique_ptr<game::Autoplayer>()>& make) {
    if (!recorder_) return make();
    auto source = std::make_unique<RecordedAutoplayer>(make, *recorder_, header_.seed);
    // make may yield nothing; passing null on keeps a wrapper without an inner player from ever
    // being updated.
    if (!source->made()) return nullptr;
    return source;
}

void RunRecording::NoteAdOutcome(game::AdOutcome outcome) {
    if (recorder_) recorder_->App(kAdInput, game::ScriptedAdOutcome::Name(outcome));
}

void RunRecording::ClockMoved() {
    if (recorder_) recorder_->ClockMoved();
}

// A replay ignores the live dt, so the caller must step with the returned value.
float RunRecording::BeginFrame(float dt) {
    if (player_) return player_->BeginFrame();
    recorder_->BeginFrame(dt);
    return dt;
}

void RunRecording::BeforeStep(float dt) {
    if (player_)
        player_->BeforeStep();
    else
        recorder_->BeforeStep(dt);
}

void RunRecording::EndFrame() {
    if (player_)
        player_->EndFrame();
    else
        recorder_->EndFrame();
}

// Always false for a recording, whose length the caller decides.
bool RunRecording::Over() const {
    return player_ && (player_->Over() || !player_->divergence().empty());
}

int RunRecording::Finish(int status, long frames, bool cutShort) {
    if (recorder_) {
        // A failed end turns status 0 into 1 but leaves an earlier failure, such as 3, as it was.
        if (!recorder_->End(frames)) {
            std::fprintf(stderr, "game: %s\n", recorder_->error().c_str());
            return status == 0 ? 1 : status;
        }
        std::printf("record: %ld frames in %s\n", frames, options_.recordFile.c_str());
        return status;
    }
    std::string problem = player_->divergence();
    // Stopping early on purpose is no divergence, and the end is not checked because it was not
    // reached. A divergence already found still counts, even when the run was cut short.
    if (problem.empty() && frames < player_->frames() && cutShort) {
        std::printf("replay: stopped after %ld of the recording's %lld frames\n", frames,
                    static_cast<long long>(player_->frames()));
        return status;
    }
    // Here nobody cut the run short: ending at frame 900 of 1000 is itself a divergence.
    if (problem.empty() && frames < player_->frames())
        problem = "the game ended at frame " + std::to_string(frames) + ", the recorded run at " +
                  std::to_string(player_->frames());
    // The closing check is asked for only when nothing has gone wrong so far.
    if (problem.empty()) problem = player_->CheckEnd();
    if (!problem.empty()) {
        std::fprintf(stderr, "replay: the run went another way than the recorded one: %s\n",
                     problem.c_str());
        // Replaces the game's own status.
        return kDivergedStatus;
    }
    if (!player_->hasEnd())
        std::printf(
            "replay: %ld frames played; the recording stops there without its end "
            "(the recorded run did not finish)\n",
            frames);
    else
        std::printf("replay: %ld frames played; the store ends as the recorded run's did\n",
                    frames);
    return status;
}

}  // namespace app
