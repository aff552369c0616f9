/*
 * Turns the game program's command line into a GameOptions and holds the help text that goes with
 * it. ParseOptions walks the arguments once from left to right: bare flags are set on the spot,
 * the other options take the argument after them, and numbers are range-checked before they are
 * stored. An option left out keeps its field's default or an empty optional, so a caller can tell
 * "not given" from zero. The check on a pair of options and the default data folder wait until the
 * whole line has been read. Paths and the server address are passed on as typed.
 */
#include "apps/game/options.h"

#include <string_view>

#include "engine/sys/date_time.h"
#include "engine/sys/format.h"

namespace app {

// Built anew on each call, because the default folder it shows comes from DefaultDataDir() and so
// from the environment of the user who asks. The option list is kept by hand: an option added to
// ParseOptions needs its line here too.
std::string Usage() {
    return "usage: game [options]\n"
           "  --headless           no window: fixed 1/60 s steps, as fast as the machine runs\n"
           "  --audit              the in-process services say the build is under store review\n"
           "  --real-time          headless: each step waits for its 1/60 s of real time, so that the\n"
           "                       game's clock keeps the pace of an outside server's (--server)\n"
           "  --data-dir DIR       the player's files (default " + DefaultDataDir() + ";\n"
           "                       a headless run without it plays on a fresh temporary folder)\n"
           "  --assets DIR         shipped content (default: the build's assets folder)\n"
           "  --seed N             every random draw of the run repeats\n"
           "  --server URL         game services at URL (default: started in-process on loopback)\n"
           "  --settings FILE      settings file instead of the shipped one\n"
           "  --script FILE        scripted input, one command a line\n"
           "  --shots DIR          the script's screenshots and record dumps go into DIR, each under\n"
           "                       its own file name\n"
           "  --autoplay MINUTES   a player plays for that many minutes of game time\n"
           "  --pace MIN[,MAX]     the autoplay player acts every MIN to MAX seconds (default 0.3,0.5;\n"
           "                       a person: 1,2)\n"
           "  --video-seconds S    a rewarded video plays S seconds (default: the settings' 2)\n"
           "  --video-share F      the autoplay player watches that share (0 to 1) of the optional\n"
           "                       videos its popups offer (default 1: every one)\n"
           "  --clock TIME         headless: the run starts at local time TIME (\"yyyy-MM-dd HH:mm:ss\"),\n"
           "                       so that runs on one data folder can follow a schedule of days\n"
           "  --samples FILE       append the run's economy figures to FILE (rows, milestones, money\n"
           "                       by source), as `game report` reads them\n"
           "  --sample-seconds S   seconds of game time between two rows of the samples (default 5)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of frame time\n"
           "  --screenshot FILE    PNG of the last frame\n"
           "  --frame-times FILE   each frame's working time (input, step, drawing and showing it; not\n"
           "                       the wait for the next frame), in microseconds, one a line, then its\n"
           "                       step, recording, playing and present times, tiles drawn again and\n"
           "                       textures made in it; \"whole\" ends a frame drawn whole\n"
           "  --record FILE        write every input of the run (pointer, keys, typed text, host answers,\n"
           "                       web answers, ad outcomes, frame times, the wall clock) with its frame to\n"
           "                       FILE, which is made readable by its owner only: it holds what was typed,\n"
           "                       such as the real-name form's name and identity number\n"
           "  --replay FILE        play a recorded run again, frame for frame, with no network and no live\n"
           "                       input (--script and --autoplay are ignored) into an empty data folder or\n"
           "                       the save it started from; a recording of another build, seed or content\n"
           "                       is refused (status 2), a run that goes another way is reported (status 1)\n"
           "  prefs list | prefs get KEY | save show   look into a save (with --data-dir)\n"
           "  sprites --sheet FILE [--assets DIR]      every sprite of the catalogues on one picture\n"
           "  tables check [--assets DIR]              every problem of the tables and string tables\n"
           "  ui check [--assets DIR]                  every overflowing, cut or overlapping text and every\n"
           "                                           sprite drawn as a shape, on the hub and each panel\n"
           "  report --players N --minutes M [--days D] --out DIR   the economy report of N autoplay players\n"
           "                                           (game report --help for its options)\n";
}

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask; otherwise the
    // save's place would change with the folder the game is started from. An empty value fails the
    // same test, since its first character is not a slash.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/mergedefence";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the path starts at the current folder:
    // "./.local/share/mergedefence".
    return std::string(home && *home ? home : ".") + "/.local/share/mergedefence";
}

