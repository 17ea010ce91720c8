#pragma once

#include "RenderOptions.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// One line of a batch read as a picture: a JSON object whose fields ("text", "angle", "color",
// "background", "scale", "font", "point_size", "output") replace those of `defaults`. On a
// malformed line returns nothing and sets error to what is wrong with it.
std::optional<PictureRequest> ParseBatchLine(std::string_view line, const PictureRequest &defaults, bool forcePng,
                                             std::string &error);

// Makes one picture and writes it where its request says; returns what went wrong, or an empty
// string, and sets warning to what the user should know though the picture was written. A worker of a batch makes one of its own on its own thread, and keeps it for every
// picture it makes.
class PictureMaker {
public:
    virtual ~PictureMaker() = default;
    virtual std::string Make(const PictureRequest &request, std::string &warning) = 0;
};
using PictureMakerFactory = std::function<std::unique_ptr<PictureMaker>()>;

// Where the batch's messages go, one line each; a terminal also gets a progress line, kept as
// the last line on the screen, and left there with the final count at the end.
class BatchMessages {
public:
    BatchMessages(std::FILE *out, bool terminal) : out_(out), terminal_(terminal) {}
    virtual ~BatchMessages() = default;
    virtual void Line(const std::string &message);
    // A message said once however many pictures give it (which face stands in for a family).
    void Once(const std::string &message);
    void Progress(long long done, long long failed, std::optional<long long> total);
    void EndProgress();

private:
    void Write(const std::string &text);
    std::FILE *out_;
    bool terminal_;
    std::string progress_;
    std::vector<std::string> said_;
    long long lastShown_ = -1;
};

// Reads the batch line by line, hands each picture to one of `workers` workers, and says on
// `messages` what failed, with its line number. Returns the exit status: 0 when every line was
// written, 1 when a picture could not be made, 2 when a line was malformed or the input could not
// be read (a message names the reason).
int RunBatch(std::istream &lines, const RenderOptions &options, int workers, const PictureMakerFactory &makeMaker,
             BatchMessages &messages);

} // namespace tw
