/*
 * Turns lines of JSON into picture files through two stages of threads. RunBatch parses each line
 * on the calling thread and queues the request for the drawing workers, which queue their finished
 * PNG bytes for the writers. Both queues are bounded, so a slow stage holds back the one before
 * it. The threads report through one Tally, whose mutex guards the messages and the counts. At the
 * end the stages are closed and joined in the order the data flows, so that no picture is dropped.
 */
#include "Batch.h"

#include "Utf8.h"
#include "runtime/Translation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace tw {

namespace {

using Json = nlohmann::json;

// A message's text without what a terminal would act on.
std::string Plain(std::string_view text) {
    // Takes the first and last byte of the quoted form to be its quotation marks and drops them.
    const std::string quoted = Quoted(text);
    return quoted.substr(1, quoted.size() - 2);
}

// A JSON number that is a whole number (45 or 45.0), as a 64-bit integer, or nothing.
std::optional<long long> WholeNumber(const Json &value) {
    if (value.is_number_integer()) {
        // Checked before the conversion, which would turn a huge unsigned value negative:
        // 18446744073709551615 would come out as -1.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > 1000000000000ull) return std::nullopt;
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The bound also keeps the cast within the range of long long. 45.0 gives 45; 45.5 gives
        // nothing.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e12) return static_cast<long long>(v);
    }
    return std::nullopt;
}

// The angle of a JSON number: any whole number of degrees, however large, reduced as the
// command line's angle is.
std::optional<int> EscapementOfJson(const Json &value) {
    if (value.is_number_integer()) return EscapementOf(value.dump());
    // An integer too long for 64 bits is parsed as a floating-point number and so lands here too.
    // fmod keeps the sign: 765.0 leaves 45 and gives 450, -90.0 gives -900.
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
        return static_cast<int>(std::fmod(v, 360.0)) * 10;
    }
    return std::nullopt;
}

} // namespace