// Writes straight into out as it goes, so after a false return the options before the bad one are
// already set and out should not be used. A repeated option overwrites its earlier value: "--seed
// 1 --seed 2" leaves 2. The word commands that Usage() lists, such as "prefs list", are refused
// here as unknown options, so a caller has to handle them before this call.
bool ParseOptions(int argc, char** argv, GameOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view opt = argv[i];
        if (opt == "--headless") {
            out.headless = true;
            continue;
        }
        if (opt == "--audit") {
            out.audit = true;
            continue;
        }
        if (opt == "--real-time") {
            out.realTime = true;
            continue;
        }
        // Help is only noted here and parsing goes on, so a bad option after --help still makes
        // the call fail.
        if (opt == "--help" || opt == "-h") {
            out.help = true;
            continue;
        }
        // The names are checked before a value is fetched, so that a mistyped last option is
        // reported as unknown and not as lacking a value. Each name listed here needs a branch in
        // the chain below: the chain has no final else, and a name without a branch would have its
        // value read and dropped silently.
        const bool takesValue = opt == "--data-dir" || opt == "--assets" || opt == "--seed" || opt == "--server" ||
                                opt == "--settings" || opt == "--script" || opt == "--shots" || opt == "--autoplay" ||
                                opt == "--frames" || opt == "--seconds" || opt == "--screenshot" ||
                                opt == "--pace" || opt == "--video-seconds" || opt == "--video-share" || opt == "--clock" ||
                                opt == "--samples" || opt == "--sample-seconds" ||
                                opt == "--record" || opt == "--replay" || opt == "--frame-times";
        if (!takesValue) {
            error = "unknown option " + std::string(opt);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(opt) + " needs a value";
            return false;
        }
        // Steps i past the value, so that the loop does not take it for an option. The value is
        // not examined for a leading dash, which lets a negative number reach the range check of
        // its own option and get that message.
        std::string value = argv[++i];
        double number = 0;
        uint64_t whole = 0;
        if (opt == "--data-dir") out.dataDir = value;
        else if (opt == "--assets") out.assetsDir = value;
        else if (opt == "--server") out.serverUrl = value;
        else if (opt == "--settings") out.settingsFile = value;
        else if (opt == "--script") out.scriptFile = value;
        else if (opt == "--shots") out.shotsDir = value;
        else if (opt == "--screenshot") out.screenshotFile = value;
        else if (opt == "--samples") out.samplesFile = value;
        else if (opt == "--sample-seconds") {
            if (!engine::ParseDouble(value, number) || number < 0.1 || number > 3600) {
                error = "--sample-seconds needs seconds from 0.1 to 3600, not " + value;
                return false;
            }
            out.sampleSeconds = number;
        }
        else if (opt == "--record") out.recordFile = value;
        else if (opt == "--replay") out.replayFile = value;
        else if (opt == "--frame-times") out.frameTimesFile = value;
        else if (opt == "--seed") {
            // The full range of uint64_t is accepted, 0 included; as the field is optional, seed 0
            // differs from no seed.
            if (!engine::ParseUnsigned(value, whole)) {
                error = "--seed needs a whole number >= 0, not " + value;
                return false;
            }
            out.seed = whole;
        } else if (opt == "--frames") {
            // The upper bound also keeps the cast below lossless where long has only 32 bits,
            // whose largest value is 2,147,483,647.
            if (!engine::ParseUnsigned(value, whole) || whole > 1'000'000'000) {
                error = "--frames needs a whole number of frames, not " + value;
                return false;
            }
            out.frames = static_cast<long>(whole);
        } else if (opt == "--pace") {
            // Without a comma find gives npos, substr(0, npos) is the whole text, and the one
            // number serves as both ends. "1,2" gives min 1 and max 2; "1" gives 1 and 1; "1,"
            // fails if ParseDouble refuses the empty text after the comma.
            size_t comma = value.find(',');
            double min = 0, max = 0;
            bool ok = engine::ParseDouble(value.substr(0, comma), min) &&
                      (comma == std::string::npos ? (max = min, true) : engine::ParseDouble(value.substr(comma + 1), max));
            // One test covers both forms. "2,1" is refused because max lies below min, and "0.01"
            // because it is under the smallest pace. Both fields are set only after it, so paceMin
            // and paceMax are either both given or both empty.
            if (!ok || min < 0.02 || max < min || max > 600) {
                error = "--pace needs MIN or MIN,MAX seconds (0.02 <= MIN <= MAX <= 600), not " + value;
                return false;
            }
            out.paceMin = min;
            out.paceMax = max;
        } else if (opt == "--clock") {
            // Parsed only to check it. The field keeps the text, so whoever uses the clock parses
            // it again and can rely on that succeeding.
            if (!engine::DateTime::Parse(value)) {
                error = "--clock needs a local time \"yyyy-MM-dd HH:mm:ss\", not " + value;
                return false;
            }
            out.clock = value;
        } else if (opt == "--video-share") {
            if (!engine::ParseDouble(value, number) || number < 0 || number > 1) {
                error = "--video-share needs a share from 0 to 1, not " + value;
                return false;
            }
            out.videoShare = number;
        } else if (opt == "--video-seconds") {
            if (!engine::ParseDouble(value, number) || number < 0 || number > 3600) {
                error = "--video-seconds needs seconds from 0 to 3600, not " + value;
                return false;
            }
            out.videoSeconds = number;
        } else if (opt == "--seconds" || opt == "--autoplay") {
            // Two options share this branch because their range is the same; the message takes its
            // name from opt, and the conditional below picks the field that gets the number.
            if (!engine::ParseDouble(value, number) || number < 0 || number > 1e7) {
                error = std::string(opt) + " needs a number >= 0, not " + value;
                return false;
            }
            (opt == "--seconds" ? out.seconds : out.autoplayMinutes) = number;
        }
    }
    // Tested after the loop, so the order of the two options on the command line does not matter.
    // An empty file name counts as not given.
    if (!out.recordFile.empty() && !out.replayFile.empty()) {
        error = "--record and --replay cannot go together";
        return false;
    }
    // A headless run is a test or a tool: it plays on the player's home save
    // only when asked to, and otherwise on a fresh folder (made by the app).
    if (out.dataDir.empty() && !out.headless) out.dataDir = DefaultDataDir();
    return true;
}

}  // namespace app