// Starts from a copy of the defaults and lets each field of the object replace one member. The
// first bad field ends the parse with its reason in error and no request.
std::optional<PictureRequest> ParseBatchLine(std::string_view line, const PictureRequest &defaults, bool forcePng,
                                             std::string &error) {
    Json object;
    try {
        object = Json::parse(line.begin(), line.end());
    } catch (const Json::parse_error &e) {
        std::string what = e.what();
        if (const std::size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
        if (what.rfind("parse error at line 1, ", 0) == 0) what.erase(0, std::string("parse error at line 1, ").size());
        // TRANSLATORS: %1 is the JSON reader's own English reason.
        error = FormatText(Tr("not JSON: %1"), {Plain(what)});
        return std::nullopt;
    }
    if (!object.is_object()) {
        error = Tr("not a JSON object: a picture is {\"text\": ..., \"angle\": ..., \"output\": ...}");
        return std::nullopt;
    }
    PictureRequest request = defaults;
    const auto fail = [&](const std::string &key, const std::string &what) {
        // TRANSLATORS: %1 is a field's name, %2 what is wrong with it ("is not a string").
        error = FormatText(Tr("\"%1\" %2"), {key, what});
        return std::nullopt;
    };
    for (const auto &[key, value] : object.items()) {
        const bool text = key == "text" || key == "color" || key == "background" || key == "font" || key == "output";
        const bool number = key == "angle" || key == "scale" || key == "point_size";
        // A misspelt field is refused rather than passed over, which would silently draw with the
        // default. The unknown key is input text, so it goes through Plain before it is shown.
        if (!text && !number)
            return fail(Plain(key), Tr("is not a field of a picture (text, angle, color, background, scale, font, "
                                       "point_size, output)"));
        // The types are settled before the values are read, because get_ref throws on a value of
        // another type.
        if (text && !value.is_string()) return fail(key, Tr("is not a string"));
        if (number && !value.is_number()) return fail(key, Tr("is not a number"));
        std::string why;
        if (key == "text") {
            const std::optional<AnsiString> drawn = PictureText(value.get_ref<const std::string &>(), why);
            if (!drawn) return fail(key, why);
            request.Text = *drawn;
        } else if (key == "color" || key == "background") {
            const std::optional<ColorChoice> color = ParseColor(value.get_ref<const std::string &>(), why);
            if (!color) return fail(key, ": " + why);
            (key == "color" ? request.Color : request.Background) = *color;
        } else if (key == "font") {
            if (!CheckFontFamily(value.get_ref<const std::string &>(), why)) return fail(key, ": " + why);
            request.Font = value.get<std::string>();
        } else if (key == "output") {
            if (value.get_ref<const std::string &>() == "-") return fail(key, Tr("is - : a batch writes its pictures to files"));
            if (!CheckOutputName(value.get_ref<const std::string &>(), forcePng, why)) return fail(key, ": " + why);
            request.Output = value.get<std::string>();
        } else if (key == "angle") {
            const std::optional<int> escapement = EscapementOfJson(value);
            if (!escapement) return fail(key, Tr("is not an integer number of degrees"));
            request.Escapement = *escapement;
        } else {
            const std::optional<long long> whole = WholeNumber(value);
            if (!whole) return fail(key, Tr("is not a whole number"));
            // The range is checked on the 64-bit value, before it is narrowed to int. emplace()
            // gives the optional point size a value for the assignment to write to.
            if (key == "scale" ? !CheckScale(*whole, why) : !CheckPointSize(*whole, why)) return fail(key, ": " + why);
            (key == "scale" ? request.Scale : request.PointSize.emplace()) = int(*whole);
        }
    }
    // Checked only after the loop, when both the defaults and the line have had their chance to
    // supply them. Past these checks the three optionals can be dereferenced.
    if (!request.Text) return fail("text", Tr("is missing, and neither --text nor --text-file gives it"));
    if (!request.Escapement) return fail("angle", Tr("is missing, and --angle does not give it"));
    if (!request.Output) return fail("output", Tr("is missing, and -o does not give it"));
    return request;
}

void BatchMessages::Write(const std::string &text) {
    std::fputs(text.c_str(), out_);
    // The progress text ends without a newline, so a line-buffered stream would hold it back.
    std::fflush(out_);
}

void BatchMessages::Line(const std::string &message) {
    // The progress line is cleared for the message and drawn again under it.
    Write((progress_.empty() ? "" : "\r\x1b[K") + std::string("tiltwriter-render: ") + ForTerminal(message) + "\n" + progress_);
}

void BatchMessages::Once(const std::string &message) {
    // Whole texts are compared, so a warning repeated by a thousand pictures is shown once, while
    // one that differs in a single name is shown again.
    for (const std::string &said : said_)
        if (said == message) return;
    said_.push_back(message);
    Line(message);
}

void BatchMessages::Progress(long long done, long long failed, std::optional<long long> total) {
    // Away from a terminal progress_ is left untouched, so Line adds no control codes and
    // EndProgress writes nothing.
    if (!terminal_) return;
    std::string count = total ? FormatText(Tr("%1 of %2 pictures"), {std::to_string(done), std::to_string(*total)})
                              : FormatText(Tr("%1 pictures"), {std::to_string(done)});
    if (failed > 0) count = FormatText(Tr("%1, %2 failed"), {count, std::to_string(failed)});
    progress_ = "\r\x1b[Ktiltwriter-render: " + ForTerminal(count);
    Write(progress_);
}

void BatchMessages::EndProgress() {
    if (progress_.empty()) return;
    // The last count stays on the screen.
    progress_.clear();
    Write("\n");
}

namespace {

// The line number travels with the request, because pictures finish out of order and an error must
// still name its line.
struct Job {
    long long line;
    PictureRequest request;
};

struct File {
    long long line;
    std::string output;
    std::vector<unsigned char> png;
};

// The items handed on and not yet taken, at most a few per taker, so that a long batch is never
// held whole in memory.
template <class Item>
class Queue {
public:
    // The capacity must be above zero, or the first Push would wait for ever.
    explicit Queue(std::size_t capacity) : capacity_(capacity) {}
    // Waits while the queue is full. It does not look at closed_, so Close must come after the
    // last Push.
    void Push(Item item) {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [&] { return items_.size() < capacity_; });
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
    }
    std::optional<Item> Pop() {
        std::unique_lock lock(mutex_);
        // Closing does not discard items: those still queued are handed out first, and only an
        // empty, closed queue returns nothing.
        notEmpty_.wait(lock, [&] { return !items_.empty() || closed_; });
        if (items_.empty()) return std::nullopt;
        Item item = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return item;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Wakes all the waiting takers, since each has to see the end for itself.
        notEmpty_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable notEmpty_, notFull_;
    std::deque<Item> items_;
    std::size_t capacity_;
    bool closed_ = false;
};

// What the workers and the reader share: the messages, and how many pictures are done.
class Tally {
public:
    explicit Tally(BatchMessages &messages) : messages_(messages) {}
    void Say(const std::string &message) {
        std::lock_guard lock(mutex_);
        messages_.Line(message);
    }
    void SayOnce(const std::string &message) {
        std::lock_guard lock(mutex_);
        messages_.Once(message);
    }
    void Done(bool failed) {
        std::lock_guard lock(mutex_);
        ++done_;
        // Adds 1 for a failure and 0 otherwise.
        failed_ += failed;
        ShowProgress(false);
    }
    void Total(long long total) {
        std::lock_guard lock(mutex_);
        // Known only once the whole input is read; until then the progress line shows a count
        // without "of".
        total_ = total;
        ShowProgress(true);
    }
    void End() {
        std::lock_guard lock(mutex_);
        ShowProgress(true);
        messages_.EndProgress();
    }
    bool AnyFailed() {
        std::lock_guard lock(mutex_);
        return failed_ > 0;
    }

private:
    // At most ten times a second: a terminal that draws every picture's count slows the batch.
    void ShowProgress(bool now) {
        // Called with mutex_ held. A count skipped here is made good by Total and End, which force
        // a drawing.
        const auto time = std::chrono::steady_clock::now();
        if (!now && time - shown_ < std::chrono::milliseconds(100)) return;
        shown_ = time;
        messages_.Progress(done_, failed_, total_);
    }
    std::mutex mutex_;
    BatchMessages &messages_;
    long long done_ = 0, failed_ = 0;
    std::optional<long long> total_;
    std::chrono::steady_clock::time_point shown_{};
};

void Draw(Queue<Job> &jobs, Queue<File> &files, Tally &tally, const PictureMakerFactory &makeMaker) {
    // The drawing state is the worker's own, made on its thread and kept for all its pictures.
    std::unique_ptr<PictureMaker> maker = makeMaker();
    while (std::optional<Job> job = jobs.Pop()) {
        File file{job->line, *job->request.Output, {}};
        std::string error, warning;
        // An exception leaving a thread's function would end the program, so it becomes the error
        // of this one picture and the worker goes on.
        try {
            error = maker->Draw(job->request, file.png, warning);
        } catch (const std::exception &e) {
            error = FormatText(Tr("cannot draw the picture: %1"), {e.what()});
        }
        if (!warning.empty()) tally.SayOnce(warning);
        if (error.empty()) {
            // Not counted yet: a drawn picture is done only when Write has dealt with it, so each
            // picture is counted once.
            files.Push(std::move(file));
            continue;
        }
        tally.Say(FormatText(Tr("line %1: %2"), {std::to_string(job->line), error}));
        tally.Done(true);
    }
}

void Write(Queue<File> &files, Tally &tally, const PictureWrite &write) {
    while (std::optional<File> file = files.Pop()) {
        // Called from several writers at once, so the function passed in must allow that.
        const std::string error = write(file->output, file->png);
        if (!error.empty()) tally.Say(FormatText(Tr("line %1: %2"), {std::to_string(file->line), error}));
        tally.Done(!error.empty());
    }
}

// The carriage return counts as blank for the empty lines of a file with CRLF endings.
bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace

int RunBatch(std::istream &lines, const RenderOptions &options, int workers, const PictureMakerFactory &makeMaker,
             const PictureWrite &write, BatchMessages &messages) {
    Tally tally(messages);
    // At least four writers run even beside a single drawer: 1 worker gives 4 waiting jobs, 4
    // writers and 8 waiting files.
    const int writers = std::max(workers, 4);
    Queue<Job> queue(std::size_t(workers) * 4);
    Queue<File> files(std::size_t(writers) * 2);
    std::vector<std::thread> drawers, writing;
    for (int i = 0; i < workers; ++i)
        drawers.emplace_back(Draw, std::ref(queue), std::ref(files), std::ref(tally), std::cref(makeMaker));
    for (int i = 0; i < writers; ++i) writing.emplace_back(Write, std::ref(files), std::ref(tally), std::cref(write));

    bool malformed = false;
    long long number = 0, pictures = 0;
    // Which line writes each file: a second line writing the same one would make the result
    // depend on which worker finishes last.
    std::map<std::string, long long> outputs;
    std::string line;
    while (std::getline(lines, line)) {
        ++number;
        if (Blank(line)) continue;
        std::string error;
        std::optional<PictureRequest> request = ParseBatchLine(line, options.Picture, options.ForcePng, error);
        if (request) {
            // Normalised so that "out/./a.png" and "out/a.png" count as the same file; the
            // comparison is of text and does not touch the disk.
            const std::string path = std::filesystem::path(*request->Output).lexically_normal().string();
            // emplace leaves an existing entry alone, so the message names the first line that
            // claimed the file.
            const auto [earlier, added] = outputs.emplace(path, number);
            if (!added) {
                error = FormatText(Tr("\"output\" %1 is the output of line %2 too"), {QuotedPath(*request->Output), std::to_string(earlier->second)});
                request.reset();
            }
        }
        if (!request) {
            tally.Say(FormatText(Tr("line %1: %2"), {std::to_string(number), error}));
            // A bad line changes the exit code but does not stop the batch.
            malformed = true;
            continue;
        }
        ++pictures;
        queue.Push({number, std::move(*request)});
    }
    // getline ends the loop in the same way at the end of the input and on a read error; bad()
    // tells them apart.
    const bool unreadable = lines.bad();
    if (unreadable) {
        tally.Say(FormatText(Tr("cannot read the batch after line %1"), {std::to_string(number)}));
        malformed = true;
    }
    tally.Total(pictures);
    queue.Close();
    for (std::thread &thread : drawers) thread.join();
    // Closed only after the drawers are joined, as they push into this queue until they end.
    files.Close();
    for (std::thread &thread : writing) thread.join();
    tally.End();
    // A malformed or unreadable batch outranks failed pictures: with both, the result is 2.
    return malformed ? 2 : tally.AnyFailed() ? 1 : 0;
}

} // namespace tw
